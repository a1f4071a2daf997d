/*
 * Hides what differs between Windows and POSIX behind one set of functions: paths and arguments as
 * UTF-8, questions about the terminal, and the location text of an output file. That location has
 * Windows form on both sides: on Windows the normalised path itself, elsewhere the path put under
 * drive Z: with its slashes turned round. A path that cannot go through this unchanged is refused
 * with a reason in sWhy.
 */
#include "Platform.h"

#include <string_view>

#include "Text.h"

#ifdef _WIN32
#include <windows.h>

#include <io.h>
#include <shellapi.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

std::filesystem::path PathFromUtf8(const std::string& s)
{
    // From a u8string the path takes the bytes as UTF-8; from a plain string Windows would read
    // them in the process's code page.
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

#ifdef _WIN32

std::vector<std::string> ArgumentsUtf8(int argc, char** argv)
{
    std::vector<std::string> args;
    int nArgs = 0;
    // On Windows argv comes in the process's code page, which can lack characters of a file name,
    // so the wide command line is split again; argv is only the fallback.
    LPWSTR* ppArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);
    if (ppArgs == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    for (int i = 0; i < nArgs; ++i)
        args.push_back(Utf8FromWide(ppArgs[i]));
    // The array and its strings are one block, so this single call frees both, after the loop has
    // copied them.
    LocalFree(ppArgs);
    return args;
}

bool IsTerminal(std::FILE* pStream)
{
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pStream)));
    DWORD dwMode = 0;
    // GetConsoleMode fails for a file or a pipe, which makes it the test for a console.
    if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &dwMode))
        return false;
    // A yes also switches on escape sequences; the flag is added to the mode just read, so the
    // console's other flags stay.
    SetConsoleMode(h, dwMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    return true;
}

int TerminalColumns(std::FILE* pStream)
{
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pStream)));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (h == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(h, &info))
        return 80;
    // Both edges belong to the window, hence the plus 1: columns 0 to 119 make 120.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool TargetLocationOf(const std::filesystem::path& absolute, std::basic_string<WXCHAR>& sLocation, std::string& sWhy)
{
    sLocation = absolute.lexically_normal().wstring();
    // The length asks for something after the root: "C:\" with its three characters is refused,
    // "C:\a" passes.
    const bool bDrive = sLocation.size() > 3 && sLocation[1] == L':' && sLocation[2] == L'\\';
    const bool bShare = sLocation.size() > 2 && sLocation[0] == L'\\' && sLocation[1] == L'\\';
    if (!bDrive && !bShare)
    {
        sWhy = "is neither a drive path nor a network share path";
        return false;
    }
    return true;
}

#else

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
    // A terminal that does not know its width reports 0 columns, which gets the same default as a
    // stream that is no terminal.
    if (ioctl(fileno(pStream), TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0)
        return 80;
    return ws.ws_col;
}

bool TargetLocationOf(const std::filesystem::path& absolute, std::basic_string<WXCHAR>& sLocation, std::string& sWhy)
{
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
        if (c < 0x20 || std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
        {
            sWhy = "contains a character that a Windows file name cannot hold";
            return false;
        }
    }
    // iEnd is the slash after a name, or npos after the last one, so iLast is the name's last
    // character: in "/a./b" the first iEnd is 3 and iLast 2, the dot. The names "." and ".." do
    // not get here, since lexically_normal has resolved them.
    for (size_t iEnd = sPath.find('/', 1); ; iEnd = sPath.find('/', iEnd + 1))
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
    std::string sDrivePath = "Z:" + sPath;
    for (char& c : sDrivePath)
        if (c == '/')
            c = '\\';
    // "/home/a.mp3" has become "Z:\home\a.mp3" here. Changing single bytes before the conversion
    // cannot split a character, as a slash byte is never part of a longer UTF-8 sequence.
    sLocation = WideFromUtf8(sDrivePath);
    return true;
}

#endif
