// The "Static" and "Edit" classes: controls whose content is their window
// text; they keep only their font beyond what every window has.
#include "control.h"
#include "controls.h"

namespace winstand::user
{
namespace
{
constexpr ATOM kEditAtom = 0x0081;
}

LRESULT CALLBACK TextControlWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    switch (uMsg)
    {
    case WM_NCCREATE: AttachControl(hWnd, std::make_unique<ControlData>()); break;
    case WM_SETFONT:
    case WM_GETFONT:
        if (HandleControlFont(hWnd, uMsg, wParam, lResult))
            return lResult;
        break;
    case WM_GETDLGCODE:
    {
        // An edit control takes characters and arrows; a static none.
        ATOM atom = 0;
        WithWnd(hWnd, [&](Wnd& wnd) { atom = wnd.pClass->atom; });
        return atom == kEditAtom ? DLGC_WANTCHARS | DLGC_WANTARROWS : DLGC_STATIC;
    }
    default: break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
}  // namespace winstand::user
