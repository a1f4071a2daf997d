// Stand-in extension: the Linux path that CreateFileA opens for a Windows path (see
// fileapi.h), for a path given in code page CodePage (CP_ACP for the process code page).
// Returns the length of the path written to lpBuffer without its terminating zero; when
// nBufferLength is too small, the size needed including the zero; 0 with the Windows
// error in GetLastError when the path names nothing. A path that ends in a separator
// gives a Linux path that ends in '/'.
#pragma once

#include "../windef.h"

WINSTAND_API DWORD WinstandDosPathToUnix(UINT CodePage, LPCSTR lpDosPath, LPSTR lpBuffer, DWORD nBufferLength);
