// The parsed registry file, kept while the file is unchanged, and its changes.
#include "regstore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <winstand/registry.h>

#include "../config.h"
#include "regfile.h"

namespace winstand::reg
{

namespace
{

// The document of the registry file as this process last read or wrote it. A read costs
// a look at the file's state (lstat) and no parsing while that state is the one the
// document is of; a change costs the look under the file's lock and one replacement.
//
// The file the document is of stays open, so that its inode number cannot be given to
// another file while it is kept: the same device and inode then mean the same file, and
// size, modification and status change times tell a change made to it in place. Such a
// change within the clock tick in which the file was read could keep all of them, so a
// document read from a file that recent is read again at the next look. Files this process
// wrote itself are exempt: other writers replace the file, they do not change it in place.
class CRegistryCache
{
public:
    DWORD Read(const std::function<DWORD(const CRegDocument&)>& look)
    {
        const std::lock_guard<std::mutex> lock(m_cacheMutex);
        SRegFile file;
        DWORD dwError = LocateRegistryFile(RegistryFilePath(), file);
        if (dwError == ERROR_SUCCESS)
            dwError = Refresh(file);
        return dwError == ERROR_SUCCESS ? look(m_document) : dwError;
    }

    DWORD Change(const std::function<DWORD(CRegDocument&, bool&)>& change)
    {
        const char* pszFile = std::getenv("WEXA_HKCU");
        if ((pszFile == nullptr || *pszFile == 0) && !MakeFolders(ConfigFolder()))
            return WriteError(errno);

        // One change of this process at a time; the others wait here, not polling the lock.
        const std::lock_guard<std::mutex> changeLock(m_changeMutex);
        SRegFile file;
        DWORD dwError = LocateRegistryFile(RegistryFilePath(), file);
        if (dwError == ERROR_SUCCESS)
            dwError = CheckRegularFile(file);  // before a lock file is made beside a FIFO
        if (dwError != ERROR_SUCCESS)
            return dwError;
        CFd lock;
        bool bBusy = m_sBusyLock == file.sPath;
        dwError = LockRegistryFile(file, lock, bBusy);
        m_sBusyLock = bBusy ? file.sPath : std::string();
        if (dwError != ERROR_SUCCESS)
            return dwError;

        // Under the lock the file's state is final until the lock is given back.
        const std::lock_guard<std::mutex> cacheLock(m_cacheMutex);
        dwError = RestatRegistryFile(file);
        if (dwError == ERROR_SUCCESS)
            dwError = Refresh(file);
        if (dwError != ERROR_SUCCESS)
            return dwError;
        bool bChanged = false;
        dwError = change(m_document, bChanged);
        if (!bChanged)
            return dwError;
        if (dwError != ERROR_SUCCESS)
        {
            Forget();  // a change half made is not what the file says
            return dwError;
        }
        CFd written;
        SFileStamp stamp;
        dwError = ReplaceRegistryFile(file, m_document.Format(), written, stamp);
        if (dwError != ERROR_SUCCESS)
        {
            Forget();
            return dwError;
        }
        m_file = std::move(written);
        m_stamp = stamp;
        m_bRecent = false;
        return ERROR_SUCCESS;
    }

private:
    // Brings the document up to the file as it is now. m_cacheMutex is held.
    DWORD Refresh(const SRegFile& file)
    {
        const DWORD dwError = CheckRegularFile(file);
        if (dwError != ERROR_SUCCESS)
        {
            Forget();
            return dwError;
        }
        const SFileStamp now = file.bExists ? SFileStamp::Of(file.st) : SFileStamp{};
        if (m_bValid && !m_bRecent && m_sPath == file.sPath && m_stamp == now)
            return ERROR_SUCCESS;

        std::string sText;
        CFd fd;
        SFileStamp stamp;
        if (file.bExists)
        {
            const DWORD dwReadError = ReadRegistryFile(file, fd, stamp, sText);
            if (dwReadError != ERROR_SUCCESS)
            {
                Forget();
                return dwReadError;
            }
        }
        m_document = CRegDocument::Parse(sText);
        m_file = std::move(fd);
        m_stamp = stamp;
        m_bRecent = stamp.bExists && StampIsRecent(stamp);
        m_sPath = file.sPath;
        m_bValid = true;
        return ERROR_SUCCESS;
    }

    void Forget()
    {
        m_bValid = false;
        m_document = CRegDocument();
        m_file.Reset();
    }

    std::mutex m_changeMutex;
    std::string m_sBusyLock;  // the file whose lock a wait ran out on, under m_changeMutex

    std::mutex m_cacheMutex;  // everything below
    bool m_bValid = false;
    bool m_bRecent = false;  // read from a file changed in the current clock tick
    std::string m_sPath;     // the file at the end of the links
    SFileStamp m_stamp;
    CFd m_file;
    CRegDocument m_document;
};

// Made on first use and never destroyed, so that a thread still saving while the process
// exits does not find it gone.
CRegistryCache& Cache()
{
    static CRegistryCache* const s_pCache = new CRegistryCache();
    return *s_pCache;
}

}  // namespace

std::string RegistryFilePath()
{
    const char* pszFile = std::getenv("WEXA_HKCU");
    if (pszFile != nullptr && *pszFile != 0)
        return pszFile;
    return ConfigFolder() + "/hkcu.reg";
}

DWORD ReadRegistry(const std::function<DWORD(const CRegDocument& document)>& look)
{
    return Cache().Read(look);
}

DWORD ChangeRegistry(const std::function<DWORD(CRegDocument& document, bool& bChanged)>& change)
{
    return Cache().Change(change);
}

}  // namespace winstand::reg

DWORD WinstandGetRegistryFileName(LPSTR pszBuffer, DWORD cchBuffer)
{
    const std::string sPath = winstand::reg::RegistryFilePath();
    if (pszBuffer == nullptr || cchBuffer <= sPath.size())
        return static_cast<DWORD>(sPath.size() + 1);
    std::memcpy(pszBuffer, sPath.c_str(), sPath.size() + 1);
    return static_cast<DWORD>(sPath.size());
}
