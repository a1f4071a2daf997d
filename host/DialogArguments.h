// The arguments of the dialog commands: --module PATH, --lang LANG, and for
// configure --set NAME=VALUE (any number of them).
#pragma once

#include <string>
#include <vector>

#include "FactorySession.h"
#include "SettingsEditor.h"

// Reads the arguments, --set only where bSet; false with a one-line reason.
bool ParseDialogArguments(const std::vector<std::string>& args, bool bSet, SDialogOptions& dialog,
                          std::vector<SSettingChange>& changes, std::string& sError);
