// Brushes: a brush is its logical description; the stand-in paints nothing.
#include "gdiobj.h"

using namespace winstand::gdi;

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(MakeObject(LOGBRUSH{BS_SOLID, color, 0}));
}
