// Making a dialog from its template.
#pragma once

#include <windows.h>

#include <cstddef>

namespace winstand::user
{

// Makes the dialog of the template (at most cbTemplate bytes) with its
// controls and sends WM_INITDIALOG. For a modal dialog, hModalOwner (when not
// null) is disabled for the dialog's run (DialogData::hDisabledOwner says
// whether it was).
HWND MakeDialog(HINSTANCE hInstance, const void* pTemplate, size_t cbTemplate, HWND hParent, DLGPROC pfnDlgProc,
                LPARAM lInitParam, bool bModal, HWND hModalOwner);

// The module's dialog template resource of that name; false (and the
// resource functions' error) when it has none.
bool ModuleDialogTemplate(HINSTANCE hInstance, LPCSTR pszName, const void*& pTemplate, size_t& cbTemplate);

}  // namespace winstand::user
