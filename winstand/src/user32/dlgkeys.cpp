// The dialog keys (IsDialogMessage): Tab and Shift+Tab move over the tab
// stops, the arrow keys within a group, Enter presses the default button,
// Escape cancels, and a mnemonic (the letter after '&' in a control's text)
// works its control. A control keeps the keys that its WM_GETDLGCODE answer
// asks for; everything else of the dialog's is dispatched as usual.
#include <algorithm>
#include <string>
#include <vector>

#include "ansitext.h"
#include "dlgfocus.h"
#include "wndtable.h"

using namespace winstand::user;

namespace
{
bool ShiftDown()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

void PressDefaultButton(HWND hDlg)
{
    // A focused push button is the default one while it has the focus.
    const HWND hFocus = GetFocus();
    if (hFocus != nullptr && IsChild(hDlg, hFocus) &&
        (SendMessageA(hFocus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0)
    {
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hFocus), BN_CLICKED), reinterpret_cast<LPARAM>(hFocus));
        return;
    }
    const LRESULT lDefault = SendMessageA(hDlg, DM_GETDEFID, 0, 0);
    if (HIWORD(lDefault) == DC_HASDEFID)
    {
        const HWND hButton = GetDlgItem(hDlg, LOWORD(lDefault));
        if (hButton != nullptr && IsWindowEnabled(hButton))
            SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(LOWORD(lDefault), BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
        return;
    }
    SendMessageA(hDlg, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDOK)));
}

// An arrow key moves to the next (or previous) reachable member of the
// focused control's group; an automatic radio button moved to is clicked.
void MoveInGroup(HWND hDlg, HWND hFrom, bool bPrevious, MSG* pMsg)
{
    const HWND hNext = GetNextDlgGroupItem(hDlg, hFrom, bPrevious ? TRUE : FALSE);
    if (hNext == nullptr)
        return;
    const LRESULT lCode = SendMessageA(hNext, WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg));
    if (lCode == (DLGC_BUTTON | DLGC_RADIOBUTTON))
    {
        SetDialogFocus(hDlg, hNext);
        const DWORD dwStyle = static_cast<DWORD>(GetWindowLongA(hNext, GWL_STYLE));
        if ((dwStyle & BS_TYPEMASK) == BS_AUTORADIOBUTTON && SendMessageA(hNext, BM_GETCHECK, 0, 0) != BST_CHECKED)
            SendMessageA(hNext, BM_CLICK, 0, 0);
        return;
    }
    SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hNext), TRUE);
}

// Whether the text marks the character as its mnemonic ("&M"; "&&" is a
// plain ampersand), ignoring case.
bool HasMnemonic(const std::string& sText, char ch)
{
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    for (size_t i = 0; i + 1 < sText.size(); ++i)
    {
        if (sText[i] != '&')
            continue;
        if (sText[i + 1] == '&')
        {
            ++i;
            continue;
        }
        return lower(sText[i + 1]) == lower(ch);
    }
    return false;
}

bool Reachable(HWND hWnd)
{
    const auto dwStyle = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE));
    return (dwStyle & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

std::string WindowText(HWND hWnd)
{
    char szText[256] = {};
    GetWindowTextA(hWnd, szText, sizeof szText);
    return szText;
}

// A static control whose text shows '&' as it is.
bool IsStaticWithoutPrefixes(HWND hWnd)
{
    char szClass[16] = {};
    GetClassNameA(hWnd, szClass, sizeof szClass);
    return CompareNoCase(szClass, "Static") == 0 &&
           (static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE)) & SS_NOPREFIX) != 0;
}

// A mnemonic works the control whose text marks it, looked for from the
// focused control on: a button is clicked, a label or group box gives the
// focus to the first control after it, any other control takes the focus.
bool HandleMnemonic(HWND hDlg, char ch)
{
    std::vector<HWND> children;
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != nullptr; hChild = GetWindow(hChild, GW_HWNDNEXT))
        children.push_back(hChild);
    const auto itFocus = std::find(children.begin(), children.end(), GetFocus());
    const size_t iStart = itFocus != children.end() ? static_cast<size_t>(itFocus - children.begin()) : children.size();
    const size_t n = children.size();
    for (size_t k = 1; k <= n; ++k)
    {
        const size_t i = (iStart + k) % n;
        const HWND hCtl = children[i];
        if (!Reachable(hCtl) || IsStaticWithoutPrefixes(hCtl) || !HasMnemonic(WindowText(hCtl), ch))
            continue;
        const LRESULT lCode = SendMessageA(hCtl, WM_GETDLGCODE, 0, 0);
        if ((lCode & DLGC_STATIC) != 0)
        {
            for (size_t j = i + 1; j < n; ++j)
                if (Reachable(children[j]) && (SendMessageA(children[j], WM_GETDLGCODE, 0, 0) & DLGC_STATIC) == 0)
                {
                    SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(children[j]), TRUE);
                    break;
                }
        }
        else if ((lCode & DLGC_BUTTON) != 0)
        {
            SetDialogFocus(hDlg, hCtl);
            SendMessageA(hCtl, BM_CLICK, 0, 0);
        }
        else
        {
            SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hCtl), TRUE);
        }
        return true;
    }
    return false;
}

// Handles a key of the dialog's; false for one that goes to the control.
bool HandleKeyDown(HWND hDlg, MSG* pMsg)
{
    const LRESULT lCode = SendMessageA(pMsg->hwnd, WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg));
    if ((lCode & DLGC_WANTMESSAGE) != 0)
        return false;
    switch (pMsg->wParam)
    {
    case VK_TAB:
        if ((lCode & DLGC_WANTTAB) != 0)
            return false;
        SendMessageA(hDlg, WM_NEXTDLGCTL, ShiftDown() ? 1 : 0, 0);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if ((lCode & DLGC_WANTARROWS) != 0)
            return false;
        MoveInGroup(hDlg, pMsg->hwnd, pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP, pMsg);
        return true;
    case VK_ESCAPE:
    case VK_CANCEL:
        SendMessageA(hDlg, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
        return true;
    case VK_RETURN:
    case VK_EXECUTE: PressDefaultButton(hDlg); return true;
    default: return false;
    }
}
}  // namespace

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg)
{
    if (lpMsg == nullptr || hDlg == nullptr)
        return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd))
        return FALSE;
    if (lpMsg->message == WM_KEYDOWN && HandleKeyDown(hDlg, lpMsg))
        return TRUE;
    // A character is a mnemonic with Alt always, without it when the focused
    // control takes no characters.
    if (lpMsg->message == WM_SYSCHAR || lpMsg->message == WM_CHAR)
    {
        const LRESULT lCode = SendMessageA(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));
        const bool bControlTakesIt = (lCode & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) != 0;
        if ((lpMsg->message == WM_SYSCHAR || !bControlTakesIt) &&
            HandleMnemonic(hDlg, static_cast<char>(lpMsg->wParam)))
            return TRUE;
    }
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    return TRUE;
}
