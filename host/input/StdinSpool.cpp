/*
 * Copies a stream that cannot seek into a new temporary file, block by block, so that its bytes
 * can then be read through Path(). m_path doubles as the record of ownership: it is set while the
 * file is made, cleared when making it fails, and the destructor removes whatever it names. On
 * POSIX systems Fill and FillFromPipe share MakeFile and WriteAll, while on Windows Fill does the
 * whole work itself. A fill that breaks off leaves its partial file to the destructor, so the
 * object has to outlive every use of the path.
 */
#include "input/StdinSpool.h"

#include <chrono>
#include <random>
#include <system_error>
#include <vector>

#include "platform/Platform.h"
#include "platform/SystemHandle.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace
{

namespace fs = std::filesystem;

// The most that one read asks for, 65,536 bytes. Pipes often hand out less, so a short block does
// not mean the end.
constexpr size_t k_cbBlock = 64 * 1024;

#ifndef _WIN32

// A named pipe gets this long to find a writer: enough for one started just
// before or after the host (`cat a.wav > pipe & di3vud-host encode pipe`),
// short enough that a pipe nobody writes into is reported, not waited on.
constexpr std::chrono::milliseconds k_writerWait{2000};
// How often the wait looks at the stop request and the time.
constexpr int k_iPollMilliseconds = 100;

#endif

}  // namespace

CStdinSpool::~CStdinSpool()
{
    // Empty when no file was made, or when making it failed.
    if (!m_path.empty())
    {
        // The overload with an error code does not throw, which a destructor must not do; a file
        // that is already gone is no error either.
        std::error_code ec;
        fs::remove(m_path, ec);
    }
}

bool CStdinSpool::Fill(std::string& sError)
{
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    std::vector<char> aBlock(k_cbBlock);
#ifdef _WIN32
    std::random_device random;
    SHandle file;
    // CREATE_NEW fails on a name that exists, so each try draws another random number. Any other
    // error would meet the next name as well and ends the loop at once.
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
        // Tested before the count of zero, so that a read that came back empty after a stop
        // request is reported as a stop and not taken for the end of the input.
        if (StopRequested())
        {
            sError = std::string("reading standard input: ") + StopReason();
            return false;
        }
        if (cbRead == 0)
            break;
        DWORD cbWritten = 0;
        // A write that took only part of the block counts as a failure too.
        if (!WriteFile(file.h, aBlock.data(), cbRead, &cbWritten, nullptr) || cbWritten != cbRead)
        {
            sError = "cannot keep standard input in '" + Utf8FromPath(m_path) +
                     "': " + DescribeSystemError(static_cast<int>(GetLastError()));
            return false;
        }
    }
    return true;
#else
    const int iFd = MakeFile(folder, "standard input", sError);
    if (iFd < 0)
        return false;
    // Failures inside the loop set this and break instead of returning, so that every way out
    // passes the close below.
    bool bFilled = true;
    for (;;)
    {
        const ssize_t n = read(STDIN_FILENO, aBlock.data(), aBlock.size());
        // A signal that is no stop request only repeats the read; one that is falls through to the
        // next test, which then gives the stop reason instead of an "interrupted" error.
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
        if (!WriteAll(iFd, aBlock.data(), static_cast<size_t>(n), "standard input", sError))
        {
            bFilled = false;
            break;
        }
    }
    close(iFd);
    return bFilled;
#endif
}

#ifndef _WIN32

// The caller owns the descriptor and closes it; the file itself stays with this object through
// m_path.
int CStdinSpool::MakeFile(const fs::path& folder, const std::string& sWhat, std::string& sError)
{
    std::random_device random;
    int iFd = -1;
    for (int iTry = 0; iTry < 100 && iFd < 0; ++iTry)
    {
        m_path = folder / ("di3vud-host-stdin." + std::to_string(random()) + ".part");
        // Set before open creates the file, so that there is no moment in which the file exists
        // and its name is not yet held here.
        m_removeOnStop = CRemoveOnStop(m_path);
        // O_EXCL refuses a name that is already there, a symbolic link included; mode 0600 keeps
        // the audio from other users.
        iFd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (iFd < 0 && errno != EEXIST)
            break;
    }
    if (iFd < 0)
    {
        sError = "cannot keep " + sWhat + " in the temporary folder '" + Utf8FromPath(folder) +
                 "': " + DescribeSystemError(errno);
        // Without this the destructor would try to remove a file that this object did not make.
        m_path.clear();
        m_removeOnStop = CRemoveOnStop();
    }
    return iFd;
}

