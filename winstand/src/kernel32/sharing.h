// Windows share modes between open files, kept with open-file-description locks.
#pragma once

#include <windows.h>

namespace winstand
{

struct SFileAccess
{
    bool bRead = false;
    bool bWrite = false;
    bool bDelete = false;

    bool Any() const { return bRead || bWrite || bDelete; }
};

// Enters an open file description into the sharing of its file: ERROR_SUCCESS, or
// ERROR_SHARING_VIOLATION when another open of the file denies what this one wants or
// wants what this one denies (dwShareMode: FILE_SHARE_* bits). The entry ends when the
// description is closed. On a file system without locks, sharing is not enforced.
DWORD EnterSharing(int iFd, SFileAccess access, DWORD dwShareMode);

// ERROR_SHARING_VIOLATION when some open of the file referred to by iFd does not allow
// deleting it (it was opened without FILE_SHARE_DELETE).
DWORD CheckDeleteAllowed(int iFd);

}  // namespace winstand
