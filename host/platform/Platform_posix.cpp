// The operating system seam on Linux and other POSIX systems: errno texts,
// file identities by device and inode, the terminal, the stand-in's drive Z:.
#include "platform/Platform.h"

#include <string_view>
#include <system_error>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/Text.h"

std::string ProgramFolder()
{
    char szPath[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length. A failed
    // call leaves sExe empty, and the result is then empty too.
    const ssize_t n = readlink("/proc/self/exe", szPath, sizeof szPath - 1);
    const std::string sExe = n > 0 ? std::string(szPath, static_cast<size_t>(n)) : std::string();
    const size_t slash = sExe.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "/opt/x/bin/host" gives
    // "/opt/x/bin/".
    return slash == std::string::npos ? std::string() : sExe.substr(0, slash + 1);
}

int LastSystemError()
{
    return errno;
}

void ClearSystemError()
{
    errno = 0;
}

std::string DescribeSystemError(int iError)
{
    switch (iError)
    {
    // Zero means that no error was recorded, so the text is empty rather than the system's wording
    // for success.
    case 0: return {};
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EROFS: return "the file system is read-only";
    case EACCES:
    case EPERM: return "no permission";
    case ENOENT: return "no such file or folder";
    case ENOTDIR: return "a part of the path is not a folder";
    case EISDIR: return "it is a folder";
    case EFBIG: return "the file would pass the file size limit";
    case ENAMETOOLONG: return "the name is too long";
    case EIO: return "input/output error (the disk, or the way to it, failed)";
    case EPIPE: return "the program reading the output went away";
    default: return std::generic_category().message(iError);
    }
}

namespace
{

std::string IdentityOfStat(const struct stat& st)
{
    // An inode number is unique only within its device, so both go into the text.
    return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

}  // namespace

std::string FileIdentity(const std::filesystem::path& path)
{
    struct stat st = {};
    // stat follows symbolic links, so a link and its target give the same text. Any failure, not
    // just a missing file, falls through to the path form, and the differing prefixes keep the two
    // forms from matching.
    if (::stat(path.c_str(), &st) == 0)
        return IdentityOfStat(st);
    return "path " + ResolvedPath(path).string();
}

std::string StandardOutputIdentity()
{
    struct stat st = {};
    // Uses the same form as FileIdentity, so the two texts can be compared when standard output is
    // redirected to a file.
    return fstat(STDOUT_FILENO, &st) == 0 ? IdentityOfStat(st) : std::string();
}

bool IsDeviceOrPipe(const std::filesystem::path& path)
{
    struct stat st = {};
    // A path that cannot be examined gives false, as a missing one does.
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

std::vector<std::string> ArgumentsUtf8(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

bool IsTerminal(std::FILE* pStream)
{
    return isatty(fileno(pStream)) == 1;
}

int TerminalColumns(std::FILE* pStream)
{
    winsize ws{};
    // A terminal may report a width of 0, which is treated like a failed call.
    if (ioctl(fileno(pStream), TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0)
        return 80;
    return ws.ws_col;
}

bool TargetLocationOf(const std::filesystem::path& absolute, std::basic_string<WXCHAR>& sLocation, std::string& sWhy)
{
    // Normalizing first removes "." and ".." parts, which the check for trailing dots below would
    // otherwise refuse.
    const std::string sPath = Utf8FromPath(absolute.lexically_normal());
    if (sPath.size() < 2 || sPath[0] != '/')
    {
        sWhy = "is not an absolute path";
        return false;
    }
    // A backslash would become a folder separator on the way through drive Z:.
    if (sPath.find('\\') != std::string::npos)
    {
        sWhy = "contains a backslash, which a Windows path cannot hold";
        return false;
    }
    // Windows names cannot hold these characters, and it drops dots and
    // blanks at the end of a name: such a path would name another file.
    for (const unsigned char c : sPath)
    {
        // The unsigned type matters: as negative chars, UTF-8 bytes above 0x7F would count as
        // control characters.
        if (c < 0x20 || std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
        {
            sWhy = "contains a character that a Windows file name cannot hold";
            return false;
        }
    }
    // Each round checks the last character before the next slash or the end. For "/music/a." iLast
    // is 5 ('c'), then 8 ('.'), so the path is refused.
    for (size_t iEnd = sPath.find('/', 1);; iEnd = sPath.find('/', iEnd + 1))
    {
        const size_t iLast = (iEnd == std::string::npos ? sPath.size() : iEnd) - 1;
        if (sPath[iLast] == '.' || sPath[iLast] == ' ')
        {
            sWhy = "has a name that ends in a dot or a blank, which Windows drops";
            return false;
        }
        if (iEnd == std::string::npos)
            break;
    }
    // The drive prefix comes after the checks, since its own colon would fail them.
    std::string sDrivePath = "Z:" + sPath;
    for (char& c : sDrivePath)
        if (c == '/')
            c = '\\';
    sLocation = WideFromUtf8(sDrivePath);
    return true;
}
