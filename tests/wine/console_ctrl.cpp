// Presses Ctrl-C on a program's console the way a user does: runs the
// program on a console of its own and, once a file whose name ends in SUFFIX
// has grown past 4 kB in FOLDER (the program is busy writing it), sends the
// console's Ctrl-C event to every process on that console. (Wine makes no
// Ctrl-Break events, so this presses Ctrl-C only.)
//
//   wx_console_ctrl.exe FOLDER SUFFIX PROGRAM [ARGS...]
//
// Standard input, output and error are handed on to the program. Exits with
// the program's exit code; 200 when no such file appeared before the program
// ended (or within a minute), 201 when the program could not be started.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// One argument in the quoting that CommandLineToArgvW undoes.
std::wstring Quoted(const std::wstring& s)
{
    std::wstring sQuoted = L"\"";
    size_t nBackslashes = 0;
    for (const wchar_t c : s)
    {
        if (c == L'\\')
        {
            ++nBackslashes;
            continue;
        }
        sQuoted.append(c == L'"' ? nBackslashes * 2 + 1 : nBackslashes, L'\\');
        nBackslashes = 0;
        sQuoted += c;
    }
    sQuoted.append(nBackslashes * 2, L'\\');
    return sQuoted + L"\"";
}

// A file of the folder whose name ends in the suffix, and that holds more than 4 kB.
bool BusyFileIn(const std::wstring& sFolder, const std::wstring& sSuffix)
{
    WIN32_FIND_DATAW data{};
    const HANDLE hFind = FindFirstFileW((sFolder + L"\\*" + sSuffix).c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    bool bBusy = false;
    do
        bBusy = bBusy || data.nFileSizeHigh > 0 || data.nFileSizeLow > 4096;
    while (!bBusy && FindNextFileW(hFind, &data));
    FindClose(hFind);
    return bBusy;
}

}  // namespace

int main()
{
    int nArgs = 0;
    LPWSTR* ppArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);
    if (ppArgs == nullptr || nArgs < 4)
    {
        std::fputs("usage: wx_console_ctrl.exe FOLDER SUFFIX PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    const std::wstring sFolder = ppArgs[1];
    const std::wstring sSuffix = ppArgs[2];
    std::wstring sCommandLine;
    for (int i = 3; i < nArgs; ++i)
        sCommandLine += (sCommandLine.empty() ? L"" : L" ") + Quoted(ppArgs[i]);
    LocalFree(ppArgs);

    // The standard handles go to the program; a console of its own receives
    // the control event (the one this program was started with may be none
    // that can).
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    const DWORD adwStd[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE ahStd[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        ahStd[i] = GetStdHandle(adwStd[i]);
        SetHandleInformation(ahStd[i], HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    startup.hStdInput = ahStd[0];
    startup.hStdOutput = ahStd[1];
    startup.hStdError = ahStd[2];
    FreeConsole();
    if (!AllocConsole())
    {
        std::fprintf(stderr, "wx_console_ctrl: no console (error %lu)\n", GetLastError());
        return 201;
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, sCommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    {
        std::fprintf(stderr, "wx_console_ctrl: cannot start the program (error %lu)\n", GetLastError());
        return 201;
    }
    CloseHandle(process.hThread);
    // Set only now: the program would inherit it and ignore Ctrl-C too.
    SetConsoleCtrlHandler(nullptr, TRUE);

    bool bSent = false;
    for (int i = 0; i < 6000 && !bSent; ++i)
    {
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0)
            break;
        if (BusyFileIn(sFolder, sSuffix))
            bSent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != FALSE;
    }
    WaitForSingleObject(process.hProcess, 120000);
    DWORD dwExit = 0;
    GetExitCodeProcess(process.hProcess, &dwExit);
    CloseHandle(process.hProcess);
    if (!bSent)
    {
        std::fprintf(stderr, "wx_console_ctrl: no busy file appeared; the program ended with %lu\n", dwExit);
        return 200;
    }
    return static_cast<int>(dwExit);
}
