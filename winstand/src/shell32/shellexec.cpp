// ShellExecuteA: a document or an address goes to `xdg-open`, the desktop's
// opener, as its one argument, started with posix_spawnp (never through a
// shell, so no character of the address has a meaning on its way).
//
// The opener is not waited for, and it must not stay a zombie. A thread of
// ours that waits for it could outlive the stand-in, which may be unloaded
// together with the module that loaded it; so the opener is started from a
// short-lived intermediate process instead: the intermediate spawns it and
// ends at once, the caller reaps the intermediate (which blocks only for the
// spawn), and the orphaned opener is reaped by init or the nearest
// subreaper. The intermediate's exit status carries posix_spawnp's result, so
// an opener that cannot be started is still reported.
//
// The intermediate is a fork of a process that may have other threads, so it
// calls only posix_spawnp (which clones and execs without taking locks that
// another thread could hold) and _exit.
#include <errno.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <windows.h>
#include <winstand/dospath.h>

extern char** environ;

namespace
{
// The value a started program gives (greater than 32, as Windows gives).
constexpr uintptr_t kStarted = 42;
// posix_spawnp's result passes through an exit status of 8 bits.
constexpr int kOtherSpawnError = 255;

// ShellExecuteA's value, with the last error that goes with it.
HINSTANCE Answer(DWORD dwError, uintptr_t uValue)
{
    SetLastError(dwError);
    return reinterpret_cast<HINSTANCE>(uValue);
}

// Runs in the intermediate process: starts the opener and ends.
[[noreturn]] void SpawnAndExit(const char* pszFile, const char* pszDirectory)
{
    posix_spawn_file_actions_t actions;
    int rc = posix_spawn_file_actions_init(&actions);
    // The opener gets the standard streams and none of the process's other files.
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (rc == 0 && pszDirectory != nullptr)
        rc = posix_spawn_file_actions_addchdir_np(&actions, pszDirectory);
    if (rc == 0)
    {
        char szProgram[] = "xdg-open";
        char* argv[] = {szProgram, const_cast<char*>(pszFile), nullptr};
        pid_t pid = 0;
        rc = posix_spawnp(&pid, szProgram, &actions, nullptr, argv, environ);
    }
    _exit(rc >= 0 && rc < kOtherSpawnError ? rc : kOtherSpawnError);
}

// posix_spawnp's result (an errno value) as ShellExecuteA reports it.
HINSTANCE SpawnResult(int iErrno)
{
    switch (iErrno)
    {
    case 0: return Answer(ERROR_SUCCESS, kStarted);
    case ENOENT:
    case ENOTDIR: return Answer(ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND);
    case EACCES:
    case EPERM: return Answer(ERROR_ACCESS_DENIED, SE_ERR_ACCESSDENIED);
    default: return Answer(ERROR_NOT_ENOUGH_MEMORY, SE_ERR_OOM);
    }
}

// The Linux folder of a Windows path; false when it names no folder.
bool UnixDirectory(LPCSTR pszDirectory, std::string& sUnix)
{
    const DWORD cch = WinstandDosPathToUnix(CP_ACP, pszDirectory, nullptr, 0);
    if (cch == 0)
        return false;
    std::vector<char> buffer(cch);
    const DWORD cchGot = WinstandDosPathToUnix(CP_ACP, pszDirectory, buffer.data(), cch);
    if (cchGot == 0 || cchGot >= cch)
        return false;
    sUnix.assign(buffer.data(), cchGot);
    struct stat st
    {
    };
    return stat(sUnix.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

HINSTANCE WINAPI ShellExecuteA(HWND /*hwnd*/, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT /*nShowCmd*/)
{
    if (lpOperation != nullptr && *lpOperation != '\0' && strcasecmp(lpOperation, "open") != 0)
        return Answer(ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
    if (lpParameters != nullptr && *lpParameters != '\0')
        return Answer(ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
    if (lpFile == nullptr || *lpFile == '\0')
        return Answer(ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND);

    // Everything the intermediate needs is prepared here, before the fork.
    std::string sDirectory;
    const bool bDirectory = lpDirectory != nullptr && *lpDirectory != '\0';
    if (bDirectory && !UnixDirectory(lpDirectory, sDirectory))
        return Answer(ERROR_PATH_NOT_FOUND, SE_ERR_PNF);
    const char* pszDirectory = bDirectory ? sDirectory.c_str() : nullptr;

    const pid_t pid = fork();
    if (pid < 0)
        return Answer(ERROR_NOT_ENOUGH_MEMORY, SE_ERR_OOM);
    if (pid == 0)
        SpawnAndExit(lpFile, pszDirectory);
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited != pid || !WIFEXITED(status))
        return Answer(ERROR_NOT_ENOUGH_MEMORY, SE_ERR_OOM);
    return SpawnResult(WEXITSTATUS(status));
}
