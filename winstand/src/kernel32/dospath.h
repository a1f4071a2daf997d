// Windows paths to Linux paths (the rules are in fileapi.h).
#pragma once

#include <string>

#include <windows.h>

namespace winstand
{

struct SUnixPath
{
    std::string sPath;                // absolute Linux path, without a trailing '/' (but "/" itself)
    bool bTrailingSeparator = false;  // the Windows path ended in a separator after a name
};

// ERROR_SUCCESS, or the Windows error for a path that names nothing.
DWORD DosPathToUnix(UINT uCodePage, const char* pszDosPath, SUnixPath& path);

}  // namespace winstand
