/*
 * Starts other programs for the tests and collects what they print, their exit status and their
 * peak memory. One path spawns a child whose output goes to files in a temporary folder; the
 * folder is read back after the child ends and removed by the destructor. The other gives the
 * child a pseudo-terminal and answers its prompts as they appear. Both build the environment and
 * the argument array with the same helpers and finish in the same wait, which turns the raw status
 * into one number.
 */
#include "Programs.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace wxtest
{

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace
{

// The environment with the given variables set (replacing any of their names;
// of a name given twice, the later value).
std::vector<std::string> EnvironmentWith(const TEnvironment& env)
{
    std::vector<std::string> aEnv;
    for (char** pp = environ; *pp != nullptr; ++pp)
    {
        const std::string sVar = *pp;
        const std::string sName = sVar.substr(0, sVar.find('='));
        bool bReplaced = false;
        for (const auto& [sKey, sValue] : env)
            bReplaced = bReplaced || sKey == sName;
        if (!bReplaced)
            aEnv.push_back(sVar);
    }
    // A name given twice takes its last value.
    for (size_t i = 0; i < env.size(); ++i)
    {
        // Only the last entry of a name passes: A=1, B=2, A=3 yields B=2 and then A=3.
        bool bGivenAgain = false;
        for (size_t j = i + 1; j < env.size(); ++j)
            bGivenAgain = bGivenAgain || env[j].first == env[i].first;
        if (!bGivenAgain)
            aEnv.push_back(env[i].first + "=" + env[i].second);
    }
    return aEnv;
}

// The pointers borrow the strings' own buffers, so the vector passed in must outlive the result
// unchanged. The closing null marks the end of the array for the exec and spawn calls.
std::vector<char*> Pointers(const std::vector<std::string>& aTexts)
{
    std::vector<char*> ap;
    for (const std::string& s : aTexts)
        ap.push_back(const_cast<char*>(s.c_str()));
    ap.push_back(nullptr);
    return ap;
}

// An exit code of 3 stays 3, while death by SIGKILL (9) gives 137.
int ExitOfStatus(int iStatus)
{
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128 + WTERMSIG(iStatus);
}

// The exit status; with pnPeakKb, the program's peak resident memory too.
int WaitFor(int pid, long* pnPeakKb = nullptr)
{
    int iStatus = 0;
    rusage usage{};
    while (wait4(pid, &iStatus, 0, &usage) < 0 && errno == EINTR)
    {
    }
    if (pnPeakKb != nullptr)
        *pnPeakKb = usage.ru_maxrss;
    return ExitOfStatus(iStatus);
}

}  // namespace

SRun RunProgram(const std::vector<std::string>& argv, const TEnvironment& env)
{
    CRunningProgram program;
    SRun run;
    if (!program.Start(argv, env, run.sErr))
        return run;
    // Wait reads the output files into the result before the destructor of program deletes their
    // folder.
    return program.Wait();
}

CRunningProgram::~CRunningProgram()
{
    // The check matters because kill with -1 would signal every process this one may signal.
    // Waiting after the kill leaves no zombie behind.
    if (m_pid > 0)
    {
        kill(m_pid, SIGKILL);
        WaitFor(m_pid);
    }
    std::error_code ec;
    if (!m_dir.empty())
        fs::remove_all(m_dir, ec);
}

bool CRunningProgram::Start(const std::vector<std::string>& argv, const TEnvironment& env, std::string& sError)
{
    char szDir[] = "/tmp/di3vud_e2e_run.XXXXXX";
    if (mkdtemp(szDir) == nullptr)
    {
        sError = "cannot make a folder for the output";
        return false;
    }
    // Stored before the spawn, so that the destructor removes the folder even when the program
    // cannot be started.
    m_dir = szDir;
    const std::string sOut = (m_dir / "out").string();
    const std::string sErr = (m_dir / "err").string();
    const std::vector<std::string> aEnv = EnvironmentWith(env);
    std::vector<char*> apArgs = Pointers(argv);
    std::vector<char*> apEnv = Pointers(aEnv);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, sOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, sErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // The spawn call returns its error number directly instead of setting errno.
    const int iSpawn = posix_spawnp(&pid, apArgs[0], &actions, nullptr, apArgs.data(), apEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (iSpawn != 0)
    {
        sError = std::string("cannot start ") + argv[0] + ": " + std::strerror(iSpawn);
        return false;
    }
    m_pid = pid;
    return true;
}

void CRunningProgram::Signal(int iSignal) const
{
    if (m_pid > 0)
        kill(m_pid, iSignal);
}

SRun CRunningProgram::Wait()
{
    SRun run;
    if (m_pid <= 0)
        return run;
    run.iExit = WaitFor(m_pid, &run.nPeakKb);
    // Once waited for, the number may be given to another process, so Signal and the destructor
    // must no longer use it. A second Wait returns a default result.
    m_pid = -1;
    run.sOut = ReadText(m_dir / "out");
    run.sErr = ReadText(m_dir / "err");
    return run;
}

SRun RunOnTerminal(const std::vector<std::string>& argv, const TEnvironment& env, const std::string& sPrompt,
                   const std::vector<std::string>& aAnswers)
{
    SRun run;
    // Everything that allocates is prepared before the fork, leaving the child only the exec.
    const std::vector<std::string> aEnv = EnvironmentWith(env);
    std::vector<char*> apArgs = Pointers(argv);
    std::vector<char*> apEnv = Pointers(aEnv);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    int iTerminal = -1;
    const pid_t pid = forkpty(&iTerminal, nullptr, nullptr, &size);
    if (pid < 0)
    {
        run.sErr = "forkpty failed";
        return run;
    }
    if (pid == 0)
    {
        execvpe(apArgs[0], apArgs.data(), apEnv.data());
        // Reached only when the exec fails. _exit skips the exit handlers and buffered output
        // copied from the parent.
        _exit(127);
    }
    size_t iAnswer = 0;
    size_t iSeen = 0;  // where the search for the next prompt starts
    bool bInputClosed = false;
    for (;;)
    {
        pollfd poll{iTerminal, POLLIN, 0};
        if (::poll(&poll, 1, 60000) <= 0)
            break;  // no sign of life for a minute
        char buffer[4096];
        const ssize_t n = read(iTerminal, buffer, sizeof buffer);
        // On Linux the read fails with EIO once the child's side is closed, so a negative result
        // is a normal end too.
        if (n <= 0)
            break;  // the program ended and the terminal closed
        run.sOut.append(buffer, static_cast<size_t>(n));
        // Searching the collected text, not just the new bytes, finds a prompt split across two
        // reads.
        const size_t iPrompt = sPrompt.empty() ? std::string::npos : run.sOut.find(sPrompt, iSeen);
        if (iPrompt == std::string::npos || bInputClosed)
            continue;
        iSeen = iPrompt + sPrompt.size();
        if (iAnswer < aAnswers.size())
        {
            const std::string& sAnswer = aAnswers[iAnswer++];
            [[maybe_unused]] const ssize_t nWritten = write(iTerminal, sAnswer.data(), sAnswer.size());
        }
        else
        {
            // The terminal's end-of-file character at the start of a line.
            const char cEof = 4;
            [[maybe_unused]] const ssize_t nWritten = write(iTerminal, &cEof, 1);
            bInputClosed = true;
        }
    }
    // Closing comes before the wait: it hangs up the terminal, which sends SIGHUP to a program
    // that is still running.
    close(iTerminal);
    run.iExit = WaitFor(pid, &run.nPeakKb);
    return run;
}

std::optional<std::string> FindProgram(const std::string& sName)
{
    const char* pszPath = std::getenv("PATH");
    std::istringstream path(pszPath != nullptr ? pszPath : "/usr/bin:/bin");
    for (std::string sDir; std::getline(path, sDir, ':');)
    {
        const fs::path candidate = fs::path(sDir.empty() ? "." : sDir) / sName;
        // Directories usually pass the X_OK test as well, hence the second check.
        if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate))
            return candidate.string();
    }
    return std::nullopt;
}

}  // namespace wxtest
