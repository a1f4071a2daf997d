// Helpers of the stand-in's tests: a scratch folder, the environment, child processes.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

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
        if (value)
            setenv(m_sName.c_str(), value->c_str(), 1);
        else
            unsetenv(m_sName.c_str());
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
        if (mkdtemp(sTemplate.data()) == nullptr)
            ADD_FAILURE() << "cannot make a scratch folder";
        m_path = std::filesystem::canonical(sTemplate);
    }
    ~CScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& sName) const { return (m_path / sName).string(); }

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

// Runs fn in a forked child and gives its exit code (-1 when it did not exit normally).
inline int RunInChild(const std::function<int()>& fn)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(fn());
    int iStatus = 0;
    if (pid < 0 || waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus))
        return -1;
    return WEXITSTATUS(iStatus);
}

}  // namespace winstand_test
