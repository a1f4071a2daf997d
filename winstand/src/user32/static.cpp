// The "Static" class: a text (or frame) that its parent may colour. It
// paints by asking its parent for the colours (WM_CTLCOLORSTATIC, with a
// context as every one starts) and filling its client area with the brush
// the parent gives; then its text would go out in its own font. With
// SS_NOTIFY it tells its parent of a click (STN_CLICKED); without it, it is
// transparent to the mouse, which goes to the window beneath.
#include "control.h"
#include "controls.h"
#include "winpos.h"

#include <utility>

namespace winstand::user
{
namespace
{
struct StaticData : ControlData
{
    bool bPressed = false;  // the left button went down over the control
};

bool Notifies(HWND hWnd)
{
    return (GetWindowLongA(hWnd, GWL_STYLE) & SS_NOTIFY) != 0;
}

void Paint(HWND hWnd)
{
    PAINTSTRUCT ps{};
    const HDC hdc = BeginPaint(hWnd, &ps);
    if (hdc == nullptr)
        return;
    HFONT hFont = nullptr;
    HWND hParent = nullptr;
    RECT rc{};
    WithControl<StaticData>(hWnd, [&](Wnd& wnd, StaticData& data) {
        hFont = data.hFont;
        hParent = (wnd.dwStyle & WS_CHILD) != 0 ? wnd.hParent : nullptr;
        rc = ClientArea(wnd);
    });
    HBRUSH hbr = nullptr;
    if (hParent != nullptr)
    {
        const auto wParam = reinterpret_cast<WPARAM>(hdc);
        const auto lParam = reinterpret_cast<LPARAM>(hWnd);
        hbr = reinterpret_cast<HBRUSH>(SendMessageA(hParent, WM_CTLCOLORSTATIC, wParam, lParam));
        if (hbr == nullptr)
            hbr = reinterpret_cast<HBRUSH>(DefWindowProcA(hParent, WM_CTLCOLORSTATIC, wParam, lParam));
    }
    if (hbr != nullptr)
        FillRect(hdc, &rc, hbr);
    // The text goes out in the control's font, which replaces whatever the
    // parent selected.
    if (hFont != nullptr)
        SelectObject(hdc, hFont);
    EndPaint(hWnd, &ps);
}

void ButtonUp(HWND hWnd, LPARAM lParam)
{
    bool bPressed = false;
    HWND hParent = nullptr;
    LONG_PTR id = 0;
    RECT rc{};
    WithControl<StaticData>(hWnd, [&](Wnd& wnd, StaticData& data) {
        bPressed = std::exchange(data.bPressed, false);
        hParent = (wnd.dwStyle & WS_CHILD) != 0 ? wnd.hParent : nullptr;
        id = wnd.id;
        rc = ClientArea(wnd);
    });
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (bPressed && hParent != nullptr && Notifies(hWnd) && PtInRect(&rc, pt))
        SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), STN_CLICKED),
                     reinterpret_cast<LPARAM>(hWnd));
}
}  // namespace

LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    switch (uMsg)
    {
    case WM_NCCREATE: AttachControl(hWnd, std::make_unique<StaticData>()); break;
    case WM_SETFONT:
    case WM_GETFONT:
        if (HandleControlFont(hWnd, uMsg, wParam, lResult))
            return lResult;
        break;
    case WM_NCHITTEST: return Notifies(hWnd) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (Notifies(hWnd))
            WithControl<StaticData>(hWnd, [](Wnd&, StaticData& data) { data.bPressed = true; });
        return 0;
    case WM_LBUTTONUP: ButtonUp(hWnd, lParam); return 0;
    // The background is filled when the control paints.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hWnd); return 0;
    // A label takes no keys; its mnemonic moves the focus past it.
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

}  // namespace winstand::user
