// Share modes between handles of one process (sharing_linux_test.cpp: of two processes).
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "sharing_test.h"

namespace
{

using winstand_test::D;
using winstand_test::R;
using winstand_test::ReadAll;
using winstand_test::SharingTest;
using winstand_test::W;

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
    // The file is read back once the holder has closed it: while a handle with share
    // mode 0 is open, Win32 lets no one else read it either.
    for (const DWORD dwDisposition : {DWORD(CREATE_ALWAYS), DWORD(TRUNCATE_EXISTING)})
    {
        const HANDLE hHolder = Open(GENERIC_READ, 0);
        ASSERT_NE(hHolder, INVALID_HANDLE_VALUE);
        SetLastError(0);
        EXPECT_EQ(Open(GENERIC_WRITE, 0, dwDisposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_TRUE(CloseHandle(hHolder));
        EXPECT_EQ(ReadAll(m_sUnix), "keep me");
    }
    const HANDLE hWriter = Open(GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hWriter, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(hWriter));
    EXPECT_EQ(ReadAll(m_sUnix), "");
}

}  // namespace
