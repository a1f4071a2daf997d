// The focus within a dialog: set on a control, kept while the dialog is
// inactive, given back when it is active again.
#pragma once

#include <windows.h>

namespace winstand::user
{

// Gives the control the focus and remembers it as the dialog's; a push
// button that takes it becomes the default button meanwhile.
void SetDialogFocus(HWND hDlg, HWND hCtl);
// Remembers the focused control when the focus is inside the dialog.
void SaveDialogFocus(HWND hDlg);
// Gives the focus back to the remembered control, else the first tab stop.
void RestoreDialogFocus(HWND hDlg);

}  // namespace winstand::user
