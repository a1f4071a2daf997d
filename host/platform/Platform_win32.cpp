// The operating system seam on Windows: the wide command line, system error
// texts, file identities by handle, the console.
#include "platform/Platform.h"

#include <string_view>
#include <system_error>

#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include "platform/Text.h"

// The trailing separator is kept, so a file name can be appended directly: "C:\app\x.exe" gives
// "C:\app\". The result is empty when the call yields no characters or the path has no separator.
std::string ProgramFolder()
{
    char szPath[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameA(nullptr, szPath, sizeof szPath);
    const std::string sExe(szPath, n);
    const size_t slash = sExe.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : sExe.substr(0, slash + 1);
}

// The value belongs to the calling thread, and later API calls may overwrite it, so it has to be
// read right after the call that failed.
int LastSystemError()
{
    return static_cast<int>(GetLastError());
}

// Many Win32 calls leave the last error untouched when they succeed; clearing it first keeps
// LastSystemError from returning an older failure.
void ClearSystemError()
{
    SetLastError(ERROR_SUCCESS);
}

// Common codes get short fixed phrases, other codes the system's own message, and codes without a
// message their number. ERROR_SUCCESS gives an empty text.
std::string DescribeSystemError(int iError)
{
    switch (static_cast<DWORD>(iError))
    {
    case ERROR_SUCCESS: return {};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "the disk is full";
    case ERROR_WRITE_PROTECT: return "the disk is write-protected";
    case ERROR_ACCESS_DENIED: return "no permission";
    case ERROR_PATH_NOT_FOUND: return "no such folder";
    case ERROR_FILE_NOT_FOUND: return "no such file";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "another program is using it";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "it exists";
    case ERROR_FILENAME_EXCED_RANGE: return "the name is too long";
    case ERROR_INVALID_NAME: return "the name is not a valid file name";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return "the program reading the output went away";
    default: break;
    }
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function allocates the text itself and stores its
    // address here, hence the cast and the LocalFree below. No insert arguments are passed, so
    // placeholders in the message must be ignored.
    LPWSTR pszText = nullptr;
    const DWORD nChars =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(iError), 0, reinterpret_cast<LPWSTR>(&pszText), 0, nullptr);
    std::string sText = nChars > 0 ? Utf8FromWide(pszText) : std::string();
    LocalFree(pszText);
    // System messages usually end in a full stop and a line break; without them the text reads
    // like the fixed phrases above.
    while (!sText.empty() &&
           (sText.back() == '\n' || sText.back() == '\r' || sText.back() == ' ' || sText.back() == '.'))
        sText.pop_back();
    return sText.empty() ? "Windows error " + std::to_string(iError) : sText;
}

namespace
{

// Volume serial number and file index name the file itself, so two spellings of a path or two hard
// links give the same text. Consoles, pipes and invalid handles give an empty one.
std::string IdentityOfHandle(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info))
        return {};
    return "file " + std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
           std::to_string(info.nFileIndexLow);
}

}  // namespace

std::string FileIdentity(const std::filesystem::path& path)
{
    // Access 0 asks for attributes only, and full sharing avoids getting in the way of programs
    // that have the file open. FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder.
    const HANDLE h = CreateFileW(path.wstring().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE)
    {
        std::string sIdentity = IdentityOfHandle(h);
        CloseHandle(h);
        if (!sIdentity.empty())
            return sIdentity;
    }
    // Reached when the file cannot be opened, as when it does not exist yet, or has no disk
    // identity. Upper case makes spellings that differ only in case equal, and the "path " prefix
    // keeps the result apart from a "file " identity.
    std::wstring sPath = ResolvedPath(path).wstring();
    CharUpperBuffW(sPath.data(), static_cast<DWORD>(sPath.size()));
    return "path " + Utf8FromWide(sPath.c_str());
}

// Same form as FileIdentity, so comparing the two tells whether output is redirected into a given
// file.
std::string StandardOutputIdentity()
{
    return IdentityOfHandle(GetStdHandle(STD_OUTPUT_HANDLE));
}

bool IsDeviceOrPipe(const std::filesystem::path& path)
{
    const HANDLE h = CreateFileW(path.wstring().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const DWORD dwType = GetFileType(h);
    CloseHandle(h);
    return dwType == FILE_TYPE_CHAR || dwType == FILE_TYPE_PIPE;
}

// The narrow argv is not necessarily UTF-8, so the wide command line is split again; argv serves
// only when that fails.
std::vector<std::string> ArgumentsUtf8(int argc, char** argv)
{
    std::vector<std::string> args;
    int nArgs = 0;
    LPWSTR* ppArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);
    if (ppArgs == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    for (int i = 0; i < nArgs; ++i)
        args.push_back(Utf8FromWide(ppArgs[i]));
    // The pointers and the strings share one block, so a single call frees both.
    LocalFree(ppArgs);
    return args;
}

// GetConsoleMode succeeds only on a console, which rules out files, pipes and NUL. As a side
// effect the console is asked to interpret escape sequences, which cursor movements like those of
// CProgressDisplay need.
bool IsTerminal(std::FILE* pStream)
{
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pStream)));
    DWORD dwMode = 0;
    if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &dwMode))
        return false;
    SetConsoleMode(h, dwMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    return true;
}

int TerminalColumns(std::FILE* pStream)
{
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pStream)));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (h == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(h, &info))
        return 80;
    // Both edges are inclusive, hence the 1: Left 0 and Right 119 are 120 columns. The visible
    // window counts, not the wider scroll buffer.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool TargetLocationOf(const std::filesystem::path& absolute, std::basic_string<WXCHAR>& sLocation, std::string& sWhy)
{
    // Normalizing also turns forward slashes into backslashes, which the two tests below rely on.
    // sLocation is overwritten even when the result is false.
    sLocation = absolute.lexically_normal().wstring();
    const bool bDrive = sLocation.size() > 3 && sLocation[1] == L':' && sLocation[2] == L'\\';
    const bool bShare = sLocation.size() > 2 && sLocation[0] == L'\\' && sLocation[1] == L'\\';
    if (!bDrive && !bShare)
    {
        sWhy = "is neither a drive path nor a network share path";
        return false;
    }
    return true;
}
