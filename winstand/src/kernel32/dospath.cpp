// Mapping of Windows paths to Linux paths: drives, shares, separators, "." and "..",
// trailing dots and blanks, and the characters that Windows forbids in names.
#include "dospath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include <winstand/dospath.h>

#include "../config.h"
#include "textconv.h"

namespace winstand
{

namespace
{

// Turns a Windows path into an absolute Linux path by text alone, apart from looking up drives and
// shares in the dosdevices folder and asking for the current folder. DosPathToUnix converts the
// text to UTF-8, picks a root from the form of the path, then applies the remaining names one by
// one to a list of components and joins the two. The exported WinstandDosPathToUnix wraps it with
// the buffer and last-error rules of the Windows API. Whether the resulting file exists is not
// checked.
bool IsForbiddenInName(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 1 && u <= 31) || std::strchr("<>:\"|?*", c) != nullptr;
}

bool IsValidName(std::string_view name)
{
    for (const char c : name)
    {
        if (IsForbiddenInName(c))
            return false;
    }
    return true;
}

// Works on ASCII alone and ignores the C locale, so the bytes of multibyte UTF-8 characters are
// left as they are.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// Uses lstat, so a symbolic link counts as existing even when its target does not.
bool Exists(const std::string& sPath)
{
    struct stat st = {};
    return lstat(sPath.c_str(), &st) == 0;
}

struct DirCloser
{
    void operator()(DIR* pDir) const { closedir(pDir); }
};

// The entry of a folder whose name equals sName ignoring case; an exact match wins.
bool FindEntryIgnoringCase(const std::string& sFolder, std::string_view sName, std::string& sFound)
{
    // Trying the exact name first saves reading the folder and makes the exact match win. Among
    // several names that differ only in case, the scan below takes whichever readdir returns
    // first.
    if (Exists(sFolder + "/" + std::string(sName)))
    {
        sFound = sName;
        return true;
    }
    const std::unique_ptr<DIR, DirCloser> pDir(opendir(sFolder.c_str()));
    if (!pDir)
        return false;
    while (const dirent* pEntry = readdir(pDir.get()))
    {
        if (EqualsIgnoringAsciiCase(pEntry->d_name, sName))
        {
            sFound = pEntry->d_name;
            return true;
        }
    }
    return false;
}

bool CurrentFolder(std::string& sFolder)
{
    std::vector<char> buffer(4096);
    for (;;)
    {
        if (getcwd(buffer.data(), buffer.size()) != nullptr)
        {
            sFolder = buffer.data();
            return true;
        }
        // ERANGE means that the buffer is too small, so it doubles from 4096 bytes; any other
        // error ends the search at once. The last size tried is 2 MiB.
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

// Adds to the list without clearing it. Empty parts are dropped, so "/home//u" adds "home" and
// "u", and "/" adds nothing.
void AppendUnixComponents(std::string_view unixPath, std::vector<std::string>& components)
{
    size_t uStart = 0;
    while (uStart <= unixPath.size())
    {
        const size_t uEnd = std::min(unixPath.find('/', uStart), unixPath.size());
        if (uEnd > uStart)
            components.emplace_back(unixPath.substr(uStart, uEnd - uStart));
        uStart = uEnd + 1;
    }
}

// Trims a name as Windows does: one trailing dot from every component, all trailing
// dots and blanks from the last one. "." and ".." are left to the caller.
std::string_view TrimName(std::string_view name, bool bLast)
{
    if (bLast)
    {
        // "a. ." as the last name becomes "a", and "..." becomes empty, which the caller skips.
        while (!name.empty() && (name.back() == '.' || name.back() == ' '))
            name.remove_suffix(1);
    }
    else if (name.size() >= 2 && name.back() == '.' && name[name.size() - 2] != '.')
    {
        name.remove_suffix(1);
    }
    return name;
}

}  // namespace

DWORD DosPathToUnix(UINT uCodePage, const char* pszDosPath, SUnixPath& path)
{
    // Cleared first, so that a failed call leaves no old path behind.
    path = SUnixPath();
    if (pszDosPath == nullptr || *pszDosPath == 0)
        return ERROR_PATH_NOT_FOUND;
    std::string sText;
    // Converted before any splitting, because in code pages such as 932 the second byte of a
    // character can be 0x5C, the backslash. In UTF-8 that byte is never part of another character.
    if (!CodePageToUtf8(uCodePage, pszDosPath, sText))
        return ERROR_INVALID_NAME;
    for (char& c : sText)
    {
        if (c == '/')
            c = '\\';
    }

    // "\\?\" only keeps Windows from normalising; here every path is normalised alike.
    std::string_view text(sText);
    // Slashes are backslashes by now, so "//./" is caught here too.
    if (text.substr(0, 4) == "\\\\.\\")
        return ERROR_PATH_NOT_FOUND;  // devices are not provided
    // Declared outside the block because text, and later rest, point into it.
    // "\\?\UNC\srv\share\a" is rebuilt as "\\srv\share\a" and then takes the ordinary share
    // branch.
    std::string sUnc;
    if (text.substr(0, 4) == "\\\\?\\")
    {
        text.remove_prefix(4);
        if (EqualsIgnoringAsciiCase(text.substr(0, 4), "UNC\\"))
        {
            sUnc = "\\\\" + std::string(text.substr(4));
            text = sUnc;
        }
    }

    std::string sRoot;                    // Linux folder that ".." never leaves
    std::vector<std::string> components;  // below sRoot
    std::string_view rest;                // Windows components still to take
    if (text.substr(0, 2) == "\\\\")
    {
        text.remove_prefix(2);
        // For "\\srv\share\dir" the server is "srv", the share "share" and the rest "\dir". The
        // min calls turn "not found" into the end of the text, since substr throws when it starts
        // beyond the end: "\\srv" thus gets an empty share and is refused.
        const size_t uServerEnd = std::min(text.find('\\'), text.size());
        const std::string_view server = text.substr(0, uServerEnd);
        const std::string_view afterServer = text.substr(std::min(uServerEnd + 1, text.size()));
        const size_t uShareEnd = std::min(afterServer.find('\\'), afterServer.size());
        const std::string_view share = afterServer.substr(0, uShareEnd);
        if (server.empty() || share.empty())
            return ERROR_BAD_PATHNAME;
        if (!IsValidName(server) || !IsValidName(share))
            return ERROR_INVALID_NAME;
        const std::string sUncFolder = ConfigFolder() + "/dosdevices/unc";
        std::string sServer;
        std::string sShare;
        // Server and share must exist as nested entries, and the spelling found on disk goes into
        // the root, since Linux tells case apart.
        if (!FindEntryIgnoringCase(sUncFolder, server, sServer) ||
            !FindEntryIgnoringCase(sUncFolder + "/" + sServer, share, sShare))
            return ERROR_BAD_NETPATH;
        sRoot = sUncFolder + "/" + sServer + "/" + sShare;
        rest = afterServer.substr(std::min(uShareEnd, afterServer.size()));
    }
    else if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0])))
    {
        const char cDrive = AsciiLower(text[0]);
        rest = text.substr(2);
        // Matters for Z: alone. "z:foo" starts at the process's current folder, whereas on another
        // drive "c:foo" and "c:\foo" both start at the drive's root.
        const bool bFromRoot = !rest.empty() && rest.front() == '\\';
        if (cDrive == 'z')
        {
            sRoot = "/";
            if (!bFromRoot)
            {
                // The current drive is Z:, whose current folder is the process's.
                std::string sCurrent;
                if (!CurrentFolder(sCurrent))
                    return ERROR_PATH_NOT_FOUND;
                AppendUnixComponents(sCurrent, components);
            }
        }
        else
        {
            const std::string sDevices = ConfigFolder() + "/dosdevices";
            std::string sLink;
            if (!FindEntryIgnoringCase(sDevices, std::string(1, cDrive) + ":", sLink))
                return ERROR_PATH_NOT_FOUND;
            // The entry itself becomes the root and is not resolved, so what it points to is
            // followed when the path is used.
            sRoot = sDevices + "/" + sLink;
        }
    }
    else if (!text.empty() && text.front() == '\\')
    {
        sRoot = "/";
        rest = text;
    }
    else
    {
        std::string sCurrent;
        if (!CurrentFolder(sCurrent))
            return ERROR_PATH_NOT_FOUND;
        sRoot = "/";
        // The current folder goes into components, not into the root, so that ".." can climb out
        // of it: from /home/u, "..\x" gives /home/x.
        AppendUnixComponents(sCurrent, components);
        rest = text;
    }

    // The Windows components, with the index of the last name for trimming.
    std::vector<std::string_view> names;
    size_t uStart = 0;
    while (uStart <= rest.size())
    {
        const size_t uEnd = std::min(rest.find('\\', uStart), rest.size());
        if (uEnd > uStart)
            names.push_back(rest.substr(uStart, uEnd - uStart));
        uStart = uEnd + 1;
    }
    // A bare root such as "c:\" has no names and does not count as ending in a separator.
    path.bTrailingSeparator = !names.empty() && !rest.empty() && rest.back() == '\\';
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string_view name = names[i];
        if (name == ".")
            continue;
        if (name == "..")
        {
            // Goes by the text and does not look at symbolic links. At the root there is nothing
            // left to remove, so "c:\..\..\x" is the same as "c:\x".
            if (!components.empty())
                components.pop_back();
            continue;
        }
        // A name followed by a separator is not trimmed as the last one: "dir.." loses both dots,
        // but "dir..\" keeps them.
        const std::string_view trimmed = TrimName(name, i + 1 == names.size() && !path.bTrailingSeparator);
        if (trimmed.empty())
            continue;
        // Checked as the names are taken in order, so a forbidden name fails the path even if a
        // later ".." would have removed it.
        if (!IsValidName(trimmed))
            return ERROR_INVALID_NAME;
        components.emplace_back(trimmed);
    }

    path.sPath = sRoot;
    for (const std::string& sComponent : components)
    {
        // The root "/" already ends in a slash, while a drive's root needs one added. Each branch
        // above sets a root that is not empty, which back() relies on.
        if (path.sPath.back() != '/')
            path.sPath += '/';
        path.sPath += sComponent;
    }
    return ERROR_SUCCESS;
}

}  // namespace winstand

DWORD WinstandDosPathToUnix(UINT CodePage, LPCSTR lpDosPath, LPSTR lpBuffer, DWORD nBufferLength)
{
    winstand::SUnixPath path;
    const DWORD dwError = winstand::DosPathToUnix(CodePage, lpDosPath, path);
    if (dwError != ERROR_SUCCESS)
    {
        SetLastError(dwError);
        return 0;
    }
    std::string sResult = path.sPath;
    if (path.bTrailingSeparator)
        sResult += '/';
    // Keeps the size plus its terminator within a DWORD.
    if (sResult.size() >= 0xFFFFFFFFu)
    {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    // The two results count differently: for "/tmp/a" a buffer of 6 bytes returns 7, the size
    // needed with the terminator, and one of 7 bytes is filled and returns 6, the length without
    // it. A result not below nBufferLength therefore means that nothing was written.
    if (lpBuffer == nullptr || nBufferLength <= sResult.size())
        return static_cast<DWORD>(sResult.size() + 1);
    std::memcpy(lpBuffer, sResult.c_str(), sResult.size() + 1);
    return static_cast<DWORD>(sResult.size());
}
