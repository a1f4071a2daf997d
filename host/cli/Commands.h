// The reference host's commands. Each returns the process exit status
// (ExitStatus.h) and prints a one-line message for every failure.
#pragma once

#include <string>
#include <vector>

#include "platform/ExitStatus.h"

// What every command takes: how much it says.
struct SGlobalOptions
{
    bool bQuiet = false;  // -q: errors only (and the answers to questions)
    int iVerbose = 0;     // -v: the module, the settings and the tags of each file too
};

int RunInfoCommand(const std::string& sModule, const SGlobalOptions& global);
// The stored settings in words and where they are kept; with bReset the
// defaults are set in the settings dialog first and stored.
int RunSettingsCommand(const std::string& sModule, bool bReset, const SGlobalOptions& global);
struct SEncodeOptions;
int RunEncodeCommand(SEncodeOptions& options, const SGlobalOptions& global);
// The dialog commands: --set (configure only), --lang, --module.
struct SDialogCommandOptions;
int RunConfigureCommand(const SDialogCommandOptions& given);
int RunAboutCommand(const SDialogCommandOptions& given);

// One-line error on stderr, prefixed with the program name; returns iStatus.
int Fail(const std::string& sMessage, int iStatus = k_iExitFailed);
