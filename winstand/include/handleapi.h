// Kernel object handles.
#pragma once

#include "windef.h"

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// Closes a handle that CreateFileA returned. INVALID_HANDLE_VALUE is the
// pseudo handle of the current process, which closing leaves alone (TRUE);
// any other handle that is not open fails with ERROR_INVALID_HANDLE.
WINSTAND_API BOOL WINAPI CloseHandle(HANDLE hObject);
