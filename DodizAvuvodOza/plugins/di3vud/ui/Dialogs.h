// The factory's dialogs as the factory opens them: each runs its dialog
// modally on the calling thread and returns when it has closed. The caller
// has switched to the module's own state.
#pragma once

#include <cstdint>

#include <wexa/mp3encset.h>

// Edits the records in place; true when the user closed the dialog with OK.
bool EditSettingsInDialog(SMp3EncSet** ppSettings, int32_t nSettings);
void ShowAboutDialog();
