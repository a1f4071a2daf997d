// The registry document that the registry functions read and change: the file's parsed
// content, kept while the file is unchanged (the rules are in winreg.h).
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "regdoc.h"

namespace winstand::reg
{

// $WEXA_HKCU, else hkcu.reg in the configuration folder.
std::string RegistryFilePath();

// Runs look on the registry as the file holds it now (a missing file is an empty
// registry). Returns what look returned, or the error that kept the file from being read.
DWORD ReadRegistry(const std::function<DWORD(const CRegDocument& document)>& look);

// Runs change on the file's current content under the file's lock and, when it reports
// a change and returns ERROR_SUCCESS, replaces the file with the result before returning.
// Returns what change returned, or the error that kept the file from being read or replaced.
DWORD ChangeRegistry(const std::function<DWORD(CRegDocument& document, bool& bChanged)>& change);

}  // namespace winstand::reg
