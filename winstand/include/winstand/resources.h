// Stand-in extension: the resources compiled into a module (by rc2cpp.py) are
// registered under the module's instance handle while it is loaded, and the
// resource functions find them there.
#pragma once

#include "../windef.h"

// One resource. A type or name is either a number (its string is null) or a
// name (compared ignoring case).
typedef struct WINSTAND_RESOURCE
{
    LPCSTR pszType;  // the type's name, or null when the type is numbered
    WORD wType;      // the type's number when pszType is null
    LPCSTR pszName;  // the resource's name, or null when it is numbered
    WORD wName;      // the resource's number when pszName is null
    WORD wLanguage;
    const void* pData;
    DWORD cbData;
} WINSTAND_RESOURCE;

// Adds the resources of a module; they and their bytes must stay valid until
// WinstandUnregisterResources. Thread-safe.
WINSTAND_API BOOL WinstandRegisterResources(HMODULE hModule, const WINSTAND_RESOURCE* pResources, size_t nResources);
// Removes every resource registered under the module.
WINSTAND_API void WinstandUnregisterResources(HMODULE hModule);
