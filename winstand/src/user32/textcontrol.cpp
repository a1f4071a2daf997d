// The "Edit" class: a control whose content is its window text; it keeps
// only its font beyond what every window has.
#include "control.h"
#include "controls.h"

namespace winstand::user
{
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
    // An edit control keeps the characters and arrows that are typed into it.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    default: break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
}  // namespace winstand::user
