// ShellExecuteA on the stand-in: the address reaches `xdg-open` as one
// argument, unchanged, once per call, and no child process is left behind.
// A fake xdg-open first on PATH writes what it got into a named pipe, which
// the test reads: opening the pipe waits for the fake to run.
//
// Linux only: under Wine the address goes through Wine's own browser
// launcher, which finds xdg-open on the PATH that Wine was started with (not
// on the one the program sets) and does not hand the address on unchanged:
// measured with Wine 8, spaces became %20, '|' became %7C and the double
// quotes were gone. The verbs that are refused are checked on both
// (shell_test.cpp).
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestSupport.h"

namespace
{

using winstand_test::CScopedEnv;
using winstand_test::CScratchFolder;

// What the fake opener saw: its arguments and its working folder.
struct Request
{
    std::vector<std::string> args;
    std::string sFolder;
};

class ShellOpen : public testing::Test
{
protected:
    ShellOpen()
    {
        mkdir(m_sBin.c_str(), 0755);
        mkdir(m_sEmptyBin.c_str(), 0755);
        // The folder, then each argument, each ended by a NUL.
        WriteScript(m_sBin + "/xdg-open",
                    "#!/bin/sh\n"
                    "{ printf '%s\\0' \"$(pwd -P)\"; printf '%s\\0' \"$@\"; } > \"$WX_FAKE_OPENER_PIPE\"\n",
                    0755);
        EXPECT_EQ(0, mkfifo(m_sPipe.c_str(), 0600));
    }

    static void WriteScript(const std::string& sPath, const std::string& sText, mode_t mode)
    {
        winstand_test::WriteAll(sPath, sText);
        chmod(sPath.c_str(), mode);
    }

    // Waits for the fake opener to run and reads what it got.
    Request NextRequest() const
    {
        const int fd = open(m_sPipe.c_str(), O_RDONLY);
        std::string sAll;
        char ab[512];
        for (ssize_t n; fd >= 0 && (n = read(fd, ab, sizeof(ab))) != 0;)
        {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            sAll.append(ab, static_cast<size_t>(n));
        }
        if (fd >= 0)
            close(fd);
        Request request;
        for (size_t iStart = 0, iEnd; (iEnd = sAll.find('\0', iStart)) != std::string::npos; iStart = iEnd + 1)
            request.args.push_back(sAll.substr(iStart, iEnd - iStart));
        if (!request.args.empty())
        {
            request.sFolder = request.args.front();
            request.args.erase(request.args.begin());
        }
        return request;
    }

    // The process has no child left, running or a zombie.
    static void ExpectNoChild()
    {
        errno = 0;
        EXPECT_EQ(-1, waitpid(-1, nullptr, WNOHANG));
        EXPECT_EQ(ECHILD, errno);
    }

    CScratchFolder m_scratch;
    const std::string m_sBin = m_scratch / "bin";
    const std::string m_sEmptyBin = m_scratch / "empty";
    const std::string m_sPipe = m_scratch / "requests";
    CScopedEnv m_path{"PATH", m_sBin};
    CScopedEnv m_pipe{"WX_FAKE_OPENER_PIPE", m_sPipe};
};

struct OpenCase
{
    const char* pszVerb;
    const char* pszAddress;
};

const OpenCase kOpenCases[] = {
    {"open", "https://example.org/about"},
    {nullptr, "https://example.org/a b?q=\"quoted\" and 'single';rm -rf /&x=1|y"},
    {"OPEN", "http://example.org/$(touch pwned)`id`;$HOME\\n*"},
    {"", "mailto:someone@example.org?subject=Hello%20there"},
};

TEST_F(ShellOpen, GivesTheAddressToTheOpenerAsOneArgumentPerCall)
{
    for (const OpenCase& c : kOpenCases)
    {
        SCOPED_TRACE(c.pszAddress);
        const HINSTANCE hResult = ShellExecuteA(nullptr, c.pszVerb, c.pszAddress, nullptr, nullptr, SW_SHOWNORMAL);
        ASSERT_GT(reinterpret_cast<uintptr_t>(hResult), 32u);
        const Request request = NextRequest();
        ASSERT_EQ(1u, request.args.size());
        EXPECT_EQ(c.pszAddress, request.args[0]);
        ExpectNoChild();
    }
}

TEST_F(ShellOpen, StartsTheOpenerInTheFolderGiven)
{
    const std::string sFolder = m_scratch / "work";
    mkdir(sFolder.c_str(), 0755);
    const std::string sDosFolder = winstand_test::DosPath(sFolder);
    const HINSTANCE hResult = ShellExecuteA(nullptr, "open", "notes.txt", "", sDosFolder.c_str(), SW_SHOWNORMAL);
    ASSERT_GT(reinterpret_cast<uintptr_t>(hResult), 32u);
    const Request request = NextRequest();
    EXPECT_EQ(sFolder, request.sFolder);
    EXPECT_EQ(std::vector<std::string>{"notes.txt"}, request.args);
    ExpectNoChild();
}

struct RefusalCase
{
    const char* pszWhat;
    const char* pszVerb;
    const char* pszFile;
    const char* pszParameters;
    const char* pszFolder;
    bool bOpenerOnPath;
    uintptr_t uResult;
    DWORD dwError;
};

const RefusalCase kRefusalCases[] = {
    {"another verb", "print", "https://example.org/", nullptr, nullptr, true, SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
    {"parameters", "open", "https://example.org/", "--new-window", nullptr, true, SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
    {"no file", "open", nullptr, nullptr, nullptr, true, ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},
    {"an empty file", "open", "", nullptr, nullptr, true, ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},
    {"a missing folder", "open", "https://example.org/", nullptr, "Z:\\no\\such\\folder", true, SE_ERR_PNF,
     ERROR_PATH_NOT_FOUND},
    {"no opener on PATH", "open", "https://example.org/", nullptr, nullptr, false, ERROR_FILE_NOT_FOUND,
     ERROR_FILE_NOT_FOUND},
};

TEST_F(ShellOpen, RefusesWhatItCannotOpenWithWindowsResults)
{
    for (const RefusalCase& c : kRefusalCases)
    {
        SCOPED_TRACE(c.pszWhat);
        const CScopedEnv path("PATH", c.bOpenerOnPath ? m_sBin : m_sEmptyBin);
        SetLastError(0);
        const HINSTANCE hResult = ShellExecuteA(nullptr, c.pszVerb, c.pszFile, c.pszParameters, c.pszFolder, SW_SHOW);
        EXPECT_EQ(c.uResult, reinterpret_cast<uintptr_t>(hResult));
        EXPECT_EQ(c.dwError, GetLastError());
        ExpectNoChild();
    }
}

TEST_F(ShellOpen, ReportsAnOpenerThatCannotBeRun)
{
    WriteScript(m_sEmptyBin + "/xdg-open", "#!/bin/sh\nexit 0\n", 0644);
    const CScopedEnv path("PATH", m_sEmptyBin);
    const HINSTANCE hResult = ShellExecuteA(nullptr, "open", "https://example.org/", nullptr, nullptr, SW_SHOW);
    EXPECT_EQ(static_cast<uintptr_t>(SE_ERR_ACCESSDENIED), reinterpret_cast<uintptr_t>(hResult));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    ExpectNoChild();
}

}  // namespace
