#include "input/StdinSpool.h"

#include <cstdio>
#include <random>
#include <system_error>
#include <vector>

#include "platform/Platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace
{

namespace fs = std::filesystem;

constexpr size_t k_cbBlock = 64 * 1024;

#ifdef _WIN32

// Closes the handle at the end of the scope.
struct SHandle
{
    HANDLE h = INVALID_HANDLE_VALUE;
    ~SHandle()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

#endif

}  // namespace

CStdinSpool::~CStdinSpool()
{
    if (!m_path.empty())
    {
        std::error_code ec;
        fs::remove(m_path, ec);
    }
}

bool CStdinSpool::Fill(std::string& sError)
{
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    std::random_device random;
    std::vector<char> aBlock(k_cbBlock);
#ifdef _WIN32
    SHandle file;
    for (int iTry = 0; iTry < 100 && file.h == INVALID_HANDLE_VALUE; ++iTry)
    {
        m_path = folder / ("di3vud-host-stdin." + std::to_string(random()) + ".part");
        file.h = CreateFileW(m_path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (file.h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file.h == INVALID_HANDLE_VALUE)
    {
        sError = "cannot keep standard input in the temporary folder '" + Utf8FromPath(folder) +
                 "': " + DescribeSystemError(static_cast<int>(GetLastError()));
        m_path.clear();
        return false;
    }
    const HANDLE hIn = GetStdHandle(STD_INPUT_HANDLE);
    for (;;)
    {
        DWORD cbRead = 0;
        if (!ReadFile(hIn, aBlock.data(), static_cast<DWORD>(aBlock.size()), &cbRead, nullptr))
        {
            const DWORD dwError = GetLastError();
            if (dwError == ERROR_BROKEN_PIPE)
                break;  // the writer is done
            sError = "cannot read standard input: " + DescribeSystemError(static_cast<int>(dwError));
            return false;
        }
        if (StopRequested())
        {
            sError = std::string("reading standard input: ") + StopReason();
            return false;
        }
        if (cbRead == 0)
            break;
        DWORD cbWritten = 0;
        if (!WriteFile(file.h, aBlock.data(), cbRead, &cbWritten, nullptr) || cbWritten != cbRead)
        {
            sError = "cannot keep standard input in '" + Utf8FromPath(m_path) +
                     "': " + DescribeSystemError(static_cast<int>(GetLastError()));
            return false;
        }
    }
    return true;
#else
    int iFd = -1;
    for (int iTry = 0; iTry < 100 && iFd < 0; ++iTry)
    {
        m_path = folder / ("di3vud-host-stdin." + std::to_string(random()) + ".part");
        m_removeOnStop = CRemoveOnStop(m_path);
        iFd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (iFd < 0 && errno != EEXIST)
            break;
    }
    if (iFd < 0)
    {
        sError = "cannot keep standard input in the temporary folder '" + Utf8FromPath(folder) +
                 "': " + DescribeSystemError(errno);
        m_path.clear();
        m_removeOnStop = CRemoveOnStop();
        return false;
    }
    bool bFilled = true;
    for (;;)
    {
        const ssize_t n = read(STDIN_FILENO, aBlock.data(), aBlock.size());
        if (n < 0 && errno == EINTR && !StopRequested())
            continue;
        if (StopRequested())
        {
            sError = std::string("reading standard input: ") + StopReason();
            bFilled = false;
            break;
        }
        if (n < 0)
        {
            sError = "cannot read standard input: " + DescribeSystemError(errno);
            bFilled = false;
            break;
        }
        if (n == 0)
            break;
        ssize_t nDone = 0;
        while (nDone < n)
        {
            const ssize_t nWritten = write(iFd, aBlock.data() + nDone, static_cast<size_t>(n - nDone));
            if (nWritten < 0 && errno == EINTR)
                continue;
            if (nWritten < 0)
                break;
            nDone += nWritten;
        }
        if (nDone < n)
        {
            sError = "cannot keep standard input in '" + Utf8FromPath(m_path) + "': " + DescribeSystemError(errno);
            bFilled = false;
            break;
        }
    }
    close(iFd);
    return bFilled;
#endif
}
