// Linux error numbers as the Windows error codes that the same failure gives on Windows.
#pragma once

#include <windows.h>

namespace winstand
{

DWORD Win32ErrorFromErrno(int iErrno);

}  // namespace winstand
