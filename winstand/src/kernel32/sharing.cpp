// Share modes with open-file-description locks.
//
// Each open takes shared (read) locks on marker bytes far beyond any file's end: one byte
// for each kind of access it has (read, write, delete) and one for each kind it denies to
// others. A conflict is then a marker of another description on the opposite byte, which
// F_OFD_GETLK finds as a conflicting exclusive lock. An open sets its own markers before
// it looks for the others', so of two opens that conflict at least one sees the other;
// both may fail when they race, but both never succeed. The locks belong to the open file
// description, so they hold between handles of one process as between processes, and go
// when the description closes.
#include "sharing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace winstand
{

namespace
{

constexpr off_t k_offMarkers = off_t(1) << 62;

enum EMarker
{
    eHasRead,
    eHasWrite,
    eHasDelete,
    eDeniesRead,
    eDeniesWrite,
    eDeniesDelete,
};

struct flock MarkerLock(short iType, EMarker eMarker)
{
    struct flock lock = {};
    lock.l_type = iType;
    lock.l_whence = SEEK_SET;
    lock.l_start = k_offMarkers + eMarker;
    lock.l_len = 1;
    lock.l_pid = 0;
    return lock;
}

enum class ELock
{
    taken,
    conflict,
    unsupported,
};

ELock SetMarker(int iFd, EMarker eMarker)
{
    struct flock lock = MarkerLock(F_RDLCK, eMarker);
    int iResult;
    do
        iResult = fcntl(iFd, F_OFD_SETLK, &lock);
    while (iResult != 0 && errno == EINTR);
    if (iResult == 0)
        return ELock::taken;
    return errno == EAGAIN || errno == EACCES ? ELock::conflict : ELock::unsupported;
}

// True when another open file description holds the marker.
bool MarkerHeldByOthers(int iFd, EMarker eMarker)
{
    struct flock lock = MarkerLock(F_WRLCK, eMarker);
    int iResult;
    do
        iResult = fcntl(iFd, F_OFD_GETLK, &lock);
    while (iResult != 0 && errno == EINTR);
    return iResult == 0 && lock.l_type != F_UNLCK;
}

}  // namespace

DWORD EnterSharing(int iFd, SFileAccess access, DWORD dwShareMode)
{
    if (!access.Any())
        return ERROR_SUCCESS;
    const bool bDenyRead = (dwShareMode & FILE_SHARE_READ) == 0;
    const bool bDenyWrite = (dwShareMode & FILE_SHARE_WRITE) == 0;
    const bool bDenyDelete = (dwShareMode & FILE_SHARE_DELETE) == 0;

    const struct
    {
        bool bWanted;
        EMarker eMine;
        EMarker eOpposite;
    } aMarkers[] = {
        {access.bRead, eHasRead, eDeniesRead},       {access.bWrite, eHasWrite, eDeniesWrite},
        {access.bDelete, eHasDelete, eDeniesDelete}, {bDenyRead, eDeniesRead, eHasRead},
        {bDenyWrite, eDeniesWrite, eHasWrite},       {bDenyDelete, eDeniesDelete, eHasDelete},
    };
    for (const auto& marker : aMarkers)
    {
        if (!marker.bWanted)
            continue;
        switch (SetMarker(iFd, marker.eMine))
        {
        case ELock::taken: break;
        case ELock::conflict: return ERROR_SHARING_VIOLATION;
        case ELock::unsupported: return ERROR_SUCCESS;
        }
    }
    for (const auto& marker : aMarkers)
    {
        if (marker.bWanted && MarkerHeldByOthers(iFd, marker.eOpposite))
            return ERROR_SHARING_VIOLATION;
    }
    return ERROR_SUCCESS;
}

DWORD CheckDeleteAllowed(int iFd)
{
    return MarkerHeldByOthers(iFd, eDeniesDelete) ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS;
}

}  // namespace winstand
