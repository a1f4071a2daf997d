// Device contexts of windows: GetDC, GetWindowDC and ReleaseDC. Every call
// gives a context of its own; the stand-in keeps no cache of contexts.
#include "../gdi32/gdi_internal.h"
#include "wndtable.h"

using namespace winstand::user;

namespace
{
HDC OpenDc(HWND hWnd)
{
    if (hWnd == nullptr)
        hWnd = GetDesktopWindow();
    else if (!WithWnd(hWnd, [](Wnd&) {}))
        return nullptr;
    return winstand::gdi::OpenWindowDC(hWnd);
}
}  // namespace

HDC WINAPI GetDC(HWND hWnd)
{
    return OpenDc(hWnd);
}

HDC WINAPI GetWindowDC(HWND hWnd)
{
    return OpenDc(hWnd);
}

int WINAPI ReleaseDC(HWND /*hWnd*/, HDC hDC)
{
    // As on Windows, the window is not checked: the context is enough.
    return winstand::gdi::CloseWindowDC(hDC) ? 1 : 0;
}
