// What the dialog manager keeps with a dialog window ("#32770"), beside the
// extra bytes (DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER) that the application
// reaches.
#pragma once

#include <windows.h>

#include <utility>

#include "control.h"

namespace winstand::user
{

// The dialog base units of a dialog without DS_SETFONT, in the system font
// (GetDialogBaseUnits), as Wine gives them.
constexpr LONG kSystemBaseUnitX = 7;
constexpr LONG kSystemBaseUnitY = 16;

struct DialogData : ControlData
{
    SIZE baseUnits{kSystemBaseUnitX, kSystemBaseUnitY};
    HFONT hOwnFont = nullptr;  // made for the template's font; deleted with the dialog
    WORD idDefault = 0;        // set by DM_SETDEFID; 0 for none
    HWND hSavedFocus = nullptr;
    bool bModal = false;
    bool bEnded = false;
    INT_PTR nResult = 0;
    HWND hDisabledOwner = nullptr;  // the owner that the modal loop disabled
};

// Runs fn(Wnd&, DialogData&) under the lock for a dialog window; false for
// any other window.
template <class Fn>
bool WithDialog(HWND hDlg, Fn&& fn)
{
    return WithControl<DialogData>(hDlg, std::forward<Fn>(fn));
}

}  // namespace winstand::user
