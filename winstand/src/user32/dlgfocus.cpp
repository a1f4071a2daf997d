// The focus within a dialog.
#include "dlgfocus.h"

#include "dlgdata.h"

namespace winstand::user
{
namespace
{
// A push button answers WM_GETDLGCODE with one of these bits, depending on whether it is drawn as
// the default now, so testing for either finds a push button in both states.
constexpr LRESULT kPushButtonCodes = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;

void SetButtonStyle(HWND hButton, DWORD dwKind)
{
    SendMessageA(hButton, BM_SETSTYLE, dwKind, TRUE);
}

// A push button that has the focus is the default one while it has it;
// with the focus elsewhere the dialog's default button (DM_GETDEFID) is.
void MoveDefaultButton(HWND hDlg, HWND hFocus)
{
    // Stays null when the dialog names no default button; the loop below then takes the default
    // look from each child that has it.
    HWND hDefault = nullptr;
    if ((SendMessageA(hFocus, WM_GETDLGCODE, 0, 0) & kPushButtonCodes) != 0)
    {
        hDefault = hFocus;
    }
    else
    {
        const LRESULT lDefId = SendMessageA(hDlg, DM_GETDEFID, 0, 0);
        if (HIWORD(lDefId) == DC_HASDEFID)
            hDefault = GetDlgItem(hDlg, LOWORD(lDefId));
    }
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != nullptr; hChild = GetWindow(hChild, GW_HWNDNEXT))
    {
        // The current look is asked for first, so only buttons whose look has to change get a new
        // style and a redraw.
        const LRESULT lCode = SendMessageA(hChild, WM_GETDLGCODE, 0, 0);
        if (hChild != hDefault && (lCode & DLGC_DEFPUSHBUTTON) != 0)
            SetButtonStyle(hChild, BS_PUSHBUTTON);
        else if (hChild == hDefault && (lCode & DLGC_UNDEFPUSHBUTTON) != 0)
            SetButtonStyle(hChild, BS_DEFPUSHBUTTON);
    }
}
}  // namespace

void SetDialogFocus(HWND hDlg, HWND hCtl)
{
    // The default look is settled from hCtl itself, not from GetFocus, so this can run before the
    // focus has moved.
    MoveDefaultButton(hDlg, hCtl);
    SetFocus(hCtl);
    WithDialog(hDlg, [&](Wnd&, DialogData& data) { data.hSavedFocus = hCtl; });
}

void SaveDialogFocus(HWND hDlg)
{
    const HWND hFocus = GetFocus();
    // With the focus outside the dialog, the control remembered earlier is kept.
    if (hFocus != nullptr && IsChild(hDlg, hFocus))
        WithDialog(hDlg, [&](Wnd&, DialogData& data) { data.hSavedFocus = hFocus; });
}

void RestoreDialogFocus(HWND hDlg)
{
    HWND hSaved = nullptr;
    WithDialog(hDlg, [&](Wnd&, DialogData& data) { hSaved = data.hSavedFocus; });
    // The remembered control may have been destroyed or moved to another parent since it was
    // saved, hence both checks.
    if (hSaved == nullptr || !IsWindow(hSaved) || !IsChild(hDlg, hSaved))
        hSaved = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    const HWND hFocus = GetFocus();
    // A focus already inside the dialog is left where it is.
    if (hSaved != nullptr && hSaved != hFocus && (hFocus == nullptr || !IsChild(hDlg, hFocus)))
        SetDialogFocus(hDlg, hSaved);
}

}  // namespace winstand::user
