// CreateFileA dispositions and errors, reading, writing, positioning, handles, deleting,
// and a path in the process code page (file_linux_test.cpp has the cases that need Linux).
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "file_test.h"
#include "standin_differs.h"

namespace
{

using winstand_test::CScopedEnv;
using winstand_test::DosPath;
using winstand_test::FileTest;
using winstand_test::k_dwShareAll;
using winstand_test::ReadAll;
using winstand_test::WriteAll;

// Runs each disposition with and without an existing file. An existing file starts as "old", so
// the content afterwards tells opening (still "old") from truncating (empty).
TEST_F(FileTest, DispositionsCreateOpenAndTruncateAsWindowsDoes)
{
    const struct
    {
        DWORD dwDisposition;
        bool bExists;
        bool bOpens;
        DWORD dwError;           // GetLastError afterwards, also on success
        const char* pszContent;  // afterwards, or null when there is no file
    } aCases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    // A numbered name per case keeps one case's file from counting as existing in the next.
    int iCase = 0;
    for (const auto& test : aCases)
    {
        const std::string sName = "case" + std::to_string(iCase++);
        if (test.bExists)
            WriteAll(Unix(sName), "old");
        // An arbitrary earlier error: the cases that expect ERROR_SUCCESS pass only if a
        // successful open resets the last error instead of leaving it alone.
        SetLastError(12345);
        const HANDLE hFile = Open(Dos(sName), GENERIC_READ | GENERIC_WRITE, 0, test.dwDisposition);
        EXPECT_EQ(hFile != INVALID_HANDLE_VALUE, test.bOpens) << sName;
        EXPECT_EQ(GetLastError(), test.dwError) << sName;
        if (hFile != INVALID_HANDLE_VALUE)
        {
            // The new handle's pointer is at the start, so this reads the whole content. The cases
            // that open all have a non-null pszContent, which this comparison needs.
            EXPECT_EQ(ReadRest(hFile), test.pszContent) << sName;
            EXPECT_TRUE(CloseHandle(hFile));
        }
        // Checked for failed opens too: OPEN_EXISTING and TRUNCATE_EXISTING must not leave a new
        // file behind when there was none.
        EXPECT_EQ(Exists(Unix(sName)), test.pszContent != nullptr) << sName;
        if (test.pszContent != nullptr)
        {
            EXPECT_EQ(ReadAll(Unix(sName)), test.pszContent) << sName;
        }
    }
}

// The cases share one folder that holds only "file" and "folder", and its listing is compared at
// the end, so a refused call that still created or truncated something is noticed even though it
// returned the right error.
TEST_F(FileTest, OpenFailuresGiveWindowsErrorsAndCreateNothing)
{
    WriteAll(Unix("file"), "x");
    std::filesystem::create_directory(Unix("folder"));
    const struct
    {
        std::string sPath;
        DWORD dwAccess;
        DWORD dwShare;
        // The values 0 and 6 lie just outside the valid dispositions, CREATE_NEW (1) to
        // TRUNCATE_EXISTING (5).
        DWORD dwDisposition;
        DWORD dwError;
        bool bDocumentedOnly = false;  // Windows documents the refusal; Wine goes ahead
    } aCases[] = {
        {Dos("missing\\f"), GENERIC_READ, 0, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {Dos("missing\\f"), GENERIC_WRITE, 0, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {Dos("file\\f"), GENERIC_WRITE, 0, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {Dos("folder"), GENERIC_READ, 0, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {Dos("folder"), GENERIC_WRITE, 0, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {Dos("folder\\"), GENERIC_READ, 0, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {Dos("file\\"), GENERIC_READ, 0, OPEN_EXISTING, ERROR_INVALID_NAME},
        {Dos("new?.mp3"), GENERIC_WRITE, 0, CREATE_ALWAYS, ERROR_INVALID_NAME},
        {Dos("new|.mp3"), GENERIC_WRITE, 0, CREATE_NEW, ERROR_INVALID_NAME},
        {"", GENERIC_WRITE, 0, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {Dos("file"), GENERIC_READ, 0, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER, true},
        {Dos("file"), GENERIC_READ, 0, 0, ERROR_INVALID_PARAMETER},
        {Dos("file"), GENERIC_READ, 0, 6, ERROR_INVALID_PARAMETER},
        {Dos("file"), GENERIC_READ, 0x8, OPEN_EXISTING, ERROR_INVALID_PARAMETER, true},
    };
    for (const auto& test : aCases)
    {
        const auto check = [&] {
            SetLastError(0);
            EXPECT_EQ(Open(test.sPath, test.dwAccess, test.dwShare, test.dwDisposition), INVALID_HANDLE_VALUE)
                << test.sPath;
            EXPECT_EQ(GetLastError(), test.dwError) << test.sPath;
        };
        if (test.bDocumentedOnly)
        {
            WX_STANDIN_DIFFERS(
                "TRUNCATE_EXISTING without GENERIC_WRITE and share bits beyond FILE_SHARE_DELETE: "
                "the stand-in refuses them as Windows documents; Wine opens the file")
            {
                check();
            }
        }
        else
        {
            check();
        }
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_scratch.Path()))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file", "folder"}));
    // Still "x": neither the refused TRUNCATE_EXISTING nor the CREATE_ALWAYS on "file\f" touched
    // the content.
    EXPECT_EQ(ReadAll(Unix("file")), "x");

    // A null path cannot be held in the table's std::string, so it is passed here directly. It
    // gives the same error as the empty path.
    EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // The template is a valid open handle, so the refusal below is about using a template at all
    // and not about a bad handle.
    const HANDLE hTemplate = Open(Dos("file"), GENERIC_READ, k_dwShareAll, OPEN_EXISTING);
    ASSERT_NE(hTemplate, INVALID_HANDLE_VALUE);
    WX_STANDIN_DIFFERS(
        "the stand-in has no template files and no asynchronous handles (ERROR_NOT_SUPPORTED); "
        "Win32 has both")
    {
        EXPECT_EQ(CreateFileA(Dos("t").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, hTemplate),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
        EXPECT_EQ(
            CreateFileA(Dos("t").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_OVERLAPPED, nullptr),
            INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    }
    EXPECT_TRUE(CloseHandle(hTemplate));
}

// Takes one handle through an empty write, a large write, a read at the end and a full read back.
// The counts start at values that would be wrong as results, so a call that forgets to store its
// count fails the test.
TEST_F(FileTest, WritesReadsAndReportsTheEndOfTheFile)
{
    const HANDLE hFile = Open(Dos("data"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    std::string sBig(200000, '\0');
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats, zero, CR and LF
    // among them, so a conversion of text or a stop at a zero byte would show.
    for (size_t i = 0; i < sBig.size(); ++i)
        sBig[i] = static_cast<char>(i * 7);
    DWORD cbWritten = 1;
    // Zero bytes is a valid request: it succeeds and must replace the 1 in cbWritten with 0.
    EXPECT_TRUE(WriteFile(hFile, sBig.data(), 0, &cbWritten, nullptr));
    EXPECT_EQ(cbWritten, 0u);
    EXPECT_TRUE(WriteFile(hFile, sBig.data(), static_cast<DWORD>(sBig.size()), &cbWritten, nullptr));
    EXPECT_EQ(cbWritten, sBig.size());

    DWORD cbRead = 99;
    char c = 0;
    EXPECT_TRUE(ReadFile(hFile, &c, 1, &cbRead, nullptr));  // at the end: success, nothing read
    EXPECT_EQ(cbRead, 0u);
    // The write left the pointer at 200000; without this move ReadRest would find nothing.
    EXPECT_EQ(SetFilePointer(hFile, 0, nullptr, FILE_BEGIN), 0u);
    EXPECT_EQ(ReadRest(hFile), sBig);
    // A nonzero start value proves that GetFileSize stores the high part even when it is 0.
    DWORD dwHigh = 7;
    EXPECT_EQ(GetFileSize(hFile, &dwHigh), sBig.size());
    EXPECT_EQ(dwHigh, 0u);
    EXPECT_TRUE(CloseHandle(hFile));
    EXPECT_EQ(ReadAll(Unix("data")), sBig);
}

// Opens one file twice, once for reading and once for writing, and tries the opposite operation on
// each handle. Both opens share everything, so that the second is not refused because of the
// first.
TEST_F(FileTest, AccessDecidesWhatAHandleMayDo)
{
    WriteAll(Unix("f"), "abc");
    const HANDLE hRead = Open(Dos("f"), GENERIC_READ, k_dwShareAll, OPEN_EXISTING);
    const HANDLE hWrite = Open(Dos("f"), GENERIC_WRITE, k_dwShareAll, OPEN_EXISTING);
    ASSERT_NE(hRead, INVALID_HANDLE_VALUE);
    ASSERT_NE(hWrite, INVALID_HANDLE_VALUE);
    DWORD cb = 5;
    char buffer[4];
    EXPECT_FALSE(WriteFile(hRead, "x", 1, &cb, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // cb was 5 before the call: a refused write must also set the count to 0.
    EXPECT_EQ(cb, 0u);
    EXPECT_FALSE(ReadFile(hWrite, buffer, sizeof buffer, &cb, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A positioned transfer asks for the same access.
    OVERLAPPED overlapped{};
    EXPECT_FALSE(WriteFile(hRead, "x", 1, &cb, &overlapped));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(ReadFile(hWrite, buffer, sizeof buffer, &cb, &overlapped));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(hRead));
    EXPECT_TRUE(CloseHandle(hWrite));
    // None of the refused writes, plain or positioned, reached the file.
    EXPECT_EQ(ReadAll(Unix("f")), "abc");
}

// An OVERLAPPED on a synchronous handle makes a transfer positioned: it starts at the
// structure's offset, completes before the call returns and leaves the file pointer
// after the bytes transferred.
TEST_F(FileTest, OverlappedOffsetMakesAPositionedTransfer)
{
    constexpr DWORD k_dwAll = 0xFFFFFFFF;
    constexpr int64_t k_iPointer = 3;  // the file pointer before each case
    const struct
    {
        bool bWrite;
        // Both parts form one 64-bit offset. All ones appends: "E" lands at 10 and the pointer
        // ends at 11; a read there is refused. All ones less 1 means the current pointer: "P"
        // replaces the byte at 3 and the pointer ends at 4. A high part of 0x80000000 is negative
        // as a signed offset and is refused with the pointer left at 3.
        DWORD dwOffsetHigh;
        DWORD dwOffset;
        std::string sData;  // what a write writes; a read reads that many bytes
        bool bResult;
        DWORD dwError;       // GetLastError afterwards (set to 77 before)
        std::string sMoved;  // what a read got, or the file's content after a write
        // It moves to the offset even when no bytes do: an empty write at 20 leaves 10 bytes in
        // the file but the pointer at 20, and so does a read that fails with ERROR_HANDLE_EOF
        // there. Only a refused offset leaves it at k_iPointer.
        int64_t iPointer;    // the file pointer afterwards
    } aCases[] = {
        {true, 0, 0, "ab", true, 77, "ab23456789", 2},
        {true, 0, 12, "X", true, 77, std::string("0123456789\0\0X", 13), 13},
        {true, k_dwAll, k_dwAll, "E", true, 77, "0123456789E", 11},
        {true, k_dwAll, k_dwAll - 1, "P", true, 77, "012P456789", 4},
        {true, 0x80000000, 0, "N", false, ERROR_INVALID_PARAMETER, "0123456789", k_iPointer},
        {true, 0, 20, "", true, 77, "0123456789", 20},
        {false, 0, 5, "....", true, 77, "5678", 9},
        {false, 0, 8, "....", true, 77, "89", 10},
        {false, 0, 10, "....", false, ERROR_HANDLE_EOF, "", 10},
        {false, 0, 20, "....", false, ERROR_HANDLE_EOF, "", 20},
        {false, 0, 20, "", true, 77, "", 20},
        {false, k_dwAll, k_dwAll - 1, "....", true, 77, "3456", 7},
        {false, k_dwAll, k_dwAll, "....", false, ERROR_INVALID_PARAMETER, "", k_iPointer},
        {false, 0x80000000, 0, "....", false, ERROR_INVALID_PARAMETER, "", k_iPointer},
    };
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(testing::Message() << (test.bWrite ? "write at " : "read at ") << std::hex << test.dwOffsetHigh
                                        << ":" << test.dwOffset << std::dec << " of " << test.sData.size());
        // CREATE_ALWAYS empties the file of the case before, so each case starts from the same ten
        // digits.
        const HANDLE hFile = Open(Dos("f"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
        ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(Write(hFile, "0123456789"));
        // Position 3 is neither the start nor the end, so the result shows whether a transfer used
        // the structure's offset or the pointer.
        ASSERT_EQ(SetFilePointer(hFile, static_cast<LONG>(k_iPointer), nullptr, FILE_BEGIN), DWORD(k_iPointer));

        OVERLAPPED overlapped{};
        // Nonzero values that the call has to overwrite with its own status and count; they are
        // compared only when the transfer was attempted.
        overlapped.Internal = 77;
        overlapped.InternalHigh = 77;
        overlapped.OffsetHigh = test.dwOffsetHigh;
        overlapped.Offset = test.dwOffset;
        std::string sRead(test.sData.size(), '\0');
        const DWORD cbAsked = static_cast<DWORD>(test.sData.size());
        DWORD cbMoved = 99;
        // The expected 77 on success means that a positioned transfer leaves the last error alone,
        // unlike a successful CreateFileA, which resets it.
        SetLastError(77);
        const BOOL bResult = test.bWrite ? WriteFile(hFile, test.sData.data(), cbAsked, &cbMoved, &overlapped)
                                         : ReadFile(hFile, sRead.data(), cbAsked, &cbMoved, &overlapped);
        EXPECT_EQ(bResult != FALSE, test.bResult);
        EXPECT_EQ(GetLastError(), test.dwError);
        if (!test.bWrite)
        {
            // Cut to the count because a read may get less than it asked for: four bytes asked at
            // 8 give "89", and a failed read gives an empty string.
            EXPECT_EQ(sRead.substr(0, cbMoved), test.sMoved);
        }
        // A successful write moves all it was asked to and a failed one nothing; a read moves as
        // many bytes as the expected text has. cbMoved was 99, so failures must store 0 as well.
        EXPECT_EQ(cbMoved, test.bWrite ? (test.bResult ? cbAsked : 0) : test.sMoved.size());
        // A refused offset is left out: with ERROR_INVALID_PARAMETER no transfer took place that
        // could report a completion.
        if (test.bResult || test.dwError == ERROR_HANDLE_EOF)
        {
            // The completion, as Windows reports it: a status and the count.
            EXPECT_EQ(overlapped.Internal, test.bResult ? ULONG_PTR(0) : ULONG_PTR(0xC0000011));
            EXPECT_EQ(overlapped.InternalHigh, ULONG_PTR(cbMoved));
        }
        LONG lHigh = 0;
        // A move by 0 from the current position only asks where the pointer is.
        const DWORD dwLow = SetFilePointer(hFile, 0, &lHigh, FILE_CURRENT);
        EXPECT_EQ((int64_t(lHigh) << 32) | dwLow, test.iPointer);
        EXPECT_TRUE(CloseHandle(hFile));
        // Read after the close, so that a read case also proves it left the ten digits as they
        // were.
        EXPECT_EQ(ReadAll(Unix("f")), test.bWrite ? test.sMoved : "0123456789");
    }

    // The high part of the offset counts: a write beyond 4 GiB.
    const HANDLE hFile = Open(Dos("big"), GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    OVERLAPPED overlapped{};
    // High part 1 and low part 0 put the byte at 4294967296, so the size is 4294967297, which
    // GetFileSize splits into 1 and 1. Were the high part ignored, the size would be 1 with a high
    // part of 0.
    overlapped.OffsetHigh = 1;
    DWORD cbWritten = 0;
    EXPECT_TRUE(WriteFile(hFile, "H", 1, &cbWritten, &overlapped));
    DWORD dwSizeHigh = 0;
    EXPECT_EQ(GetFileSize(hFile, &dwSizeHigh), 1u);
    EXPECT_EQ(dwSizeHigh, 1u);
    EXPECT_TRUE(CloseHandle(hFile));
}

// Tries the four calls that work on an open file, and CloseHandle, with a handle just closed,
// null, two values that no open returned, one of them wider than 32 bits, and
// INVALID_HANDLE_VALUE. The last error is cleared before each call, so that the code must come
// from that call.
TEST_F(FileTest, ClosedAndMadeUpHandlesFailWithInvalidHandle)
{
    const HANDLE hFile = Open(Dos("f"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(hFile));
    for (const HANDLE hBad : {hFile, static_cast<HANDLE>(nullptr), reinterpret_cast<HANDLE>(0x1234),
                              reinterpret_cast<HANDLE>(uintptr_t(0x10000000000)), INVALID_HANDLE_VALUE})
    {
        DWORD cb = 0;
        char c = 0;
        SetLastError(0);
        EXPECT_FALSE(WriteFile(hBad, "x", 1, &cb, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(0);
        EXPECT_FALSE(ReadFile(hBad, &c, 1, &cb, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(0);
        EXPECT_EQ(SetFilePointer(hBad, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(0);
        EXPECT_EQ(GetFileSize(hBad, nullptr), INVALID_FILE_SIZE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        // INVALID_HANDLE_VALUE is also the pseudo handle of the current process, which CloseHandle
        // accepts; it gets its own check after the loop.
        if (hBad != INVALID_HANDLE_VALUE)
        {
            SetLastError(0);
            EXPECT_FALSE(CloseHandle(hBad));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        }
    }
    // The pseudo handle of the current process closes as a no-op.
    EXPECT_TRUE(CloseHandle(INVALID_HANDLE_VALUE));

    // The next open gets a value of its own, so the closed handle stays invalid.
    const HANDLE hNext = Open(Dos("g"), GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hNext, INVALID_HANDLE_VALUE);
    WX_STANDIN_DIFFERS(
        "Win32 gives a closed handle's value to the next handle opened; the stand-in never reuses "
        "one, so a use after the close is always caught")
    {
        EXPECT_NE(hNext, hFile);
    }
    EXPECT_TRUE(CloseHandle(hNext));
}

// The cases run in order on one handle and each starts where the one before left the pointer, so
// adding or moving a case changes the results of those after it. For example, the file's end at
// 10, then 3 from the start, then -1 gives 2, and -3 from the end gives 7; -8 from there would be
// -1 and fails with the pointer still at 7.
TEST_F(FileTest, SetFilePointerMovesAsWindowsDoes)
{
    const HANDLE hFile = Open(Dos("f"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(Write(hFile, "0123456789"));

    constexpr LONG k_lNoHigh = INT32_MIN;  // marks a call without the high part
    const struct
    {
        LONG lDistance;
        // With a high part the two values form one signed 64-bit distance: -1 with high 0 is
        // 4294967295, while -1 with high -1 is a real -1.
        LONG lHigh;
        DWORD dwMethod;
        // 0xFFFFFFFF is both INVALID_SET_FILE_POINTER and a possible low part. At position
        // 4294967295 only the last error tells them apart, so the call must set NO_ERROR there
        // instead of leaving the 77.
        DWORD dwResult;
        LONG lHighOut;
        DWORD dwError;                 // GetLastError afterwards (set to 77 before)
        int64_t iPosition;             // afterwards
        bool bDocumentedOnly = false;  // Windows documents the failure; Wine moves the pointer
    } aCases[] = {
        {0, k_lNoHigh, FILE_END, 10, 0, 77, 10},
        {3, k_lNoHigh, FILE_BEGIN, 3, 0, 77, 3},
        {-1, k_lNoHigh, FILE_CURRENT, 2, 0, 77, 2},
        {-3, k_lNoHigh, FILE_END, 7, 0, 77, 7},
        {-8, k_lNoHigh, FILE_CURRENT, INVALID_SET_FILE_POINTER, 0, ERROR_NEGATIVE_SEEK, 7},
        {-1, k_lNoHigh, FILE_BEGIN, INVALID_SET_FILE_POINTER, 0, ERROR_NEGATIVE_SEEK, 7},
        {5, k_lNoHigh, 3, INVALID_SET_FILE_POINTER, 0, ERROR_INVALID_PARAMETER, 7},
        {100, k_lNoHigh, FILE_END, 110, 0, 77, 110},  // beyond the end is allowed
        // with the high part: 64-bit positions
        {0, 1, FILE_BEGIN, 0, 1, 77, int64_t(1) << 32},
        {-1, -1, FILE_CURRENT, 0xFFFFFFFFu, 0, NO_ERROR, 0xFFFFFFFFll},
        {5, 0, FILE_BEGIN, 5, 0, 77, 5},
        {-6, -1, FILE_CURRENT, INVALID_SET_FILE_POINTER, -1, ERROR_NEGATIVE_SEEK, 5},
        // without it, a position beyond 32 bits fails and the pointer stays
        {0, 2, FILE_BEGIN, 0, 2, 77, int64_t(2) << 32},
        {0, k_lNoHigh, FILE_CURRENT, INVALID_SET_FILE_POINTER, 0, ERROR_INVALID_PARAMETER, int64_t(2) << 32, true},
        {-1, k_lNoHigh, FILE_BEGIN, INVALID_SET_FILE_POINTER, 0, ERROR_NEGATIVE_SEEK, int64_t(2) << 32},
        {-1, 0, FILE_BEGIN, 0xFFFFFFFFu, 0, NO_ERROR, 0xFFFFFFFFll},
    };
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(testing::Message() << "distance " << test.lDistance << " high " << test.lHigh << " method "
                                        << test.dwMethod);
        const auto check = [&] {
            SetLastError(77);
            // A copy, as the call writes the new high part into it; on failure it must still hold
            // what was passed.
            LONG lHigh = test.lHigh;
            // A null pointer for the high part selects the 32-bit form of the call, in which the
            // distance alone is sign-extended.
            EXPECT_EQ(SetFilePointer(hFile, test.lDistance, test.lHigh == k_lNoHigh ? nullptr : &lHigh, test.dwMethod),
                      test.dwResult);
            EXPECT_EQ(GetLastError(), test.dwError);
            if (test.lHigh != k_lNoHigh)
            {
                EXPECT_EQ(lHigh, test.lHighOut);
            }
        };
        if (test.bDocumentedOnly)
        {
            WX_STANDIN_DIFFERS(
                "SetFilePointer without the high part to a position beyond 32 bits: the stand-in "
                "fails as Windows documents; Wine moves and gives the low part")
            {
                check();
            }
        }
        else
        {
            check();
        }
        // Asked with the high part, since a position such as 2 << 32 cannot be reported without
        // it. This also runs when the check above was left out: that case moves by 0, so the
        // position is the same either way.
        LONG lPositionHigh = 0;
        const DWORD dwPositionLow = SetFilePointer(hFile, 0, &lPositionHigh, FILE_CURRENT);
        EXPECT_EQ((int64_t(lPositionHigh) << 32) | dwPositionLow, test.iPosition);
    }
    EXPECT_TRUE(CloseHandle(hFile));
}

// Builds the file in steps: "frames" becomes "Frames" by overwriting one byte at the start, "TAG"
// goes in at 6 and ends at 9, and "!" is written at 11. The bytes at 9 and 10 were never written
// and must read as zeros.
TEST_F(FileTest, WritingAtTheEndAppendsAndBeyondItLeavesZeros)
{
    const HANDLE hFile = Open(Dos("f"), GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(Write(hFile, "frames"));
    ASSERT_EQ(SetFilePointer(hFile, 0, nullptr, FILE_BEGIN), 0u);
    ASSERT_TRUE(Write(hFile, "F"));
    ASSERT_EQ(SetFilePointer(hFile, 0, nullptr, FILE_END), 6u);
    ASSERT_TRUE(Write(hFile, "TAG"));
    ASSERT_EQ(SetFilePointer(hFile, 2, nullptr, FILE_END), 11u);
    ASSERT_TRUE(Write(hFile, "!"));
    EXPECT_TRUE(CloseHandle(hFile));
    // The length 12 is given because the text holds zero bytes, at which the plain constructor
    // would stop.
    EXPECT_EQ(ReadAll(Unix("f")), std::string("FramesTAG\0\0!", 12));
}

// The attribute concerns later opens: the handle that created the file keeps the GENERIC_WRITE it
// asked for, so the write succeeds although the file is read-only.
TEST_F(FileTest, ReadOnlyAttributeMakesAReadOnlyFile)
{
    const HANDLE hFile =
        CreateFileA(Dos("ro").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Write(hFile, "still writable through this handle"));
    EXPECT_TRUE(CloseHandle(hFile));
    struct stat st = {};
    ASSERT_EQ(stat(Unix("ro").c_str(), &st), 0);
    // 0222 covers the write bits of owner, group and others; none may be set.
    EXPECT_EQ(st.st_mode & 0222, 0u);
}

// Covers a plain delete, the errors for names that cannot be deleted, and a delete while a handle
// is open, where the share mode of that handle decides.
TEST_F(FileTest, DeleteFileFollowsWindowsRules)
{
    WriteAll(Unix("f"), "x");
    std::filesystem::create_directory(Unix("folder"));
    EXPECT_TRUE(DeleteFileA(Dos("f").c_str()));
    EXPECT_FALSE(Exists(Unix("f")));
    const struct
    {
        std::string sPath;
        DWORD dwError;
    } aFailures[] = {
        {Dos("f"), ERROR_FILE_NOT_FOUND},     {Dos("none\\f"), ERROR_PATH_NOT_FOUND},
        {Dos("folder"), ERROR_ACCESS_DENIED}, {Dos("f*"), ERROR_INVALID_NAME},
        {"", ERROR_PATH_NOT_FOUND},
    };
    // The first case names the file deleted just above, so it also shows that a second delete
    // reports a missing file.
    for (const auto& test : aFailures)
    {
        SetLastError(0);
        EXPECT_FALSE(DeleteFileA(test.sPath.c_str())) << test.sPath;
        EXPECT_EQ(GetLastError(), test.dwError) << test.sPath;
    }

    // Open without FILE_SHARE_DELETE: the file stays; with it, the file goes.
    WriteAll(Unix("g"), "x");
    HANDLE hFile = Open(Dos("g"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    // The sharing check also applies to handles of the same process, and the refused delete leaves
    // the file usable for the next step.
    EXPECT_FALSE(DeleteFileA(Dos("g").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(Exists(Unix("g")));
    EXPECT_TRUE(CloseHandle(hFile));
    hFile = Open(Dos("g"), GENERIC_READ, k_dwShareAll, OPEN_EXISTING);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(DeleteFileA(Dos("g").c_str()));
    WX_STANDIN_DIFFERS(
        "a file open with FILE_SHARE_DELETE loses its name at once on the stand-in, as on Windows 10 "
        "1903 and later on NTFS; Wine keeps the name until the last handle closes")
    {
        EXPECT_FALSE(Exists(Unix("g")));
    }
    // By now the name is gone on either system: at the delete or, where it was kept, with this
    // last handle.
    EXPECT_TRUE(CloseHandle(hFile));
    EXPECT_FALSE(Exists(Unix("g")));
}

// Threads open, write and close files of their own while they share one handle that
// is closed under them: every call either works or reports the closed handle.
TEST_F(FileTest, ConcurrentThreadsUseAndCloseHandles)
{
    // The main thread closes this handle while the workers may be using it; each worker's own file
    // checks that opens and closes in other threads do not disturb it.
    const HANDLE hShared = Open(Dos("shared"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS);
    ASSERT_NE(hShared, INVALID_HANDLE_VALUE);
    // On the stand-in the threads go on writing through the shared handle while it is
    // closed and after. Under Win32 a closed handle's value may already name the next
    // handle that a thread opens, so there a write and the close exclude each other and
    // no write follows the close.
    bool bWritesRaceTheClose = false;
    WX_STANDIN_DIFFERS(
        "Win32 gives a closed handle's value to the next handle opened; the stand-in never reuses "
        "one, so a late use is told the handle is invalid")
    {
        bWritesRaceTheClose = true;
    }
    // A plain mutex, not a reader-writer lock: mingw-w64's std::shared_mutex rests on
    // winpthreads' rwlock, whose first uses from several threads at once can return
    // without the lock held, which let a write through after the close.
    std::mutex closing;
    bool bClosed = false;  // guarded by closing
    // Workers count failures instead of asserting, and the main thread compares the totals once
    // they have been joined.
    std::atomic<int> cUnexpected{0};
    std::atomic<int> cSharedWrites{0};
    std::vector<std::thread> threads;
    for (int iThread = 0; iThread < 6; ++iThread)
    {
        threads.emplace_back([&, iThread] {
            for (int i = 0; i < 40; ++i)
            {
                // OPEN_ALWAYS creates the file in the first round and keeps its content in the
                // later ones, so the file grows by one byte a round.
                const HANDLE hOwn = Open(Dos("own" + std::to_string(iThread)), GENERIC_WRITE, 0, OPEN_ALWAYS);
                // Before round i the file holds i bytes, so its end must be at i. The conditions
                // stop at the first failure, which counts as one.
                if (hOwn == INVALID_HANDLE_VALUE || SetFilePointer(hOwn, 0, nullptr, FILE_END) != DWORD(i) ||
                    !Write(hOwn, "x") || !CloseHandle(hOwn))
                    ++cUnexpected;
                // Left unlocked when writes may race the close. Otherwise it is held to the end of
                // the round, so the handle cannot be closed between the bClosed test and the
                // write.
                std::unique_lock<std::mutex> lock(closing, std::defer_lock);
                if (!bWritesRaceTheClose)
                {
                    lock.lock();
                    // Skips only the shared write: the lock is released by its destructor, and the
                    // rounds go on so that the thread's own file still reaches 40 bytes.
                    if (bClosed)
                        continue;
                }
                DWORD cbWritten = 0;
                // The last error belongs to the calling thread, so another worker's failure cannot
                // change what is tested here. ERROR_INVALID_HANDLE is the one failure that the
                // close explains.
                if (WriteFile(hShared, "s", 1, &cbWritten, nullptr))
                    ++cSharedWrites;
                else if (GetLastError() != ERROR_INVALID_HANDLE)
                    ++cUnexpected;
            }
        });
    }
    // Only a hint to let workers run first. The checks hold wherever the close falls, even before
    // the first shared write.
    std::this_thread::yield();
    {
        // The inner scope releases the mutex before the joins; held longer, it would block workers
        // waiting in lock.lock() and the joins would not return.
        const std::lock_guard<std::mutex> lock(closing);
        EXPECT_TRUE(CloseHandle(hShared));
        bClosed = true;
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(cUnexpected.load(), 0);
    // Each successful write added one byte at the shared pointer. Two writes landing on the same
    // position, or one reported but lost, would make the file shorter than the count.
    EXPECT_EQ(ReadAll(Unix("shared")).size(), static_cast<size_t>(cSharedWrites.load()));
    for (int iThread = 0; iThread < 6; ++iThread)
        EXPECT_EQ(ReadAll(Unix("own" + std::to_string(iThread))), std::string(40, 'x'));
}

// GetACP is fixed when a process first asks, from its environment, so this runs in a
// fresh process (a re-executed death-test child, with a scratch folder of its own) with a
// Russian locale.
TEST_F(FileTest, PathInTheProcessCodePageNamesAUtf8File)
{
    bool bNeedsTheSystemCodePage = true;
    WX_STANDIN_DIFFERS(
        "the stand-in takes a process's ANSI code page from its locale variables; Windows has one "
        "for the whole system")
    {
        bNeedsTheSystemCodePage = false;
    }
    if (bNeedsTheSystemCodePage && GetACP() != 1251)
        GTEST_SKIP() << "needs the system code page 1251 (a Wine started in a Russian locale that the system has)";
    // The "threadsafe" style starts the test program anew for the child instead of only forking,
    // so the child does not inherit a code page that is already fixed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Has to stand before EXPECT_EXIT, so that the variable is in place when the child makes its
    // first GetACP call.
    const CScopedEnv locale("LC_ALL", "ru_RU.CP1251");
    const std::string sFolder = m_scratch.Path().string();
    // The child reports through its exit code, one bit per check: 1 code page, 2 create or close,
    // 4 the bad name, 8 the folder's content. An exit code of 10 would mean that 2 and 8 failed.
    // It removes its folder itself because std::exit does not run the destructors of local
    // objects, m_scratch's owner included.
    EXPECT_EXIT(
        {
            int iFailures = 0;
            if (GetACP() != 1251)
                iFailures |= 1;
            const std::string sName = DosPath(sFolder) + "\\\xcf\xf0\xe8\xe2\xe5\xf2.mp3";
            const HANDLE hFile =
                CreateFileA(sName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (hFile == INVALID_HANDLE_VALUE || !CloseHandle(hFile))
                iFailures |= 2;
            // 0x98 is no character of code page 1251: it becomes '?' and names nothing
            const std::string sBad = DosPath(sFolder) + "\\a\x98.mp3";
            WX_STANDIN_DIFFERS(
                "code page 1251 has no character 0x98: the stand-in (iconv) makes it '?', an invalid "
                "name; Wine converts it to U+0098 and creates the file")
            {
                // The last error is looked at only when the open failed, so an open that succeeds
                // sets the bit whatever error is left over.
                if (CreateFileA(sBad.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr) !=
                        INVALID_HANDLE_VALUE ||
                    GetLastError() != ERROR_INVALID_NAME)
                    iFailures |= 4;
            }
            // The Linux name, in UTF-8 (on Windows the narrow name would be in the code page).
            std::vector<std::u8string> names;
            for (const auto& entry : std::filesystem::directory_iterator(sFolder))
                names.push_back(entry.path().filename().u8string());
            if (names != std::vector<std::u8string>{u8"\u041f\u0440\u0438\u0432\u0435\u0442.mp3"})
                iFailures |= 8;
            std::filesystem::remove_all(sFolder);
            std::exit(iFailures);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
