/*
 * Runs each dialog modally from a stack object, so window and object are gone on return.
 */
#include "Dialogs.h"

#include "Mp3EncAboutDlg.h"
#include "Mp3EncSettingsDlg.h"

bool EditSettingsInDialog(SMp3EncSet** ppSettings, int32_t nSettings)
{
    CMp3EncSettingsDlg dialog(ppSettings, nSettings);
    return dialog.DoModal() == IDOK;
}

void ShowAboutDialog()
{
    CMp3EncAboutDlg dialog;
    dialog.DoModal();
}
