// Numbered texts: LoadStringA's copying, truncation and conversion to the
// ANSI code page, LoadStringW's copies and read-only pointers, and
// CString::LoadString on top of them.
#include <gtest/gtest.h>

#include <windows.h>

#include <afx.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "sample.h"

namespace
{

HMODULE ThisProgram()
{
    HMODULE hModule = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisProgram), &hModule);
    return hModule;
}

struct SLoad
{
    UINT uId;
    int cchBuffer;
    const char* pszExpected;
};

// Loads into a buffer with a guard after it; checks the length returned
// against the text copied.
std::string Load(UINT uId, int cchBuffer)
{
    std::string buffer(static_cast<size_t>(cchBuffer) + 1, '#');
    const int n = LoadStringA(ThisProgram(), uId, buffer.data(), cchBuffer);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, cchBuffer);
    EXPECT_EQ(buffer[static_cast<size_t>(n)], '\0');
    EXPECT_EQ(buffer[static_cast<size_t>(cchBuffer)], '#');  // nothing written past the buffer
    return buffer.substr(0, static_cast<size_t>(n));
}

TEST(LoadStringA, CopiesAtMostOneLessThanTheBuffer)
{
    const SLoad aLoads[] = {
        {IDS_PLAIN, 100, "Plain text"},
        {IDS_PLAIN, 11, "Plain text"},
        {IDS_PLAIN, 10, "Plain tex"},
        {IDS_PLAIN, 6, "Plain"},
        {IDS_PLAIN, 1, ""},
        {IDS_QUOTES, 100, "Say \"hi\", \\ and\ttab"},
        {IDS_EMPTY_BLOCK_NEIGHBOUR, 100, "Last of the first block"},
        {IDS_SECOND_BLOCK, 100, "First of the second block"},
        {21, 100, "Chosen by #ifdef"},
        {IDS_LAST, 100, "The highest id"},
    };
    for (const SLoad& load : aLoads)
    {
        SCOPED_TRACE(testing::Message() << "id " << load.uId << ", buffer " << load.cchBuffer);
        EXPECT_EQ(Load(load.uId, load.cchBuffer), load.pszExpected);
    }
}

TEST(LoadStringA, MissingStringGivesZeroAndAnEmptyBuffer)
{
    // 5: in a block that exists; 16: first id of the second block; 100: in a
    // block that does not exist.
    for (const UINT uId : {5u, 16u, 100u, 20u})
    {
        SCOPED_TRACE(uId);
        EXPECT_EQ(Load(uId, 50), "");
    }
}

TEST(LoadStringA, ConvertsToTheAnsiCodePage1252)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "ANSI code page " << GetACP();
    EXPECT_EQ(Load(IDS_UMLAUTS, 50),
              "Gr\xfc\xdf"
              "e");
    EXPECT_EQ(Load(IDS_UMLAUTS, 4), "Gr\xfc");
    EXPECT_EQ(Load(IDS_JAPANESE, 50), "???");
}

TEST(LoadStringA, NeverCutsADoubleByteCharacterCodePage932)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "ANSI code page " << GetACP();
    const std::string sJapanese = "\x93\xfa\x96\x7b\x8c\xea";  // the three characters in code page 932
    EXPECT_EQ(Load(IDS_JAPANESE, 50), sJapanese);
    EXPECT_EQ(Load(IDS_JAPANESE, 7), sJapanese);
    EXPECT_EQ(Load(IDS_JAPANESE, 6), sJapanese.substr(0, 4));
    EXPECT_EQ(Load(IDS_JAPANESE, 4), sJapanese.substr(0, 2));
    EXPECT_EQ(Load(IDS_JAPANESE, 2), "");
}

// UTF-16 text as the platform's WCHAR (wchar_t on Windows, char16_t here).
using WString = std::basic_string<WCHAR>;
WString Wide(std::u16string_view s)
{
    return WString(s.begin(), s.end());
}

std::u16string LongText()
{
    std::u16string s;
    for (int i = 0; i < 150; ++i)
    {
        char sz[8];
        std::snprintf(sz, sizeof sz, "%03d-", i);
        s.append(sz, sz + 4);
    }
    return s;
}

// Loads into a buffer with a guard after it, as Load does.
WString LoadW(UINT uId, int cchBuffer)
{
    WString buffer(static_cast<size_t>(cchBuffer) + 1, WCHAR('#'));
    const int n = LoadStringW(ThisProgram(), uId, buffer.data(), cchBuffer);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, cchBuffer);
    EXPECT_EQ(buffer[static_cast<size_t>(n)], WCHAR('\0'));
    EXPECT_EQ(buffer[static_cast<size_t>(cchBuffer)], WCHAR('#'));
    return buffer.substr(0, static_cast<size_t>(n));
}

