// Stand-in extension for hosts, tests and benchmarks of the registry file (see winreg.h):
// where the file is, what the registry has done to it, how long a change waits for the file's lock, and
// the moment at which a writer can be stopped to leave its temporary file behind.
#pragma once

#include "../windef.h"

typedef struct WINSTAND_REGISTRY_COUNTS
{
    DWORD cReads;         // whole reads of the registry file, each parsed once
    DWORD cReplacements;  // atomic replacements of the file, one rename each
    DWORD cSyncs;         // fsync calls, of new files and of their folder
    DWORD cStaleRemoved;  // temporary files of writers that are gone, removed
} WINSTAND_REGISTRY_COUNTS;

// The counts of the whole process since it started.
WINSTAND_API void WinstandGetRegistryCounts(WINSTAND_REGISTRY_COUNTS* pCounts);

// How long a change waits for the file's lock while another process holds it before it
// fails with ERROR_SHARING_VIOLATION; 5000 ms unless set. Gives the previous wait.
WINSTAND_API DWORD WinstandSetRegistryLockWait(DWORD dwMilliseconds);

// Called by a writer with its temporary file's path once that file is written and
// synced, just before it replaces the registry file. Null (the default) calls nothing.
typedef void (*WINSTAND_REGISTRY_REPLACE_HOOK)(LPCSTR pszTemporary);
WINSTAND_API void WinstandSetRegistryReplaceHook(WINSTAND_REGISTRY_REPLACE_HOOK pfnHook);

// The registry file that HKEY_CURRENT_USER is kept in now, as a path: $WEXA_HKCU, else
// hkcu.reg in the configuration folder. With room for it and its zero in cchBuffer
// characters, copies both and gives the path's length; else copies nothing and gives the
// size the buffer needs, its zero included.
WINSTAND_API DWORD WinstandGetRegistryFileName(LPSTR pszBuffer, DWORD cchBuffer);
