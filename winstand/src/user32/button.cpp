// The "Button" class: push buttons, check boxes, radio buttons and group
// boxes. Each keeps its check state; a click (the mouse button pressed and
// released inside it, the space bar pressed and released, or BM_CLICK)
// changes the state of the automatic kinds and notifies the parent with
// BN_CLICKED. A BS_PUSHLIKE check box keeps the same state as a plain one.
#include <algorithm>
#include <vector>

#include "control.h"
#include "controls.h"

namespace winstand::user
{
namespace
{
struct ButtonData : ControlData
{
    UINT uCheck = BST_UNCHECKED;
    bool bPushed = false;
};

// The highest check state that a button of this kind can hold.
UINT MaxCheckState(DWORD dwStyle)
{
    switch (dwStyle & BS_TYPEMASK)
    {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return BST_CHECKED;
    case BS_3STATE:
    case BS_AUTO3STATE: return BST_INDETERMINATE;
    default: return BST_UNCHECKED;
    }
}

// Clears the other automatic radio buttons of the button's group, walked as
// GetNextDlgGroupItem walks it: members that are hidden or disabled (by their
// own style) are passed over and keep their state.
void ClearRadioGroup(HWND hButton)
{
    const HWND hParent = GetParent(hButton);
    if (hParent == nullptr)
        return;
    std::vector<HWND> others;
    for (HWND h = GetNextDlgGroupItem(hParent, hButton, FALSE); h != nullptr && h != hButton;
         h = GetNextDlgGroupItem(hParent, h, FALSE))
    {
        if (std::find(others.begin(), others.end(), h) != others.end())
            break;
        others.push_back(h);
    }
    for (HWND hOther : others)
        if ((static_cast<DWORD>(GetWindowLongA(hOther, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageA(hOther, BM_SETCHECK, BST_UNCHECKED, 0);
}

// What the button tells the dialog keys about itself.
LRESULT DialogCode(DWORD dwStyle)
{
    switch (dwStyle & BS_TYPEMASK)
    {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// The pushed look while the mouse button or the space bar is held down.
// Returns whether it was pushed.
bool SetPushed(HWND hWnd, bool bPushed)
{
    bool bWas = false;
    WithControl<ButtonData>(hWnd, [&](Wnd&, ButtonData& data) {
        bWas = data.bPushed;
        data.bPushed = bPushed;
    });
    return bWas;
}

void Click(HWND hWnd)
{
    DWORD dwStyle = 0;
    UINT uCheck = 0;
    HWND hParent = nullptr;
    LONG_PTR id = 0;
    bool bEnabled = false;
    WithControl<ButtonData>(hWnd, [&](Wnd& wnd, ButtonData& data) {
        dwStyle = wnd.dwStyle;
        uCheck = data.uCheck;
        hParent = (wnd.dwStyle & WS_CHILD) != 0 ? wnd.hParent : nullptr;
        id = wnd.id;
        bEnabled = (wnd.dwStyle & WS_DISABLED) == 0;
    });
    if (!bEnabled)
        return;
    switch (dwStyle & BS_TYPEMASK)
    {
    case BS_AUTOCHECKBOX:
        SendMessageA(hWnd, BM_SETCHECK, uCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessageA(hWnd, BM_SETCHECK, uCheck >= BST_INDETERMINATE ? BST_UNCHECKED : uCheck + 1, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageA(hWnd, BM_SETCHECK, BST_CHECKED, 0);
        ClearRadioGroup(hWnd);
        break;
    default: break;
    }
    if (hParent != nullptr)
        SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hWnd));
}
}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    switch (uMsg)
    {
    case WM_NCCREATE: AttachControl(hWnd, std::make_unique<ButtonData>()); break;
    case WM_SETFONT:
    case WM_GETFONT:
        if (HandleControlFont(hWnd, uMsg, wParam, lResult))
            return lResult;
        break;
    case BM_GETCHECK:
        WithControl<ButtonData>(hWnd, [&](Wnd&, ButtonData& data) { lResult = data.uCheck; });
        return lResult;
    case BM_SETCHECK:
        WithControl<ButtonData>(hWnd, [&](Wnd& wnd, ButtonData& data) {
            data.uCheck = std::min(static_cast<UINT>(wParam), MaxCheckState(wnd.dwStyle));
            // The checked radio button is its group's tab stop: Tab reaches
            // the group through it.
            const DWORD dwType = wnd.dwStyle & BS_TYPEMASK;
            if (dwType == BS_RADIOBUTTON || dwType == BS_AUTORADIOBUTTON)
            {
                if (data.uCheck == BST_CHECKED)
                    wnd.dwStyle |= WS_TABSTOP;
                else
                    wnd.dwStyle &= ~static_cast<DWORD>(WS_TABSTOP);
            }
        });
        return 0;
    case BM_GETSTATE:
        WithControl<ButtonData>(
            hWnd, [&](Wnd&, ButtonData& data) { lResult = data.uCheck | (data.bPushed ? BST_PUSHED : 0); });
        return lResult;
    case BM_SETSTATE:
        WithControl<ButtonData>(hWnd, [&](Wnd&, ButtonData& data) { data.bPushed = wParam != 0; });
        return 0;
    case BM_SETSTYLE:
        WithWnd(hWnd, [&](Wnd& wnd) {
            wnd.dwStyle = (wnd.dwStyle & ~static_cast<DWORD>(BS_TYPEMASK)) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        });
        return 0;
    case BM_CLICK: Click(hWnd); return 0;
    case WM_GETDLGCODE:
    {
        DWORD dwStyle = 0;
        WithWnd(hWnd, [&](Wnd& wnd) { dwStyle = wnd.dwStyle; });
        return DialogCode(dwStyle);
    }
    case WM_LBUTTONDOWN:
        // A group box is no button to press.
        if (DialogCode(static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE))) == DLGC_STATIC)
            return 0;
        SetFocus(hWnd);
        SetPushed(hWnd, true);
        return 0;
    case WM_LBUTTONUP:
    {
        // A click is a press and a release inside the button.
        if (!SetPushed(hWnd, false))
            return 0;
        RECT rc{};
        GetClientRect(hWnd, &rc);
        if (PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            Click(hWnd);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            SetPushed(hWnd, true);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && SetPushed(hWnd, false))
            Click(hWnd);
        return 0;
    case WM_KILLFOCUS: SetPushed(hWnd, false); break;
    default: break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

}  // namespace winstand::user
