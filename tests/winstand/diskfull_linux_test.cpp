// Writes that the system refuses: a full file system in a mount namespace, the file
// size limit. Both run in a child made by fork. Not built for Windows.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestSupport.h"
#include "diskfull_test.h"

namespace
{

using winstand_test::CreateForWriting;
using winstand_test::CScratchFolder;
using winstand_test::DosPath;
using winstand_test::RunInChild;

constexpr int k_iSkipped = 77;

// A 64 KiB file system in a mount namespace of the child's own (needs the right to mount;
// skipped without it). The kernel first writes what fits, then refuses: the call fails
// with the part that reached the file counted.
TEST(DiskFullTest, FileSystemFillingUpFailsWithThePartWrittenCounted)
{
    const CScratchFolder scratch;
    const std::string sMount = scratch.Path().string();
    const int iResult = RunInChild([&sMount] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", sMount.c_str(), "tmpfs", 0, "size=64k") != 0)
            return k_iSkipped;
        int iFailures = 0;
        const HANDLE hFile = CreateForWriting(DosPath(sMount + "/big.mp3"));
        if (hFile == INVALID_HANDLE_VALUE)
            return 100;
        const std::vector<char> data(256 * 1024, 'm');
        DWORD cbWritten = 0;
        SetLastError(0);
        if (WriteFile(hFile, data.data(), static_cast<DWORD>(data.size()), &cbWritten, nullptr) ||
            GetLastError() != ERROR_DISK_FULL)
            iFailures |= 1;
        if (cbWritten == 0 || cbWritten >= data.size())
            iFailures |= 2;
        if (GetFileSize(hFile, nullptr) != cbWritten)
            iFailures |= 4;
        // Nothing more fits: the next call writes nothing.
        DWORD cbMore = 99;
        if (WriteFile(hFile, data.data(), 4096, &cbMore, nullptr) || GetLastError() != ERROR_DISK_FULL || cbMore != 0)
            iFailures |= 8;
        CloseHandle(hFile);
        umount(sMount.c_str());
        return iFailures;
    });
    if (iResult == k_iSkipped)
        GTEST_SKIP() << "no right to mount a file system here";
    EXPECT_EQ(iResult, 0);
}

// The file size limit (RLIMIT_FSIZE, with SIGXFSZ ignored) makes the kernel refuse with
// EFBIG, which needs no special rights.
TEST(DiskFullTest, FileSizeLimitFailsWithFileTooLarge)
{
    const CScratchFolder scratch;
    const std::string sDos = DosPath(scratch / "limited.mp3");
    const int iResult = RunInChild([&sDos] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 100;
        const HANDLE hFile = CreateForWriting(sDos);
        if (hFile == INVALID_HANDLE_VALUE)
            return 101;
        int iFailures = 0;
        const std::vector<char> data(4000, 't');
        DWORD cbWritten = 0;
        SetLastError(0);
        if (WriteFile(hFile, data.data(), static_cast<DWORD>(data.size()), &cbWritten, nullptr) ||
            GetLastError() != ERROR_FILE_TOO_LARGE || cbWritten != 1000)
            iFailures |= 1;
        DWORD cbMore = 99;
        if (WriteFile(hFile, data.data(), 1, &cbMore, nullptr) || GetLastError() != ERROR_FILE_TOO_LARGE || cbMore != 0)
            iFailures |= 2;
        if (GetFileSize(hFile, nullptr) != 1000)
            iFailures |= 4;
        CloseHandle(hFile);
        return iFailures;
    });
    EXPECT_EQ(iResult, 0);
}

}  // namespace
