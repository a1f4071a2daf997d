// Reading and atomically replacing the registry file.
#include "regstore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "../config.h"
#include "../syserror.h"

namespace winstand::reg
{

namespace
{

// Reads the registry file whole, parses it into a CRegDocument and writes changes back by
// replacing the file. LoadRegistry takes no lock: the rename in ReplaceFile lets it see a complete
// file. ChangeRegistry holds an exclusive lock on a separate file from before its read until after
// the replacement, so one change cannot overwrite another made in between. CFd closes a descriptor
// at the end of its scope, which is also what releases that lock.
class CFd
{
public:
    explicit CFd(int iFd) : m_iFd(iFd) {}
    ~CFd()
    {
        if (m_iFd >= 0)
            close(m_iFd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;

    int Get() const { return m_iFd; }
    // Closes now, reporting the error that close found (a late write error).
    bool Close()
    {
        const int iFd = m_iFd;
        // Cleared before closing, so the destructor does not close the same number again, which
        // another open may have been given by then.
        m_iFd = -1;
        return close(iFd) == 0;
    }

private:
    int m_iFd;
};

// Registry errors for a failing file operation.
DWORD ReadError(int iErrno)
{
    return iErrno == EACCES || iErrno == EPERM ? ERROR_ACCESS_DENIED : ERROR_CANTREAD;
}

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

// "/a/b.reg" gives "/a", "/b.reg" gives "/", and "b.reg" gives ".".
std::string FolderOf(const std::string& sPath)
{
    const size_t uSlash = sPath.find_last_of('/');
    if (uSlash == std::string::npos)
        return ".";
    return uSlash == 0 ? "/" : sPath.substr(0, uSlash);
}

DWORD ReadFileText(const std::string& sPath, std::string& sText, bool& bExists)
{
    sText.clear();
    bExists = false;
    int iFd;
    do
        iFd = open(sPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    while (iFd < 0 && errno == EINTR);
    // A missing file is success with empty text, and only bExists tells it from an empty file.
    if (iFd < 0)
        return errno == ENOENT ? ERROR_SUCCESS : ReadError(errno);
    const CFd fd(iFd);
    bExists = true;
    char buffer[16384];
    for (;;)
    {
        const ssize_t cbRead = read(fd.Get(), buffer, sizeof buffer);
        if (cbRead < 0)
        {
            if (errno == EINTR)
                continue;
            return ReadError(errno);
        }
        if (cbRead == 0)
            return ERROR_SUCCESS;
        sText.append(buffer, static_cast<size_t>(cbRead));
    }
}

bool WriteAllBytes(int iFd, const std::string& sText)
{
    size_t cbDone = 0;
    while (cbDone < sText.size())
    {
        // write may take fewer bytes than asked, so the loop goes on from cbDone.
        const ssize_t cbWritten = write(iFd, sText.data() + cbDone, sText.size() - cbDone);
        if (cbWritten < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (cbWritten == 0)
        {
            // A write of 0 bytes sets no errno, yet the caller builds its error code from errno.
            errno = ENOSPC;
            return false;
        }
        cbDone += static_cast<size_t>(cbWritten);
    }
    return true;
}

// Writes sText to a new file next to sPath and renames it over sPath: readers see the
// old file or the new one, never a part, and after a crash one of them is on disk.
DWORD ReplaceFile(const std::string& sPath, const std::string& sText)
{
    // The temporary file is in the same folder because rename cannot cross file systems. mkostemp
    // overwrites the six X's in place, so sTemporary then holds the real name.
    std::string sTemporary = sPath + ".XXXXXX";
    const int iFd = mkostemp(sTemporary.data(), O_CLOEXEC);
    if (iFd < 0)
        return WriteError(errno);
    CFd fd(iFd);
    struct stat st{};
    // The new file takes over the permission bits of the one it replaces; a first file is private
    // to its owner.
    const mode_t mode = stat(sPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
    // The order matters: the content is on disk and close has reported its errors before the
    // rename makes the file visible. The chain stops at the first failure, so errno is that
    // step's.
    if (fchmod(fd.Get(), mode) != 0 || !WriteAllBytes(fd.Get(), sText) || fsync(fd.Get()) != 0 || !fd.Close() ||
        rename(sTemporary.c_str(), sPath.c_str()) != 0)
    {
        // Taken before unlink, which may change errno.
        const DWORD dwError = WriteError(errno);
        unlink(sTemporary.c_str());
        return dwError;
    }
    // The rename itself lasts only once the folder is on disk.
    const CFd folder(open(FolderOf(sPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new content is already in place here, so a failure to open or flush the folder is not
    // reported.
    if (folder.Get() >= 0)
        fsync(folder.Get());
    return ERROR_SUCCESS;
}

}  // namespace

std::string RegistryFilePath()
{
    const char* pszFile = std::getenv("WEXA_HKCU");
    if (pszFile != nullptr && *pszFile != 0)
        return pszFile;
    return ConfigFolder() + "/hkcu.reg";
}

DWORD LoadRegistry(CRegDocument& document)
{
    std::string sText;
    bool bExists = false;
    const DWORD dwError = ReadFileText(RegistryFilePath(), sText, bExists);
    if (dwError != ERROR_SUCCESS)
        return dwError;
    // Assigned only after a successful read; on an error the caller's document stays as it was.
    document = CRegDocument::Parse(sText);
    return ERROR_SUCCESS;
}

DWORD ChangeRegistry(const std::function<DWORD(CRegDocument& document, bool& bChanged)>& change)
{
    const std::string sPath = RegistryFilePath();
    const char* pszFile = std::getenv("WEXA_HKCU");
    // Only the default folder is created. The folder of a WEXA_HKCU path must exist, or opening
    // the lock file fails with ERROR_PATH_NOT_FOUND.
    if ((pszFile == nullptr || *pszFile == 0) && !MakeFolders(ConfigFolder()))
        return WriteError(errno);

    // The lock lives on a file of its own, which the replacing rename leaves in place.
    int iLockFd;
    do
        iLockFd = open((sPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    while (iLockFd < 0 && errno == EINTR);
    if (iLockFd < 0)
        return WriteError(errno);
    const CFd lock(iLockFd);
    int iResult;
    // Waits until no one else holds the lock. It belongs to this open of the file, so it also
    // excludes other threads of the process, and a change callback that called ChangeRegistry
    // again would wait for itself forever.
    do
        iResult = flock(lock.Get(), LOCK_EX);
    while (iResult != 0 && errno == EINTR);
    if (iResult != 0)
        return WriteError(errno);

    // Read only once the lock is held, so the change starts from the last writer's result.
    std::string sText;
    bool bExists = false;
    DWORD dwError = ReadFileText(sPath, sText, bExists);
    if (dwError != ERROR_SUCCESS)
        return dwError;
    CRegDocument document = CRegDocument::Parse(sText);
    bool bChanged = false;
    dwError = change(document, bChanged);
    // On an error, edits that change made to the document are dropped with it, and the file stays
    // untouched.
    if (dwError != ERROR_SUCCESS || !bChanged)
        return dwError;
    return ReplaceFile(sPath, document.Format());
}

}  // namespace winstand::reg
