// Writes that the system refuses: a full device (diskfull_linux_test.cpp: a full file
// system, the file size limit).
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "diskfull_test.h"

namespace
{

using winstand_test::CreateForWriting;

TEST(DiskFullTest, FullDeviceFailsWithDiskFullAndNothingWritten)
{
    const HANDLE hFile = CreateForWriting("Z:\\dev\\full", OPEN_EXISTING);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    const char aFrame[417] = {};
    DWORD cbWritten = 99;
    SetLastError(0);
    EXPECT_FALSE(WriteFile(hFile, aFrame, sizeof aFrame, &cbWritten, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(cbWritten, 0u);
    EXPECT_TRUE(CloseHandle(hFile));
}

}  // namespace
