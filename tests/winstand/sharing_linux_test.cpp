// Share modes between two processes, the second made by fork. Not built for Windows.
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "sharing_test.h"

namespace
{

using winstand_test::D;
using winstand_test::R;
using winstand_test::ReadAll;
using winstand_test::RunInChild;
using winstand_test::SharingTest;
using winstand_test::W;

// Another process holds the file open with share mode 0 while this one tries to open it,
// then closes it; the pipes order the two.
TEST_F(SharingTest, ShareModeZeroHoldsAgainstAnotherProcess)
{
    // One pipe for each direction: the child reports its open through the first and waits on the
    // second for leave to close.
    int aToParent[2];
    int aToChild[2];
    ASSERT_EQ(pipe(aToParent), 0);
    ASSERT_EQ(pipe(aToChild), 0);
    winstand_test::CChildProcess holder([&] {
        const HANDLE hFile = Open(GENERIC_WRITE, 0);
        char c = hFile != INVALID_HANDLE_VALUE ? 'o' : 'x';
        // The blocking read keeps the handle open until the parent writes. Exit code 2 means the
        // pipes failed, 1 that the open or close did.
        if (write(aToParent[1], &c, 1) != 1 || read(aToChild[0], &c, 1) != 1)
            return 2;
        return hFile != INVALID_HANDLE_VALUE && CloseHandle(hFile) ? 0 : 1;
    });
    char c = 0;
    // Blocks until the child has tried its open, so the attempts below cannot run too early.
    ASSERT_EQ(read(aToParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'o');
    for (const DWORD dwDisposition : {DWORD(OPEN_EXISTING), DWORD(CREATE_ALWAYS), DWORD(OPEN_ALWAYS)})
    {
        SetLastError(0);
        // Sharing everything does not help, since the holder's own mode 0 denies all data access.
        EXPECT_EQ(Open(GENERIC_READ | GENERIC_WRITE, R | W | D, dwDisposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    // Checked while the holder still has the file: the refused CREATE_ALWAYS must not have emptied
    // it.
    EXPECT_EQ(ReadAll(m_sUnix), "keep me");
    ASSERT_EQ(write(aToChild[1], "c", 1), 1);
    EXPECT_EQ(holder.Wait(), 0);
    for (const int iFd : {aToParent[0], aToParent[1], aToChild[0], aToChild[1]})
        close(iFd);

    // Share mode 0 tolerates no other data handle, so success shows that nothing of the child's
    // hold remains.
    const HANDLE hFile = Open(GENERIC_READ | GENERIC_WRITE, 0);
    EXPECT_NE(hFile, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(hFile));
}

// The reverse direction: the parent holds the file and the child is refused. The child checks the
// error itself, because its last error is not visible to the parent; only the exit code comes
// back.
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
