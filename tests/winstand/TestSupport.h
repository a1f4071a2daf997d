// Helpers of the stand-in's tests: a scratch folder, the environment, child processes.
//
// The same tests are built for Windows and run under Wine against the real Win32.
// There they run from a folder on Z:, whose root is the Linux root, so the Linux-shaped
// scratch paths below name the same files through the C library and, by DosPath, through
// CreateFileA, as they do on the stand-in.
#pragma once

#include <sys/stat.h>
#include <unistd.h>
#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#if defined(_WIN32)
// The tests make no symbolic links on Windows; stat answers for lstat.
inline int lstat(const char* pszPath, struct stat* pStat)
{
    return stat(pszPath, pStat);
}
#endif

namespace winstand_test
{

// Sets an environment variable for the life of the object, then puts back what was there.
class CScopedEnv
{
public:
    CScopedEnv(const char* pszName, const std::optional<std::string>& value) : m_sName(pszName)
    {
        if (const char* pszOld = std::getenv(pszName))
            m_old = pszOld;
        Set(value);
    }
    ~CScopedEnv() { Set(m_old); }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value)
    {
#if defined(_WIN32)
        // An empty value removes the variable.
        _putenv_s(m_sName.c_str(), value ? value->c_str() : "");
#else
        if (value)
            setenv(m_sName.c_str(), value->c_str(), 1);
        else
            unsetenv(m_sName.c_str());
#endif
    }

    std::string m_sName;
    std::optional<std::string> m_old;
};

// A fresh folder (its real path, without symbolic links), removed with everything in it.
class CScratchFolder
{
public:
    CScratchFolder()
    {
        const char* pszTmp = std::getenv("TMPDIR");
        std::string sTemplate = std::string(pszTmp != nullptr && *pszTmp != 0 ? pszTmp : "/tmp") + "/winstand.XXXXXX";
#if defined(_WIN32)
        // No mkdtemp; the path stays in its Linux shape (canonical would make it a
        // drive path, which DosPath does not take).
        std::random_device random;
        std::error_code error;
        for (int iTry = 0; iTry < 100 && m_path.empty(); ++iTry)
        {
            const std::string sCandidate = sTemplate.substr(0, sTemplate.size() - 6) + std::to_string(random());
            if (std::filesystem::create_directory(sCandidate, error))
                m_path = sCandidate;
        }
        if (m_path.empty())
            ADD_FAILURE() << "cannot make a scratch folder";
#else
        if (mkdtemp(sTemplate.data()) == nullptr)
            ADD_FAILURE() << "cannot make a scratch folder";
        m_path = std::filesystem::canonical(sTemplate);
#endif
    }
    ~CScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& Path() const
    {
        return m_path;
    }
    std::string operator/(const std::string& sName) const
    {
        return (m_path / sName).string();
    }

private:
    std::filesystem::path m_path;
};

// The Windows form of a Linux path: Z:\ and backslashes.
inline std::string DosPath(const std::string& sUnixPath)
{
    std::string sDos = "Z:" + sUnixPath;
    for (char& c : sDos)
    {
        if (c == '/')
            c = '\\';
    }
    return sDos;
}

inline std::string ReadAll(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteAll(const std::string& sPath, const std::string& sText)
{
    std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
    out << sText;
}

#if !defined(_WIN32)
// fn running in a forked child, the tests' one way to fork: the child ends
// with fn's result; Wait gives its exit code (-1 when it could not start or
// did not exit normally). A child still running at the end is killed.
class CChildProcess
{
public:
    explicit CChildProcess(const std::function<int()>& fn) : m_pid(fork())
    {
        if (m_pid == 0)
            _exit(fn());
    }
    ~CChildProcess()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            Wait();
        }
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    int Wait()
    {
        if (m_pid <= 0)
            return -1;
        int iStatus = 0;
        const pid_t pid = waitpid(m_pid, &iStatus, 0);
        m_pid = -1;
        return pid > 0 && WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    }

private:
    pid_t m_pid;
};

// Runs fn in a forked child and gives its exit code (-1 when it did not exit normally).
inline int RunInChild(const std::function<int()>& fn)
{
    return CChildProcess(fn).Wait();
}
#endif

}  // namespace winstand_test
