/*
 * Guards the stored settings with a shared or exclusive lock on a separate lock file. Take opens
 * that file, asks for the lock without blocking through TryUntilDeadline, and on success keeps the
 * handle, which the destructor closes to release the lock. Take returns false only when another
 * holder outlasts the deadline. If the lock file cannot be opened or locked, it returns true with
 * nothing held, so true does not prove that a lock exists.
 */
#include "module/SettingsLock.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include <shlobj.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "module/SettingsFile.h"
#endif

namespace
{

using std::chrono::milliseconds;

// Tries fnTry (true: taken; false: held by another; nullopt: cannot be
// locked) with growing pauses until the deadline.
template <class F>
std::optional<bool> TryUntilDeadline(F fnTry)
{
    // The steady clock keeps the wait right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(CSettingsLock::k_iWaitSeconds);
    milliseconds pause(1);
    for (;;)
    {
        const std::optional<bool> taken = fnTry();
        if (!taken || *taken)
            return taken;
        const auto now = std::chrono::steady_clock::now();
        // The deadline is tested after a try, so there is at least one try. The sleep below is cut
        // to the time left, which leaves a last try at the deadline.
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        // The pauses run 1, 2, 4, 8, 16, 32 and then 50 ms, so a short hold costs little delay and
        // a long one little work.
        pause = std::min(pause * 2, milliseconds(50));
    }
}

std::string HeldTooLong()
{
    return "the stored settings stay locked by another run of the host for over " +
           std::to_string(CSettingsLock::k_iWaitSeconds) + " s";
}

#ifndef _WIN32

// Makes sPath and the folders above it that are missing, mode 0700, as the
// stand-in makes its configuration folder.
void MakeFolders(const std::string& sPath)
{
    // Parents come first: with only /a present, /a/b/c makes /a/b and then itself. A failed mkdir
    // is not reported here; it shows when the lock file cannot be opened.
    struct stat st = {};
    if (sPath.empty() || stat(sPath.c_str(), &st) == 0)
        return;
    const size_t uSlash = sPath.find_last_of('/');
    if (uSlash != std::string::npos && uSlash > 0)
        MakeFolders(sPath.substr(0, uSlash));
    mkdir(sPath.c_str(), 0700);
}

#endif

}  // namespace

#ifdef _WIN32

CSettingsLock::~CSettingsLock()
{
    if (m_hFile != nullptr)
        CloseHandle(static_cast<HANDLE>(m_hFile));  // lets go of the lock
}

bool CSettingsLock::Take(EMode eMode, std::string& sError)
{
    wchar_t szFolder[MAX_PATH] = {};
    if (FAILED(
            SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, szFolder)))
        return true;
    std::wstring sPath = std::wstring(szFolder) + L"\\Wexa";
    CreateDirectoryW(sPath.c_str(), nullptr);
    sPath += L"\\di3vud-host";
    CreateDirectoryW(sPath.c_str(), nullptr);
    sPath += L"\\settings.lock";
    // Full sharing lets other runs open the same file; the lock alone decides who waits.
    const HANDLE hFile =
        CreateFileW(sPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return true;
    // Without LOCKFILE_FAIL_IMMEDIATELY the call would block until the lock is free, and the
    // deadline would have no effect.
    const DWORD dwFlags = (eMode == EMode::exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
    const std::optional<bool> taken = TryUntilDeadline([&]() -> std::optional<bool> {
        // The zeroed offset puts the lock on the first byte. Windows allows a lock past the end of
        // a file, so an empty lock file will do.
        OVERLAPPED overlapped = {};
        if (LockFileEx(hFile, dwFlags, 0, 1, 0, &overlapped))
            return true;
        if (GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING)
            return false;
        return std::nullopt;
    });
    if (taken && *taken)
    {
        m_hFile = hFile;
        return true;
    }
    CloseHandle(hFile);
    if (!taken)
        return true;
    sError = HeldTooLong() + " (settings.lock in the local application data folder, Wexa\\di3vud-host)";
    return false;
}

#else

CSettingsLock::~CSettingsLock()
{
    if (m_iFd >= 0)
        close(m_iFd);  // lets go of the lock
}

bool CSettingsLock::Take(EMode eMode, std::string& sError)
{
    const std::string sSettings = SettingsFilePath();
    // The stand-in makes its configuration folder at its first change; the
    // lock file goes there too, and readers need it as much as writers.
    const char* pszNamed = std::getenv("WEXA_HKCU");
    // Folders are made only for the default place; with WEXA_HKCU set, its folder must already
    // exist for the lock file to be created.
    if (pszNamed == nullptr || *pszNamed == 0)
        MakeFolders(sSettings.substr(0, sSettings.find_last_of('/')));
    const std::string sLockFile = sSettings + ".settings.lock";
    // If the file cannot be opened for writing, the read-only open below is enough, as flock does
    // not depend on the access mode. O_NONBLOCK keeps a FIFO at this path from stalling the open,
    // and O_CLOEXEC keeps a program started later from holding the lock on.
    int iFd = open(sLockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (iFd < 0)
        iFd = open(sLockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (iFd < 0)
        return true;
    struct stat st = {};
    if (fstat(iFd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        close(iFd);
        return true;
    }
    const int iOperation = (eMode == EMode::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const std::optional<bool> taken = TryUntilDeadline([&]() -> std::optional<bool> {
        // A signal repeats the call at once, while a held lock goes back to TryUntilDeadline for a
        // pause.
        while (flock(iFd, iOperation) != 0)
        {
            if (errno == EWOULDBLOCK)
                return false;
            if (errno != EINTR)
                return std::nullopt;  // a file system without locks
        }
        return true;
    });
    if (taken && *taken)
    {
        // From here the object owns the descriptor; on the other ways out it is closed in this
        // method.
        m_iFd = iFd;
        return true;
    }
    close(iFd);
    if (!taken)
        return true;
    sError = HeldTooLong() + " (" + sLockFile + ")";
    return false;
}

#endif
