// CreateFileA, ReadFile, WriteFile, SetFilePointer, GetFileSize, CloseHandle, DeleteFileA
// on POSIX file descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>

#include <windows.h>

#include "handles.h"
#include "syserror.h"
#include "dospath.h"
#include "sharing.h"

namespace winstand
{

namespace
{

// An open file: one open file description, closed with the object.
class CFile
{
public:
    CFile(int iFd, SFileAccess access) : m_iFd(iFd), m_access(access) {}
    ~CFile() { close(m_iFd); }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    int Fd() const { return m_iFd; }
    bool CanRead() const { return m_access.bRead; }
    bool CanWrite() const { return m_access.bWrite; }

private:
    int m_iFd;
    SFileAccess m_access;
};

// A file descriptor owned until it is handed to a CFile.
class CFd
{
public:
    explicit CFd(int iFd = -1) : m_iFd(iFd) {}
    ~CFd()
    {
        if (m_iFd >= 0)
            close(m_iFd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    CFd& operator=(int iFd)
    {
        if (m_iFd >= 0)
            close(m_iFd);
        m_iFd = iFd;
        return *this;
    }

    int Get() const { return m_iFd; }
    int Release()
    {
        const int iFd = m_iFd;
        m_iFd = -1;
        return iFd;
    }

private:
    int m_iFd;
};

CHandleTable<CFile>& Files()
{
    return HandleTableOf<CFile>();
}

std::shared_ptr<CFile> FindFile(HANDLE hFile)
{
    return Files().Find(reinterpret_cast<uintptr_t>(hFile));
}

int OpenRetrying(const char* pszPath, int iFlags, mode_t mode)
{
    int iFd;
    do
        iFd = open(pszPath, iFlags, mode);
    while (iFd < 0 && errno == EINTR);
    return iFd;
}

bool IsFolder(const std::string& sPath)
{
    struct stat st = {};
    return stat(sPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing file in an existing folder is "file not found"; a missing folder on the way
// is "path not found", as Windows tells them apart.
DWORD MissingError(const std::string& sPath)
{
    const size_t uSlash = sPath.find_last_of('/');
    const std::string sFolder = uSlash == 0 || uSlash == std::string::npos ? "/" : sPath.substr(0, uSlash);
    return IsFolder(sFolder) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

DWORD OpenError(int iErrno, const std::string& sPath)
{
    if (iErrno == ENOENT)
        return MissingError(sPath);
    return Win32ErrorFromErrno(iErrno);
}

SFileAccess AccessOf(DWORD dwDesiredAccess)
{
    SFileAccess access;
    access.bRead = (dwDesiredAccess & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
    access.bWrite = (dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
    access.bDelete = (dwDesiredAccess & (GENERIC_ALL | DELETE)) != 0;
    return access;
}

HANDLE Fail(DWORD dwError)
{
    SetLastError(dwError);
    return INVALID_HANDLE_VALUE;
}

// Opens the file as the disposition says; bExisted tells whether it was there before.
DWORD OpenForDisposition(const std::string& sPath, int iFlags, mode_t mode, DWORD dwDisposition, CFd& fd,
                         bool& bExisted)
{
    bExisted = false;
    switch (dwDisposition)
    {
    case CREATE_NEW:
        fd = OpenRetrying(sPath.c_str(), iFlags | O_CREAT | O_EXCL, mode);
        return fd.Get() >= 0 ? ERROR_SUCCESS : OpenError(errno, sPath);
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING:
        fd = OpenRetrying(sPath.c_str(), iFlags, 0);
        bExisted = true;
        return fd.Get() >= 0 ? ERROR_SUCCESS : OpenError(errno, sPath);
    default:
        // CREATE_ALWAYS, OPEN_ALWAYS: create it or open what is there, never truncating
        // here, so that a file that someone holds open is not emptied before the
        // sharing check refuses the open.
        for (int iTry = 0; iTry < 4; ++iTry)
        {
            fd = OpenRetrying(sPath.c_str(), iFlags | O_CREAT | O_EXCL, mode);
            if (fd.Get() >= 0)
                return ERROR_SUCCESS;
            if (errno != EEXIST)
                return OpenError(errno, sPath);
            fd = OpenRetrying(sPath.c_str(), iFlags, 0);
            if (fd.Get() >= 0)
            {
                bExisted = true;
                return ERROR_SUCCESS;
            }
            if (errno != ENOENT)
                return OpenError(errno, sPath);
        }
        // A symbolic link to nothing: create what it points to.
        fd = OpenRetrying(sPath.c_str(), iFlags | O_CREAT, mode);
        return fd.Get() >= 0 ? ERROR_SUCCESS : OpenError(errno, sPath);
    }
}

}  // namespace

}  // namespace winstand

using namespace winstand;

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    if (hTemplateFile != nullptr ||
        (dwFlagsAndAttributes & (FILE_FLAG_OVERLAPPED | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_BACKUP_SEMANTICS)) != 0)
        return Fail(ERROR_NOT_SUPPORTED);
    if ((dwShareMode & ~(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)) != 0 ||
        dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING)
        return Fail(ERROR_INVALID_PARAMETER);
    const SFileAccess access = AccessOf(dwDesiredAccess);
    if (dwCreationDisposition == TRUNCATE_EXISTING && !access.bWrite)
        return Fail(ERROR_INVALID_PARAMETER);

    SUnixPath path;
    const DWORD dwPathError = DosPathToUnix(CP_ACP, lpFileName, path);
    if (dwPathError != ERROR_SUCCESS)
        return Fail(dwPathError);
    if (path.bTrailingSeparator)
        return Fail(IsFolder(path.sPath) ? ERROR_ACCESS_DENIED : ERROR_INVALID_NAME);

    // Truncating needs a descriptor open for writing even when the handle only reads;
    // a write handle also reads, so that it can take part in sharing.
    const bool bTruncates = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING;
    const bool bOpensForWrite = access.bWrite || bTruncates;
    int iFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if ((dwFlagsAndAttributes & FILE_FLAG_WRITE_THROUGH) != 0)
        iFlags |= O_DSYNC;
    const mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;

    CFd fd;
    bool bExisted = false;
    DWORD dwError = OpenForDisposition(path.sPath, iFlags | (bOpensForWrite ? O_RDWR : O_RDONLY), mode,
                                       dwCreationDisposition, fd, bExisted);
    if (dwError == ERROR_ACCESS_DENIED && bOpensForWrite && !access.bRead)
        dwError = OpenForDisposition(path.sPath, iFlags | O_WRONLY, mode, dwCreationDisposition, fd, bExisted);
    if (dwError != ERROR_SUCCESS)
        return Fail(dwError);

    struct stat st = {};
    if (fstat(fd.Get(), &st) != 0)
        return Fail(Win32ErrorFromErrno(errno));
    if (S_ISDIR(st.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    // Opening without waiting only kept a FIFO from blocking the open.
    const int iStatusFlags = fcntl(fd.Get(), F_GETFL);
    if (iStatusFlags >= 0)
        fcntl(fd.Get(), F_SETFL, iStatusFlags & ~O_NONBLOCK);

    dwError = EnterSharing(fd.Get(), access, dwShareMode);
    if (dwError != ERROR_SUCCESS)
        return Fail(dwError);
    if (bTruncates && bExisted && S_ISREG(st.st_mode))
    {
        int iResult;
        do
            iResult = ftruncate(fd.Get(), 0);
        while (iResult != 0 && errno == EINTR);
        if (iResult != 0)
            return Fail(Win32ErrorFromErrno(errno));
    }

    const uintptr_t uHandle = Files().Insert(std::make_shared<CFile>(fd.Release(), access));
    const bool bReportsExisting =
        bExisted && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
    SetLastError(bReportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return reinterpret_cast<HANDLE>(uHandle);
}

// The open file of a read or write, or null with the last error set: a bad
// handle, a handle without that access, no buffer, an event to signal (the
// stand-in has no event objects, so no event handle names one).
static std::shared_ptr<CFile> FileForTransfer(HANDLE hFile, LPOVERLAPPED lpOverlapped, const void* pBuffer, DWORD cb,
                                              bool (CFile::*pfnHasAccess)() const)
{
    std::shared_ptr<CFile> pFile = FindFile(hFile);
    DWORD dwError = ERROR_SUCCESS;
    if (!pFile)
        dwError = ERROR_INVALID_HANDLE;
    else if (!((*pFile).*pfnHasAccess)())
        dwError = ERROR_ACCESS_DENIED;
    else if (pBuffer == nullptr && cb != 0)
        dwError = ERROR_NOACCESS;
    else if (lpOverlapped != nullptr && lpOverlapped->hEvent != nullptr)
        dwError = ERROR_INVALID_HANDLE;
    if (dwError == ERROR_SUCCESS)
        return pFile;
    SetLastError(dwError);
    return nullptr;
}

namespace
{
// The offsets of an OVERLAPPED that name no position of their own, as Windows reads them.
constexpr uint64_t k_uToEndOfFile = ~uint64_t(0);        // writes only
constexpr uint64_t k_uAtFilePointer = ~uint64_t(0) - 1;  // the handle's file pointer
// What Windows leaves in OVERLAPPED::Internal when a transfer completes.
constexpr ULONG_PTR k_uStatusSuccess = 0;
constexpr ULONG_PTR k_uStatusEndOfFile = 0xC0000011;

// Where a transfer starts: -1 for the file pointer, else the position. An OVERLAPPED on a
// synchronous handle makes the transfer positioned; afterwards the file pointer stands
// after the bytes transferred, as on Windows.
DWORD StartOfTransfer(int iFd, const OVERLAPPED* pOverlapped, bool bWrite, off_t& iStart)
{
    iStart = -1;
    if (pOverlapped == nullptr)
        return ERROR_SUCCESS;
    const uint64_t uOffset = (uint64_t(pOverlapped->OffsetHigh) << 32) | pOverlapped->Offset;
    if (uOffset == k_uAtFilePointer)
        return ERROR_SUCCESS;
    if (bWrite && uOffset == k_uToEndOfFile)
    {
        struct stat st = {};
        if (fstat(iFd, &st) != 0)
            return Win32ErrorFromErrno(errno);
        iStart = st.st_size;
        return ERROR_SUCCESS;
    }
    if (uOffset > uint64_t(std::numeric_limits<off_t>::max()))
        return ERROR_INVALID_PARAMETER;
    iStart = static_cast<off_t>(uOffset);
    return ERROR_SUCCESS;
}

// A part of a transfer at the file pointer (iAt < 0) or at a position.
ssize_t WritePart(int iFd, const char* pBytes, size_t cb, off_t iAt)
{
    return iAt < 0 ? write(iFd, pBytes, cb) : pwrite(iFd, pBytes, cb, iAt);
}

ssize_t ReadPart(int iFd, char* pBytes, size_t cb, off_t iAt)
{
    return iAt < 0 ? read(iFd, pBytes, cb) : pread(iFd, pBytes, cb, iAt);
}

// After a positioned transfer the file pointer follows the bytes transferred.
void MoveAfterTransfer(int iFd, off_t iStart, DWORD dwDone)
{
    if (iStart >= 0)
        lseek(iFd, iStart + static_cast<off_t>(dwDone), SEEK_SET);
}

void Complete(OVERLAPPED* pOverlapped, ULONG_PTR uStatus, DWORD dwDone)
{
    if (pOverlapped == nullptr)
        return;
    pOverlapped->Internal = uStatus;
    pOverlapped->InternalHigh = dwDone;
}
}  // namespace

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesWritten != nullptr)
        *lpNumberOfBytesWritten = 0;
    const std::shared_ptr<CFile> pFile =
        FileForTransfer(hFile, lpOverlapped, lpBuffer, nNumberOfBytesToWrite, &CFile::CanWrite);
    if (!pFile)
        return FALSE;
    off_t iStart = -1;
    DWORD dwError = StartOfTransfer(pFile->Fd(), lpOverlapped, true, iStart);
    if (dwError != ERROR_SUCCESS)
    {
        SetLastError(dwError);
        return FALSE;
    }

    // The kernel may write less than asked (a signal, the disk filling up); go on until
    // all is written or a write fails.
    const char* pBytes = static_cast<const char*>(lpBuffer);
    DWORD dwDone = 0;
    while (dwDone < nNumberOfBytesToWrite)
    {
        const size_t cbChunk = std::min<size_t>(nNumberOfBytesToWrite - dwDone, size_t(1) << 30);
        const ssize_t cbWritten =
            WritePart(pFile->Fd(), pBytes + dwDone, cbChunk, iStart < 0 ? -1 : iStart + off_t(dwDone));
        if (cbWritten < 0)
        {
            if (errno == EINTR)
                continue;
            dwError = Win32ErrorFromErrno(errno);
            break;
        }
        if (cbWritten == 0)
        {
            dwError = ERROR_DISK_FULL;
            break;
        }
        dwDone += static_cast<DWORD>(cbWritten);
    }
    MoveAfterTransfer(pFile->Fd(), iStart, dwDone);
    if (lpNumberOfBytesWritten != nullptr)
        *lpNumberOfBytesWritten = dwDone;
    if (dwError != ERROR_SUCCESS)
    {
        SetLastError(dwError);
        return FALSE;
    }
    Complete(lpOverlapped, k_uStatusSuccess, dwDone);
    return TRUE;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesRead != nullptr)
        *lpNumberOfBytesRead = 0;
    const std::shared_ptr<CFile> pFile =
        FileForTransfer(hFile, lpOverlapped, lpBuffer, nNumberOfBytesToRead, &CFile::CanRead);
    if (!pFile)
        return FALSE;
    off_t iStart = -1;
    DWORD dwError = StartOfTransfer(pFile->Fd(), lpOverlapped, false, iStart);
    if (dwError != ERROR_SUCCESS)
    {
        SetLastError(dwError);
        return FALSE;
    }

    char* pBytes = static_cast<char*>(lpBuffer);
    DWORD dwDone = 0;
    bool bAtEnd = false;
    while (dwDone < nNumberOfBytesToRead)
    {
        const size_t cbChunk = std::min<size_t>(nNumberOfBytesToRead - dwDone, size_t(1) << 30);
        const ssize_t cbRead =
            ReadPart(pFile->Fd(), pBytes + dwDone, cbChunk, iStart < 0 ? -1 : iStart + off_t(dwDone));
        if (cbRead < 0)
        {
            if (errno == EINTR)
                continue;
            dwError = Win32ErrorFromErrno(errno);
            break;
        }
        if (cbRead == 0)
        {
            bAtEnd = true;
            break;
        }
        dwDone += static_cast<DWORD>(cbRead);
    }
    if (lpNumberOfBytesRead != nullptr)
        *lpNumberOfBytesRead = dwDone;
    if (dwError != ERROR_SUCCESS)
    {
        SetLastError(dwError);
        return FALSE;
    }
    MoveAfterTransfer(pFile->Fd(), iStart, dwDone);
    // A read at or past the end succeeds with nothing read at the file pointer; a
    // positioned one fails with ERROR_HANDLE_EOF (the file pointer moved all the same).
    if (bAtEnd && dwDone == 0 && lpOverlapped != nullptr)
    {
        Complete(lpOverlapped, k_uStatusEndOfFile, 0);
        SetLastError(ERROR_HANDLE_EOF);
        return FALSE;
    }
    Complete(lpOverlapped, k_uStatusSuccess, dwDone);
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    const std::shared_ptr<CFile> pFile = FindFile(hFile);
    if (!pFile)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    const int64_t iDistance =
        lpDistanceToMoveHigh != nullptr
            ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                                   static_cast<uint32_t>(lDistanceToMove))
            : static_cast<int64_t>(lDistanceToMove);

    int64_t iBase = 0;
    switch (dwMoveMethod)
    {
    case FILE_BEGIN: break;
    case FILE_CURRENT:
    {
        const off_t offCurrent = lseek(pFile->Fd(), 0, SEEK_CUR);
        if (offCurrent < 0)
        {
            SetLastError(Win32ErrorFromErrno(errno));
            return INVALID_SET_FILE_POINTER;
        }
        iBase = offCurrent;
        break;
    }
    case FILE_END:
    {
        struct stat st = {};
        if (fstat(pFile->Fd(), &st) != 0)
        {
            SetLastError(Win32ErrorFromErrno(errno));
            return INVALID_SET_FILE_POINTER;
        }
        iBase = st.st_size;
        break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_SET_FILE_POINTER;
    }

    int64_t iNew = 0;
    if (__builtin_add_overflow(iBase, iDistance, &iNew))
    {
        SetLastError(iDistance < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (iNew < 0)
    {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh == nullptr && iNew > static_cast<int64_t>(0xFFFFFFFFu))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(pFile->Fd(), static_cast<off_t>(iNew), SEEK_SET) < 0)
    {
        SetLastError(Win32ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh != nullptr)
        *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(iNew) >> 32);
    const DWORD dwLow = static_cast<DWORD>(static_cast<uint64_t>(iNew) & 0xFFFFFFFFu);
    if (dwLow == INVALID_SET_FILE_POINTER)
        SetLastError(NO_ERROR);
    return dwLow;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    const std::shared_ptr<CFile> pFile = FindFile(hFile);
    if (!pFile)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    struct stat st = {};
    if (fstat(pFile->Fd(), &st) != 0)
    {
        SetLastError(Win32ErrorFromErrno(errno));
        return INVALID_FILE_SIZE;
    }
    const uint64_t uSize = static_cast<uint64_t>(st.st_size);
    if (lpFileSizeHigh != nullptr)
        *lpFileSizeHigh = static_cast<DWORD>(uSize >> 32);
    const DWORD dwLow = static_cast<DWORD>(uSize & 0xFFFFFFFFu);
    if (dwLow == INVALID_FILE_SIZE)
        SetLastError(NO_ERROR);
    return dwLow;
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    if (Files().Remove(reinterpret_cast<uintptr_t>(hObject)))
        return TRUE;
    if (hObject == INVALID_HANDLE_VALUE)
        return TRUE;  // the current process's pseudo handle: nothing to close
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName)
{
    SUnixPath path;
    DWORD dwError = DosPathToUnix(CP_ACP, lpFileName, path);
    if (dwError == ERROR_SUCCESS && path.bTrailingSeparator)
        dwError = IsFolder(path.sPath) ? ERROR_ACCESS_DENIED : ERROR_INVALID_NAME;
    struct stat st = {};
    if (dwError == ERROR_SUCCESS && lstat(path.sPath.c_str(), &st) != 0)
        dwError = OpenError(errno, path.sPath);
    if (dwError == ERROR_SUCCESS && S_ISDIR(st.st_mode))
        dwError = ERROR_ACCESS_DENIED;
    if (dwError == ERROR_SUCCESS && S_ISREG(st.st_mode))
    {
        // A symbolic link is deleted itself and never opened; a file that cannot be
        // opened to look at its sharing is deleted as the folder allows.
        const CFd fd(OpenRetrying(path.sPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0));
        if (fd.Get() >= 0)
            dwError = CheckDeleteAllowed(fd.Get());
    }
    if (dwError == ERROR_SUCCESS && unlink(path.sPath.c_str()) != 0)
        dwError = OpenError(errno, path.sPath);
    if (dwError != ERROR_SUCCESS)
    {
        SetLastError(dwError);
        return FALSE;
    }
    return TRUE;
}
