// A dialog's items: the child windows that a dialog reaches by their ids.
#include "wndtable.h"

using namespace winstand::user;

// Looks a dialog's controls up by id and passes text, check states and messages on to them. The
// search covers direct children in list order, so the first of duplicate ids wins. Its lock ends
// with the lookup, so the messages go out without it and a control's procedure can use the window
// table itself.
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    Wnd* pDlg = table.Find(hDlg);
    if (pDlg == nullptr)
        return nullptr;
    for (HWND hChild : pDlg->children)
        if (Wnd* pChild = table.Peek(hChild); pChild != nullptr && static_cast<int>(pChild->id) == nIDDlgItem)
            return hChild;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd)
{
    int id = 0;
    // The id stays 0 for a window without WS_CHILD or an invalid handle.
    WithWnd(hWnd, [&](Wnd& wnd) { id = (wnd.dwStyle & WS_CHILD) != 0 ? static_cast<int>(wnd.id) : 0; });
    return id;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND hItem = GetDlgItem(hDlg, nIDDlgItem);
    return hItem != nullptr ? SendMessageA(hItem, Msg, wParam, lParam) : 0;
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax)
{
    HWND hItem = GetDlgItem(hDlg, nIDDlgItem);
    if (hItem == nullptr)
    {
        // A missing control leaves an empty string, provided the buffer has room for the
        // terminator.
        if (lpString != nullptr && cchMax > 0)
            lpString[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(hItem, lpString, cchMax));
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    HWND hItem = GetDlgItem(hDlg, nIDDlgItem);
    return hItem != nullptr ? SetWindowTextA(hItem, lpString) : FALSE;
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    HWND hItem = GetDlgItem(hDlg, nIDButton);
    if (hItem == nullptr)
        return FALSE;
    // TRUE means only that the control exists; its answer is dropped.
    SendMessageA(hItem, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    HWND hItem = GetDlgItem(hDlg, nIDButton);
    return hItem != nullptr ? static_cast<UINT>(SendMessageA(hItem, BM_GETCHECK, 0, 0)) : 0;
}
