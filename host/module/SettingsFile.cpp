#include "module/SettingsFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <winstand/registry.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>
#endif

#include "module/HostContext.h"

namespace
{

std::string SettingsKey()
{
    return std::string("HKEY_CURRENT_USER\\Software\\") + k_pszHostFirstKeyName + "\\" + k_pszHostSecondKeyName +
           "\\Ruro RE3 Zurirer";
}

#ifndef _WIN32

// The registry file as the stand-in names it: $WEXA_HKCU, else hkcu.reg in
// its configuration folder.
std::string NamedFile()
{
    std::string sFile(WinstandGetRegistryFileName(nullptr, 0), '\0');
    sFile.resize(WinstandGetRegistryFileName(sFile.data(), static_cast<DWORD>(sFile.size())));
    return sFile;
}

std::string FolderOf(const std::string& sPath)
{
    const size_t uSlash = sPath.find_last_of('/');
    if (uSlash == std::string::npos)
        return ".";
    return uSlash == 0 ? "/" : sPath.substr(0, uSlash);
}

std::string ErrorText(int iErrno)
{
    switch (iErrno)
    {
    case EACCES:
    case EPERM: return "no permission";
    case EROFS: return "the file system is read-only";
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case ENOENT: return "no such file or folder";
    case ENOTDIR: return "a part of its path is not a folder";
    case ELOOP: return "too many symbolic links";
    case EIO: return "input/output error (the disk, or the way to it, failed)";
    default: return std::generic_category().message(iErrno);
    }
}

// Why a file could not be made or written in sFolder.
std::string WriteErrorText(int iErrno, const std::string& sFolder)
{
    if (iErrno == EACCES || iErrno == EPERM)
        return "no permission to write in its folder " + sFolder;
    return ErrorText(iErrno);
}

// Tries in sFolder what a replacement of the registry file does there: make a
// file and write cbData bytes to disk. The file has no name (O_TMPFILE), so
// nothing is left behind, whatever happens. Empty when that works.
std::string TryWriting(const std::string& sFolder, size_t cbData)
{
    const int iFd = open(sFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (iFd < 0)
    {
        const int iError = errno;
        // A file system without nameless files: its permissions are all that can be told.
        if (iError == EOPNOTSUPP || iError == EISDIR || iError == EINVAL)
            return access(sFolder.c_str(), W_OK) == 0 ? std::string() : WriteErrorText(errno, sFolder);
        return WriteErrorText(iError, sFolder);
    }
    const std::vector<char> aZeros(cbData, '\0');
    size_t cbDone = 0;
    int iError = 0;
    while (cbDone < aZeros.size() && iError == 0)
    {
        const ssize_t cbWritten = write(iFd, aZeros.data() + cbDone, aZeros.size() - cbDone);
        if (cbWritten > 0)
            cbDone += static_cast<size_t>(cbWritten);
        else if (cbWritten == 0)
            iError = ENOSPC;
        else if (errno != EINTR)
            iError = errno;
    }
    if (iError == 0 && fsync(iFd) != 0)
        iError = errno;
    close(iFd);
    return iError == 0 ? std::string() : WriteErrorText(iError, sFolder);
}

#endif

}  // namespace

#ifdef _WIN32

std::string SettingsPlace()
{
    return "the registry, " + SettingsKey();
}

std::string SettingsStoreName()
{
    return SettingsPlace();
}

std::string SettingsReadProblem()
{
    return {};
}

std::string SettingsWriteProblem()
{
    return {};
}

#else

std::string SettingsPlace()
{
    return SettingsKey() + " in " + NamedFile();
}

std::string SettingsStoreName()
{
    return NamedFile();
}

std::string SettingsFilePath()
{
    // Followed one by one, as the stand-in does, so that a link to a file
    // that does not exist yet names the file it will make.
    std::string sPath = NamedFile();
    for (int cLinks = 0; cLinks < 40; ++cLinks)
    {
        struct stat st = {};
        if (lstat(sPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::error_code ec;
        const std::string sTarget = std::filesystem::read_symlink(sPath, ec).string();
        if (ec || sTarget.empty())
            break;
        sPath = sTarget.front() == '/' ? sTarget : FolderOf(sPath) + "/" + sTarget;
    }
    return sPath;
}

std::string SettingsReadProblem()
{
    const std::string sPath = SettingsFilePath();
    struct stat st = {};
    if (stat(sPath.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : ErrorText(errno);
    if (S_ISDIR(st.st_mode))
        return "it is a folder";
    if (!S_ISREG(st.st_mode))
        return "it is not a regular file";
    const int iFd = open(sPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (iFd < 0)
        return errno == EACCES || errno == EPERM ? "no permission to read it" : ErrorText(errno);
    close(iFd);
    return {};
}

std::string SettingsWriteProblem()
{
    // The stand-in reads the file before every change.
    if (std::string sWhy = SettingsReadProblem(); !sWhy.empty())
        return sWhy;
    const std::string sPath = SettingsFilePath();
    const std::string sFolder = FolderOf(sPath);
    struct stat st = {};
    if (stat(sFolder.c_str(), &st) != 0)
        return errno == ENOENT ? "its folder " + sFolder + " does not exist" : sFolder + ": " + ErrorText(errno);
    if (!S_ISDIR(st.st_mode))
        return sFolder + " is not a folder";
    // The new file is as long as the old one, and a little more.
    const size_t cbFile = stat(sPath.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    return TryWriting(sFolder, std::max<size_t>(cbFile, 4096) + 4096);
}

#endif
