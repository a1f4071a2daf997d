// Configuration folder of the stand-in.
#include "config.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace winstand
{

namespace
{

// Finds the user's configuration path from the environment, with the password database as a
// fallback for the home folder, and creates the missing folders of a path from the top down.
std::string HomeFolder()
{
    const char* pszHome = std::getenv("HOME");
    if (pszHome != nullptr && *pszHome != 0)
        return pszHome;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* pEntry = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &pEntry) == 0 && pEntry != nullptr &&
        pEntry->pw_dir != nullptr)
        return pEntry->pw_dir;
    return "/";
}

}  // namespace

std::string ConfigFolder()
{
    const char* pszXdg = std::getenv("XDG_CONFIG_HOME");
    std::string sBase = pszXdg != nullptr && pszXdg[0] == '/' ? std::string(pszXdg) : HomeFolder() + "/.config";
    // Trailing slashes are dropped, so "/home/a//" gives "/home/a/wexa".
    while (sBase.size() > 1 && sBase.back() == '/')
        sBase.pop_back();
    return sBase + "/wexa";
}

bool MakeFolders(const std::string& sPath)
{
    struct stat st = {};
    if (stat(sPath.c_str(), &st) == 0)
    {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    // The parents come first, because mkdir makes only the last component of a path.
    const size_t uSlash = sPath.find_last_of('/');
    if (uSlash != std::string::npos && uSlash > 0 && !MakeFolders(sPath.substr(0, uSlash)))
        return false;
    // EEXIST counts as success: another process may have made the folder since the stat above.
    return mkdir(sPath.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace winstand