struct SLoadW
{
    UINT uId;
    int cchBuffer;
    std::u16string_view expected;
};

TEST(LoadStringW, CopiesTheUnitsAsTheyAreStored)
{
    const std::u16string sLong = LongText();
    const SLoadW aLoads[] = {
        {IDS_PLAIN, 100, u"Plain text"},
        {IDS_PLAIN, 11, u"Plain text"},
        {IDS_PLAIN, 10, u"Plain tex"},
        {IDS_PLAIN, 2, u"P"},
        {IDS_UMLAUTS, 50, u"Gr\u00fc\u00dfe"},
        {IDS_JAPANESE, 50, u"\u65e5\u672c\u8a9e"},
        {IDS_JAPANESE, 3, u"\u65e5\u672c"},
        {IDS_SECOND_BLOCK, 100, u"First of the second block"},
        {IDS_LONG, 601, sLong},
        {IDS_LONG, 600, std::u16string_view(sLong).substr(0, 599)},
        {IDS_LAST, 100, u"The highest id"},
    };
    for (const SLoadW& load : aLoads)
    {
        SCOPED_TRACE(testing::Message() << "id " << load.uId << ", buffer " << load.cchBuffer);
        EXPECT_TRUE(LoadW(load.uId, load.cchBuffer) == Wide(load.expected));
    }
}

TEST(LoadStringW, BufferOfZeroGivesAPointerIntoTheResources)
{
    const std::u16string sLong = LongText();
    const SLoadW aLoads[] = {
        {IDS_PLAIN, 0, u"Plain text"},
        {IDS_LONG, 0, sLong},
        {IDS_EMPTY_BLOCK_NEIGHBOUR, 0, u"Last of the first block"},
    };
    for (const SLoadW& load : aLoads)
    {
        SCOPED_TRACE(load.uId);
        const WCHAR* pString = nullptr;
        const int n = LoadStringW(ThisProgram(), load.uId, reinterpret_cast<LPWSTR>(&pString), 0);
        ASSERT_NE(pString, nullptr);
        EXPECT_TRUE(WString(pString, static_cast<size_t>(n)) == Wide(load.expected));
        // The same pointer every time: it is the resource, not a copy.
        const WCHAR* pAgain = nullptr;
        LoadStringW(ThisProgram(), load.uId, reinterpret_cast<LPWSTR>(&pAgain), 0);
        EXPECT_EQ(pAgain, pString);
    }
}

struct SUntouched
{
    const char* pszCase;
    UINT uId;
    int cchBuffer;
    bool bEmptied;  // the buffer starts with a NUL afterwards, else it is as it was
};

TEST(LoadStringW, NothingToCopyGivesZero)
{
    // Unlike LoadStringA, LoadStringW leaves the buffer alone when there is
    // no block for the id or no room for more than the NUL.
    const SUntouched aCases[] = {
        {"no such id in a block that exists", 5, 50, true},  {"first id of a block that exists", 16, 50, true},
        {"another id of a block that exists", 20, 50, true}, {"an id whose block does not exist", 100, 50, false},
        {"room for the NUL only", IDS_PLAIN, 1, false},
    };
    for (const SUntouched& c : aCases)
    {
        SCOPED_TRACE(c.pszCase);
        WString buffer(8, WCHAR('#'));
        EXPECT_EQ(LoadStringW(ThisProgram(), c.uId, buffer.data(), c.cchBuffer), 0);
        EXPECT_EQ(buffer[0], c.bEmptied ? WCHAR('\0') : WCHAR('#'));
        EXPECT_EQ(buffer[1], WCHAR('#'));
    }
    EXPECT_EQ(LoadStringW(ThisProgram(), IDS_PLAIN, nullptr, 10), 0);
}

TEST(CStringLoadString, LoadsTextsLongerThanAnyFirstGuess)
{
    std::string sLong;
    for (int i = 0; i < 150; ++i)
    {
        char sz[8];
        std::snprintf(sz, sizeof sz, "%03d-", i);
        sLong += sz;
    }
    CString s;
    EXPECT_TRUE(s.LoadString(IDS_LONG));
    EXPECT_EQ(s.Str(), sLong);
    EXPECT_TRUE(s.LoadString(IDS_PLAIN));
    EXPECT_EQ(s, "Plain text");
}

TEST(CStringLoadString, MissingTextGivesFalseAndEmpties)
{
    CString s("previous");
    EXPECT_FALSE(s.LoadString(5));
    EXPECT_TRUE(s.IsEmpty());
    s = "previous";
    EXPECT_FALSE(s.LoadString(100));
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
