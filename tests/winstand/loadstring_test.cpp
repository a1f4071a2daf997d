// Numbered texts: LoadStringA's copying, truncation and conversion to the
// ANSI code page, and CString::LoadString on top of it.
#include <gtest/gtest.h>

#include <windows.h>

#include <afx.h>

#include <cstdio>
#include <string>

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
    EXPECT_EQ(Load(IDS_UMLAUTS, 50), "Gr\xfc\xdf" "e");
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
