// The values of the dialog commands' options, read once the command line is
// parsed: --lang as a language identifier, each --set as a change to make in
// the settings dialog.
#pragma once

#include <string>
#include <vector>

#include "module/FactorySession.h"
#include "dialogs/SettingsEditor.h"

// The options as the command line gave them (DialogCommandLine.h).
struct SDialogCommandOptions
{
    std::vector<std::string> asSet;
    std::string sLang;
    std::string sModule;
};

// False with a one-line reason for an unknown language or a --set that names
// no setting or value.
bool ReadDialogOptions(const SDialogCommandOptions& given, SDialogOptions& dialog, std::vector<SSettingChange>& changes,
                       std::string& sError);
