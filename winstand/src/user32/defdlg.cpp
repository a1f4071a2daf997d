// The default dialog procedure, the window procedure of the dialog class
// "#32770": it calls the application's dialog procedure (DWLP_DLGPROC)
// first and does the dialog's own part only for what that leaves.
#include "dlgdata.h"
#include "dlgfocus.h"

using namespace winstand::user;

namespace
{
// Messages whose answer the dialog procedure returns itself; for the others
// it returns TRUE and leaves the answer in DWLP_MSGRESULT.
bool AnswersDirectly(UINT uMsg)
{
    switch (uMsg)
    {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_INITDIALOG: return true;
    default: return false;
    }
}

// The default button: the one DM_SETDEFID named, else the first push button
// that calls itself the default one.
LRESULT DefaultId(HWND hDlg)
{
    WORD idDefault = 0;
    WithDialog(hDlg, [&](Wnd&, DialogData& data) { idDefault = data.idDefault; });
    if (idDefault != 0)
        return MAKELONG(idDefault, DC_HASDEFID);
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != nullptr; hChild = GetWindow(hChild, GW_HWNDNEXT))
        if ((SendMessageA(hChild, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0)
            return MAKELONG(GetDlgCtrlID(hChild), DC_HASDEFID);
    return 0;
}

LRESULT DialogDefault(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_NCCREATE: AttachControl(hDlg, std::make_unique<DialogData>()); break;
    case WM_NCDESTROY:
    {
        HFONT hOwnFont = nullptr;
        WithDialog(hDlg, [&](Wnd&, DialogData& data) { hOwnFont = std::exchange(data.hOwnFont, nullptr); });
        if (hOwnFont != nullptr)
            DeleteObject(hOwnFont);
        break;
    }
    case WM_SETFONT:
        WithDialog(hDlg, [&](Wnd&, DialogData& data) { data.hFont = reinterpret_cast<HFONT>(wParam); });
        return 0;
    case WM_GETFONT:
    {
        HFONT hFont = nullptr;
        WithDialog(hDlg, [&](Wnd&, DialogData& data) { hFont = data.hFont; });
        return reinterpret_cast<LRESULT>(hFont);
    }
    case DM_GETDEFID: return DefaultId(hDlg);
    case DM_SETDEFID:
        WithDialog(hDlg, [&](Wnd&, DialogData& data) { data.idDefault = static_cast<WORD>(wParam); });
        return TRUE;
    case WM_NEXTDLGCTL:
    {
        // lParam nonzero: wParam is the control; else the next (wParam 0) or
        // previous tab stop from the focus.
        HWND hNext = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                         : GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (hNext != nullptr)
            SetDialogFocus(hDlg, hNext);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            SaveDialogFocus(hDlg);
        else
            RestoreDialogFocus(hDlg);
        return 0;
    case WM_SETFOCUS: RestoreDialogFocus(hDlg); return 0;
    case WM_CLOSE:
    {
        // Closing is cancelling, unless the Cancel button is disabled.
        HWND hCancel = GetDlgItem(hDlg, IDCANCEL);
        if (hCancel == nullptr || IsWindowEnabled(hCancel))
            PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(hCancel));
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hDlg, uMsg, wParam, lParam);
}
}  // namespace

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    const auto pfnDlgProc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
    if (pfnDlgProc != nullptr)
    {
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
        const INT_PTR nResult = pfnDlgProc(hDlg, Msg, wParam, lParam);
        if (nResult != 0 || !IsWindow(hDlg))
            return AnswersDirectly(Msg) ? nResult : GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
    }
    return DialogDefault(hDlg, Msg, wParam, lParam);
}
