// The focus within a dialog.
#include "dlgfocus.h"

#include "dlgdata.h"

namespace winstand::user
{

void SetDialogFocus(HWND hDlg, HWND hCtl)
{
    SetFocus(hCtl);
    WithDialog(hDlg, [&](Wnd&, DialogData& data) { data.hSavedFocus = hCtl; });
}

void SaveDialogFocus(HWND hDlg)
{
    const HWND hFocus = GetFocus();
    if (hFocus != nullptr && IsChild(hDlg, hFocus))
        WithDialog(hDlg, [&](Wnd&, DialogData& data) { data.hSavedFocus = hFocus; });
}

void RestoreDialogFocus(HWND hDlg)
{
    HWND hSaved = nullptr;
    WithDialog(hDlg, [&](Wnd&, DialogData& data) { hSaved = data.hSavedFocus; });
    if (hSaved == nullptr || !IsWindow(hSaved) || !IsChild(hDlg, hSaved))
        hSaved = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    const HWND hFocus = GetFocus();
    if (hSaved != nullptr && hSaved != hFocus && (hFocus == nullptr || !IsChild(hDlg, hFocus)))
        SetDialogFocus(hDlg, hSaved);
}

}  // namespace winstand::user
