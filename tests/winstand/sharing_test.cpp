// Share modes between handles of one process and of two processes.
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestSupport.h"

namespace
{

using winstand_test::CScratchFolder;
using winstand_test::DosPath;
using winstand_test::ReadAll;
using winstand_test::RunInChild;
using winstand_test::WriteAll;

constexpr DWORD R = FILE_SHARE_READ;
constexpr DWORD W = FILE_SHARE_WRITE;
constexpr DWORD D = FILE_SHARE_DELETE;

class SharingTest : public ::testing::Test
{
protected:
    SharingTest() : m_sUnix(m_scratch / "song.mp3"), m_sDos(DosPath(m_sUnix)) { WriteAll(m_sUnix, "keep me"); }

    HANDLE Open(DWORD dwAccess, DWORD dwShare, DWORD dwDisposition = OPEN_EXISTING) const
    {
        return CreateFileA(m_sDos.c_str(), dwAccess, dwShare, nullptr, dwDisposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    CScratchFolder m_scratch;
    const std::string m_sUnix;
    const std::string m_sDos;
};

TEST_F(SharingTest, SecondOpenSucceedsOnlyWhenBothSharesAllowTheOtherAccess)
{
    const struct
    {
        DWORD dwFirstAccess;
        DWORD dwFirstShare;
        DWORD dwSecondAccess;
        DWORD dwSecondShare;
        bool bSecondOpens;
    } aCases[] = {
        // share mode 0 keeps out everyone who wants data, and is kept out by anyone
        {GENERIC_WRITE, 0, GENERIC_READ, R | W | D, false},
        {GENERIC_WRITE, 0, GENERIC_WRITE, R | W | D, false},
        {GENERIC_READ, 0, GENERIC_READ, R | W | D, false},
        {GENERIC_READ, R | W | D, GENERIC_WRITE, 0, false},
        {GENERIC_READ | GENERIC_WRITE, R | W | D, GENERIC_READ, 0, false},
        // readers that allow reading share; a reader that denies writing keeps writers out
        {GENERIC_READ, R, GENERIC_READ, R, true},
        {GENERIC_READ, R, GENERIC_WRITE, R | W, false},
        {GENERIC_WRITE, R, GENERIC_READ, R, false},
        {GENERIC_WRITE, R | W, GENERIC_READ, R, false},
        {GENERIC_WRITE, R | W, GENERIC_READ, R | W, true},
        {GENERIC_WRITE, W, GENERIC_WRITE, W, true},
        {GENERIC_WRITE, W, GENERIC_READ, W, false},
        // delete access needs FILE_SHARE_DELETE from the other side
        {GENERIC_READ, R | W, DELETE, R | W | D, false},
        {GENERIC_READ, R | W | D, DELETE, R | W | D, true},
        // an open without data access takes no part in sharing
        {0, 0, GENERIC_READ | GENERIC_WRITE, R | W | D, true},
        {GENERIC_READ | GENERIC_WRITE, 0, 0, 0, true},
    };
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << "first " << test.dwFirstAccess << "/" << test.dwFirstShare
                                        << " second " << test.dwSecondAccess << "/" << test.dwSecondShare);
        const HANDLE hFirst = Open(test.dwFirstAccess, test.dwFirstShare);
        ASSERT_NE(hFirst, INVALID_HANDLE_VALUE);
        SetLastError(0);
        const HANDLE hSecond = Open(test.dwSecondAccess, test.dwSecondShare);
        EXPECT_EQ(hSecond != INVALID_HANDLE_VALUE, test.bSecondOpens);
        if (hSecond == INVALID_HANDLE_VALUE)
        {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
        else
        {
            EXPECT_TRUE(CloseHandle(hSecond));
        }
        EXPECT_TRUE(CloseHandle(hFirst));
        // Closing ends the first handle's share: the second open now succeeds.
        const HANDLE hAfter = Open(test.dwSecondAccess, test.dwSecondShare);
        EXPECT_NE(hAfter, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(CloseHandle(hAfter));
    }
}

TEST_F(SharingTest, CreateAlwaysOnAFileHeldOpenFailsWithoutEmptyingIt)
{
    const HANDLE hHolder = Open(GENERIC_READ, 0);
    ASSERT_NE(hHolder, INVALID_HANDLE_VALUE);
    for (const DWORD dwDisposition : {DWORD(CREATE_ALWAYS), DWORD(TRUNCATE_EXISTING)})
    {
        SetLastError(0);
        EXPECT_EQ(Open(GENERIC_WRITE, 0, dwDisposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_EQ(ReadAll(m_sUnix), "keep me");
    }
    EXPECT_TRUE(CloseHandle(hHolder));
    const HANDLE hWriter = Open(GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hWriter, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadAll(m_sUnix), "");
    EXPECT_TRUE(CloseHandle(hWriter));
}

// Another process holds the file open with share mode 0 while this one tries to open it,
// then closes it; the pipes order the two.
TEST_F(SharingTest, ShareModeZeroHoldsAgainstAnotherProcess)
{
    int aToParent[2];
    int aToChild[2];
    ASSERT_EQ(pipe(aToParent), 0);
    ASSERT_EQ(pipe(aToChild), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        const HANDLE hFile = Open(GENERIC_WRITE, 0);
        char c = hFile != INVALID_HANDLE_VALUE ? 'o' : 'x';
        if (write(aToParent[1], &c, 1) != 1 || read(aToChild[0], &c, 1) != 1)
            _exit(2);
        _exit(hFile != INVALID_HANDLE_VALUE && CloseHandle(hFile) ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(read(aToParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'o');
    for (const DWORD dwDisposition : {DWORD(OPEN_EXISTING), DWORD(CREATE_ALWAYS), DWORD(OPEN_ALWAYS)})
    {
        SetLastError(0);
        EXPECT_EQ(Open(GENERIC_READ | GENERIC_WRITE, R | W | D, dwDisposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    EXPECT_EQ(ReadAll(m_sUnix), "keep me");
    ASSERT_EQ(write(aToChild[1], "c", 1), 1);
    int iStatus = 0;
    ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
    for (const int iFd : {aToParent[0], aToParent[1], aToChild[0], aToChild[1]})
        close(iFd);

    const HANDLE hFile = Open(GENERIC_READ | GENERIC_WRITE, 0);
    EXPECT_NE(hFile, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(hFile));
}

TEST_F(SharingTest, ChildSeesTheParentsShareModeZero)
{
    const HANDLE hFile = Open(GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RunInChild([this] {
                  return Open(GENERIC_READ, R | W | D) == INVALID_HANDLE_VALUE &&
                                 GetLastError() == ERROR_SHARING_VIOLATION
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_TRUE(CloseHandle(hFile));
}

}  // namespace
