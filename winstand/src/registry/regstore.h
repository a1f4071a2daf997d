// The registry file on disk: where it is, reading it, and changing it atomically under
// a lock (the rules are in winreg.h).
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "regdoc.h"

namespace winstand::reg
{

// $WEXA_HKCU, else hkcu.reg in the configuration folder.
std::string RegistryFilePath();

// The file as it is now; a missing file is an empty registry. ERROR_SUCCESS or the error.
DWORD LoadRegistry(CRegDocument& document);

// Runs change on the file's current content under the file's lock and, when it reports
// a change and returns ERROR_SUCCESS, replaces the file with the result. Returns what
// change returned, or the error that kept the file from being read or replaced.
DWORD ChangeRegistry(const std::function<DWORD(CRegDocument& document, bool& bChanged)>& change);

}  // namespace winstand::reg
