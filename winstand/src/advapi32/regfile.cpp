// Finding, reading, locking and atomically replacing the registry file.
#include "regfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>

#include <winstand/registry.h>

namespace winstand::reg
{

namespace
{

std::atomic<DWORD> g_cReads{0};
std::atomic<DWORD> g_cReplacements{0};
std::atomic<DWORD> g_cSyncs{0};
std::atomic<DWORD> g_cStaleRemoved{0};
std::atomic<DWORD> g_dwLockWaitMs{5000};
std::atomic<WINSTAND_REGISTRY_REPLACE_HOOK> g_pfnReplaceHook{nullptr};

constexpr int k_cMaxLinks = 40;
// Temporary files are the file's name, a dot, mkostemps' six random letters and digits,
// and ".tmp": a form that a user's own copy ("hkcu.reg.backup") does not have.
constexpr std::string_view k_sTemporarySuffix = ".tmp";
constexpr size_t k_cchRandom = 6;
// Once a wait for the lock has run out, later calls wait this long at most.
constexpr DWORD k_dwBusyWaitMs = 100;

// Registry errors for a failing file operation.
DWORD ReadError(int iErrno)
{
    return iErrno == EACCES || iErrno == EPERM ? ERROR_ACCESS_DENIED : ERROR_CANTREAD;
}

std::string FolderOf(const std::string& sPath)
{
    const size_t uSlash = sPath.find_last_of('/');
    if (uSlash == std::string::npos)
        return ".";
    return uSlash == 0 ? "/" : sPath.substr(0, uSlash);
}

std::string NameOf(const std::string& sPath)
{
    const size_t uSlash = sPath.find_last_of('/');
    return uSlash == std::string::npos ? sPath : sPath.substr(uSlash + 1);
}

int OpenRetrying(const char* pszPath, int iFlags, mode_t mode = 0)
{
    int iFd;
    do
        iFd = open(pszPath, iFlags, mode);
    while (iFd < 0 && errno == EINTR);
    return iFd;
}

bool ReadLink(const std::string& sPath, std::string& sTarget)
{
    std::string sBuffer(256, '\0');
    for (;;)
    {
        const ssize_t cch = readlink(sPath.c_str(), sBuffer.data(), sBuffer.size());
        if (cch < 0)
            return false;
        if (static_cast<size_t>(cch) < sBuffer.size())
        {
            sTarget.assign(sBuffer.data(), static_cast<size_t>(cch));
            return true;
        }
        sBuffer.resize(sBuffer.size() * 2);
    }
}

bool ReadAll(int iFd, std::string& sText)
{
    char buffer[16384];
    for (;;)
    {
        const ssize_t cbRead = read(iFd, buffer, sizeof buffer);
        if (cbRead < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (cbRead == 0)
            return true;
        sText.append(buffer, static_cast<size_t>(cbRead));
    }
}

bool WriteAll(int iFd, const std::string& sText)
{
    size_t cbDone = 0;
    while (cbDone < sText.size())
    {
        const ssize_t cbWritten = write(iFd, sText.data() + cbDone, sText.size() - cbDone);
        if (cbWritten < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (cbWritten == 0)
        {
            errno = ENOSPC;
            return false;
        }
        cbDone += static_cast<size_t>(cbWritten);
    }
    return true;
}

bool Sync(int iFd)
{
    ++g_cSyncs;
    return fsync(iFd) == 0;
}

bool IsTemporaryName(std::string_view entry, std::string_view name)
{
    if (entry.size() != name.size() + 1 + k_cchRandom + k_sTemporarySuffix.size() ||
        entry.substr(0, name.size()) != name || entry[name.size()] != '.' ||
        entry.substr(entry.size() - k_sTemporarySuffix.size()) != k_sTemporarySuffix)
        return false;
    const std::string_view random = entry.substr(name.size() + 1, k_cchRandom);
    return std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// Every writer holds an flock on its temporary file from making it until it has renamed
// or removed it, and the kernel lets go of that lock when the writer's process ends, however
// it ends. So a temporary file that can be locked here has no writer any more: remove it.
// (Writers also hold the registry file's lock while they write, which the caller holds
// now; the lock on the temporary file keeps the rule sound even for a writer that got in
// through a lock file that someone removed and that was made anew.) The file's own pid is
// not needed, so a pid used again by another process cannot mislead the check.
void RemoveStaleTemporaries(const SRegFile& file, int iFolderFd)
{
    const int iListFd = fcntl(iFolderFd, F_DUPFD_CLOEXEC, 0);
    if (iListFd < 0)
        return;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(fdopendir(iListFd), closedir);
    if (!folder)
    {
        close(iListFd);
        return;
    }
    while (const dirent* pEntry = readdir(folder.get()))
    {
        if (!IsTemporaryName(pEntry->d_name, file.sName))
            continue;
        const CFd temporary(
            openat(iFolderFd, pEntry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat st = {};
        if (!temporary.IsOpen() || fstat(temporary.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            flock(temporary.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (unlinkat(iFolderFd, pEntry->d_name, 0) == 0)
            ++g_cStaleRemoved;
    }
}

}  // namespace

DWORD WriteError(int iErrno)
{
    switch (iErrno)
    {
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENOENT:
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    default: return ERROR_CANTWRITE;
    }
}

void CFd::Reset(int iFd)
{
    if (m_iFd >= 0)
        close(m_iFd);
    m_iFd = iFd;
}

SFileStamp SFileStamp::Of(const struct stat& st)
{
    SFileStamp stamp;
    stamp.bExists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

bool SFileStamp::operator==(const SFileStamp& other) const
{
    auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    if (bExists != other.bExists)
        return false;
    return !bExists || (device == other.device && inode == other.inode && size == other.size &&
                        same(modified, other.modified) && same(changed, other.changed));
}

DWORD LocateRegistryFile(const std::string& sNamed, SRegFile& file)
{
    // Links are followed one by one rather than with realpath, so that a link to a file
    // that does not exist yet names the file to make.
    std::string sPath = sNamed;
    for (int cLinks = 0;; ++cLinks)
    {
        struct stat st = {};
        if (lstat(sPath.c_str(), &st) != 0)
        {
            if (errno != ENOENT)
                return ReadError(errno);
            file.bExists = false;
            file.st = {};
            break;
        }
        if (!S_ISLNK(st.st_mode))
        {
            file.bExists = true;
            file.st = st;
            break;
        }
        std::string sTarget;
        if (cLinks == k_cMaxLinks || !ReadLink(sPath, sTarget) || sTarget.empty())
            return ERROR_CANT_RESOLVE_FILENAME;
        sPath = sTarget.front() == '/' ? sTarget : FolderOf(sPath) + "/" + sTarget;
    }
    file.sFolder = FolderOf(sPath);
    file.sName = NameOf(sPath);
    file.sPath = std::move(sPath);
    return ERROR_SUCCESS;
}

DWORD RestatRegistryFile(SRegFile& file)
{
    struct stat st = {};
    if (lstat(file.sPath.c_str(), &st) != 0)
    {
        if (errno != ENOENT)
            return ReadError(errno);
        file.bExists = false;
        file.st = {};
        return ERROR_SUCCESS;
    }
    file.bExists = true;
    file.st = st;
    return ERROR_SUCCESS;
}

DWORD CheckRegularFile(const SRegFile& file)
{
    return !file.bExists || S_ISREG(file.st.st_mode) ? ERROR_SUCCESS : ERROR_CANTREAD;
}

DWORD ReadRegistryFile(const SRegFile& file, CFd& fd, SFileStamp& stamp, std::string& sText)
{
    sText.clear();
    // O_NONBLOCK: should a FIFO have taken the file's place since it was looked at, the
    // open does not wait for a writer to come; fstat then refuses it.
    CFd opened(OpenRetrying(file.sPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!opened.IsOpen())
    {
        if (errno != ENOENT)
            return ReadError(errno);
        fd.Reset();
        stamp = SFileStamp{};
        return ERROR_SUCCESS;
    }
    struct stat st = {};
    if (fstat(opened.Get(), &st) != 0)
        return ReadError(errno);
    if (!S_ISREG(st.st_mode))
        return ERROR_CANTREAD;
    // The state before the bytes: a change while they are read makes the next look differ.
    const SFileStamp read = SFileStamp::Of(st);
    if (!ReadAll(opened.Get(), sText))
        return ReadError(errno);
    ++g_cReads;
    stamp = read;
    fd = std::move(opened);
    return ERROR_SUCCESS;
}

DWORD LockRegistryFile(const SRegFile& file, CFd& lock, bool& bBusy)
{
    // The lock lives on a file of its own, which the replacing rename leaves in place.
    CFd opened(
        OpenRetrying((file.sPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600));
    if (!opened.IsOpen())
        return WriteError(errno);
    struct stat st = {};
    if (fstat(opened.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return ERROR_CANTWRITE;

    // flock cannot wait with a time limit, so the lock is tried and tried again with
    // growing pauses. A holder that keeps it past the wait is stuck (a save holds it for
    // milliseconds), and the call then fails as Windows fails a registry access to a hive
    // that another process has: ERROR_SHARING_VIOLATION, "the process cannot access the
    // file because it is being used by another process" (what loading a hive file that is
    // in use gives). The caller can then go on without the registry instead of hanging.
    using std::chrono::milliseconds;
    const milliseconds wait(bBusy ? std::min(g_dwLockWaitMs.load(), k_dwBusyWaitMs) : g_dwLockWaitMs.load());
    const auto deadline = std::chrono::steady_clock::now() + wait;
    milliseconds pause(1);
    for (;;)
    {
        if (flock(opened.Get(), LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return WriteError(errno);
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
        {
            bBusy = true;
            return ERROR_SHARING_VIOLATION;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, milliseconds(50));
    }
    bBusy = false;
    lock = std::move(opened);
    return ERROR_SUCCESS;
}

DWORD ReplaceRegistryFile(const SRegFile& file, const std::string& sText, CFd& fd, SFileStamp& stamp)
{
    const CFd folder(OpenRetrying(file.sFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        RemoveStaleTemporaries(file, folder.Get());

    std::string sTemporary = file.sPath + ".XXXXXX" + std::string(k_sTemporarySuffix);
    CFd temporary(mkostemps(sTemporary.data(), static_cast<int>(k_sTemporarySuffix.size()), O_CLOEXEC));
    if (!temporary.IsOpen())
        return WriteError(errno);
    // Held until the file has its place; see RemoveStaleTemporaries. A file system without
    // flock leaves the file unlocked, and a failed writer's file is then not removed.
    flock(temporary.Get(), LOCK_EX | LOCK_NB);
    const mode_t mode = file.bExists ? (file.st.st_mode & 07777) : 0600;
    bool bDone = fchmod(temporary.Get(), mode) == 0 && WriteAll(temporary.Get(), sText) && Sync(temporary.Get());
    if (bDone)
    {
        if (const WINSTAND_REGISTRY_REPLACE_HOOK pfnHook = g_pfnReplaceHook.load())
            pfnHook(sTemporary.c_str());
        bDone = rename(sTemporary.c_str(), file.sPath.c_str()) == 0;
    }
    if (!bDone)
    {
        const DWORD dwError = WriteError(errno);
        unlink(sTemporary.c_str());
        return dwError;
    }
    ++g_cReplacements;
    // The state after the rename, which changes the status change time on most file systems.
    struct stat st = {};
    const bool bStamped = fstat(temporary.Get(), &st) == 0;
    flock(temporary.Get(), LOCK_UN);
    // The rename itself lasts only once the folder is on disk.
    if (folder.IsOpen())
        Sync(folder.Get());
    if (bStamped)
    {
        stamp = SFileStamp::Of(st);
        fd = std::move(temporary);
    }
    else
    {
        stamp = SFileStamp{};
        fd.Reset();
    }
    return ERROR_SUCCESS;
}

bool StampIsRecent(const SFileStamp& stamp)
{
    // Linux stamps files with its coarse clock, so a time equal to that clock's now may
    // be given again to a change made later in the same tick. A time of whole seconds is
    // taken to be from a file system that keeps seconds only.
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (stamp.modified.tv_nsec == 0)
        return stamp.modified.tv_sec >= now.tv_sec;
    return stamp.modified.tv_sec > now.tv_sec ||
           (stamp.modified.tv_sec == now.tv_sec && stamp.modified.tv_nsec >= now.tv_nsec);
}

}  // namespace winstand::reg

using namespace winstand::reg;

void WinstandGetRegistryCounts(WINSTAND_REGISTRY_COUNTS* pCounts)
{
    if (pCounts == nullptr)
        return;
    pCounts->cReads = g_cReads.load();
    pCounts->cReplacements = g_cReplacements.load();
    pCounts->cSyncs = g_cSyncs.load();
    pCounts->cStaleRemoved = g_cStaleRemoved.load();
}

DWORD WinstandSetRegistryLockWait(DWORD dwMilliseconds)
{
    return g_dwLockWaitMs.exchange(dwMilliseconds);
}

void WinstandSetRegistryReplaceHook(WINSTAND_REGISTRY_REPLACE_HOOK pfnHook)
{
    g_pfnReplaceHook.store(pfnHook);
}
