// The "Button" class: push buttons, check boxes, radio buttons and group
// boxes. Each keeps its check state; a click (BM_CLICK) changes the state of
// the automatic kinds and notifies the parent with BN_CLICKED.
#include <algorithm>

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

// Clears the other automatic radio buttons of the button's group: the
// siblings from the nearest WS_GROUP at or before it to the next WS_GROUP.
// As on Windows, the group is walked the way the dialog keys walk it: members
// that are hidden or disabled (by their own style) are passed over and keep
// their state.
void ClearRadioGroup(HWND hButton)
{
    std::vector<HWND> group;
    {
        WindowTable& table = WindowTable::Get();
        auto lock = table.Lock();
        Wnd* pButton = table.Peek(hButton);
        Wnd* pParent = pButton != nullptr ? table.Peek(pButton->hParent) : nullptr;
        if (pParent == nullptr)
            return;
        const std::vector<HWND>& siblings = pParent->children;
        auto self = std::find(siblings.begin(), siblings.end(), hButton);
        if (self == siblings.end())
            return;
        auto first = self;
        while (first != siblings.begin())
        {
            Wnd* pWnd = table.Peek(*first);
            if (pWnd != nullptr && (pWnd->dwStyle & WS_GROUP) != 0)
                break;
            --first;
        }
        for (auto it = first; it != siblings.end(); ++it)
        {
            Wnd* pWnd = table.Peek(*it);
            if (pWnd == nullptr)
                continue;
            if (it != first && (pWnd->dwStyle & WS_GROUP) != 0)
                break;
            const bool bReachable = (pWnd->dwStyle & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
            if (*it != hButton && bReachable && (pWnd->dwStyle & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                group.push_back(*it);
        }
    }
    for (HWND hOther : group)
        SendMessageA(hOther, BM_SETCHECK, BST_UNCHECKED, 0);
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
    default: break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

}  // namespace winstand::user
