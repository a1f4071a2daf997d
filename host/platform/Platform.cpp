// What both platforms share of the operating system seam: paths in UTF-8.
#include "platform/Platform.h"

#include <system_error>

std::filesystem::path PathFromUtf8(const std::string& s)
{
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

std::filesystem::path ResolvedPath(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

std::string InstalledFilePath(const std::string& sName)
{
    const std::string sDir = ProgramFolder();
#ifdef WX_MODULE_DIR_FROM_BIN
    // Installed: the program in bin, the module's files in a folder under lib.
    const std::string sInstalled = sDir + WX_MODULE_DIR_FROM_BIN "/" + sName;
    std::error_code ec;
    if (std::filesystem::exists(PathFromUtf8(sInstalled), ec))
        return sInstalled;
#endif
    return sDir + sName;
}
