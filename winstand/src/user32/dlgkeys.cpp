// The dialog keys (IsDialogMessage): Tab and Shift+Tab move over the tab
// stops, the arrow keys within a group, Enter presses the default button and
// Escape cancels. A control keeps the keys that its WM_GETDLGCODE answer
// asks for; everything else of the dialog's is dispatched as usual.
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
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    return TRUE;
}
