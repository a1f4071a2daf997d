// errno to Windows error codes.
#include "syserror.h"

#include <errno.h>

namespace winstand
{

// Turns an errno value into one Windows error code with a single switch. It neither reads errno
// nor sets the last error, so the caller passes the value kept from the failing call and reports
// the result itself.
DWORD Win32ErrorFromErrno(int iErrno)
{
    switch (iErrno)
    {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case ETXTBSY:
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENXIO:
    case ENODEV: return ERROR_FILE_NOT_FOUND;
    case EIO: return ERROR_IO_DEVICE;
    case EFAULT: return ERROR_NOACCESS;
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    // An errno without a case of its own, such as EPIPE, becomes a general failure, so
    // ERROR_SUCCESS comes back for 0 alone.
    default: return ERROR_GEN_FAILURE;
    }
}

}  // namespace winstand
