// Stand-in extension for tests and benchmarks of the registry file (see winreg.h): what
// the registry has done to its file, how long a change waits for the file's lock, and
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
