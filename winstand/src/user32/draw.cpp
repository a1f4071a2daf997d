// Drawing with user32's functions. The stand-in has no pixels: FillRect
// checks its arguments the way a real fill needs them.
#include "../gdi32/gdi_internal.h"

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    if (lprc == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!winstand::gdi::IsDC(hDC))
        return 0;
    // A class background may name a system colour as its index + 1.
    const auto uValue = reinterpret_cast<uintptr_t>(hbr);
    if (uValue >= 1 && uValue <= COLOR_MENUBAR + 1)
        hbr = GetSysColorBrush(static_cast<int>(uValue - 1));
    if (hbr == nullptr || !winstand::gdi::IsBrush(hbr))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return 1;
}