// write may take fewer bytes than offered: if it takes 40,000 of 65,536, nDone becomes 40,000 and
// the next call offers the remaining 25,536. Stop requests are not looked at here; the callers do
// that between blocks.
bool CStdinSpool::WriteAll(int iFd, const char* pBytes, size_t nBytes, const std::string& sWhat,
                           std::string& sError) const
{
    size_t nDone = 0;
    while (nDone < nBytes)
    {
        const ssize_t nWritten = write(iFd, pBytes + nDone, nBytes - nDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten < 0)
        {
            sError = "cannot keep " + sWhat + " in '" + Utf8FromPath(m_path) + "': " + DescribeSystemError(errno);
            return false;
        }
        nDone += static_cast<size_t>(nWritten);
    }
    return true;
}

// stat follows symbolic links, so a link to a pipe counts. A path that cannot be examined gives
// false.
bool CStdinSpool::IsNamedPipe(const fs::path& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool CStdinSpool::FillFromPipe(const fs::path& pipe, const std::string& sName, std::string& sError)
{
    // Without O_NONBLOCK the open itself would wait for a writer, with no
    // way to see a stop request or to give up.
    SFd in{open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat st = {};
    if (in.i < 0 || fstat(in.i, &st) != 0)
    {
        sError = sName + ": cannot read the named pipe: " + DescribeSystemError(errno);
        return false;
    }
    // Asks the open descriptor, not the path, which may lead to something else by now.
    if (!S_ISFIFO(st.st_mode))
    {
        sError = sName + ": is no longer a named pipe";
        return false;
    }
    const std::string sWhat = "the audio of '" + sName + "'";
    std::error_code ec;
    // Made only once the pipe is open and checked, so a wrong path leaves no temporary file
    // behind.
    SFd out{MakeFile(fs::temp_directory_path(ec), sWhat, sError)};
    if (out.i < 0)
        return false;
    std::vector<char> aBlock(k_cbBlock);
    const auto giveUp = std::chrono::steady_clock::now() + k_writerWait;
    // Tells the two meanings of a read of 0 bytes apart: the end once a writer was seen, otherwise
    // nobody has come yet. It never goes back to false.
    bool bWriterSeen = false;
    for (;;)
    {
        if (StopRequested())
        {
            sError = sName + ": " + StopReason() + " while reading the named pipe";
            return false;
        }
        pollfd ready = {in.i, POLLIN, 0};
        // Bounds each round to about 100 ms, so that a stop request is soon noticed. The read
        // below follows even a timeout, because its result shows whether a writer holds the pipe.
        if (poll(&ready, 1, k_iPollMilliseconds) < 0)
        {
            if (errno == EINTR)
                continue;
            sError = sName + ": cannot read the named pipe: " + DescribeSystemError(errno);
            return false;
        }
        // A writer that came and went since the open, perhaps without a byte.
        bWriterSeen = bWriterSeen || (ready.revents & POLLHUP) != 0;
        const ssize_t n = read(in.i, aBlock.data(), aBlock.size());
        if (n > 0)
        {
            bWriterSeen = true;
            if (!WriteAll(out.i, aBlock.data(), static_cast<size_t>(n), sWhat, sError))
                return false;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            bWriterSeen = true;  // a writer holds the pipe open, with nothing to say yet
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            sError = sName + ": cannot read the named pipe: " + DescribeSystemError(errno);
            return false;
        }
        // No writer holds the pipe open: the end, or none came yet.
        if (bWriterSeen)
            return true;
        // Reached only while no writer was seen, so a slow writer that has the pipe open is never
        // cut off.
        if (std::chrono::steady_clock::now() >= giveUp)
        {
            sError = sName + ": no program opened the named pipe to write into it within " +
                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(k_writerWait).count()) +
                     " seconds";
            return false;
        }
    }
}

#endif
