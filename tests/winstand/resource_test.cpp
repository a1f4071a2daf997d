// Finding, sizing, loading and locking this program's resources (compiled in
// from tests/resources/fixture/sample.rc), with Windows' own rules.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string_view>

#include "sample.h"

namespace
{

// Passes its own address, so Windows looks up the module whose image contains this code. With the
// unchanged-refcount flag no reference is taken, so callers need no FreeLibrary.
HMODULE ThisProgram()
{
    HMODULE hModule = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisProgram), &hModule);
    return hModule;
}

// The content of tests/resources/fixture/blob.bin.
constexpr std::string_view k_sBlob("bytes of a custom resource\0with a NUL\n", 38);

// Gives a view straight into the resource's memory, without a copy. The length comes from
// SizeofResource and not from a terminator, so NUL bytes inside the data are kept. hRes must have
// been found in the same hModule.
std::string_view BytesOf(HMODULE hModule, HRSRC hRes)
{
    const DWORD cb = SizeofResource(hModule, hRes);
    const void* p = LockResource(LoadResource(hModule, hRes));
    // A failed lock gives an empty view, so a comparison with real content fails instead of
    // reading through null.
    return p == nullptr ? std::string_view() : std::string_view(static_cast<const char*>(p), cb);
}

// pszName and pszType may carry a number in the pointer itself (MAKEINTRESOURCEA), so they must
// not be printed or read as text; only pszCase is fit for the trace.
struct SLookup
{
    const char* pszCase;
    LPCSTR pszName;
    LPCSTR pszType;
};

TEST(Resources, FoundByNumberNameAndHashForm)
{
    const SLookup aLookups[] = {
        {"numbers", MAKEINTRESOURCEA(IDR_BLOB), "TESTDATA"},
        {"type name in other case", MAKEINTRESOURCEA(IDR_BLOB), "TestData"},
        {"name in # form", "#1005", "testdata"},
        {"named resource of a numbered type", "Greeting", MAKEINTRESOURCEA(300)},
        {"named resource, type in # form", "GREETING", "#300"},
    };
    const HMODULE hSelf = ThisProgram();
    for (const SLookup& lookup : aLookups)
    {
        SCOPED_TRACE(lookup.pszCase);
        HRSRC hRes = FindResourceA(hSelf, lookup.pszName, lookup.pszType);
        ASSERT_NE(hRes, nullptr);
        // Every row expects the same 38 bytes, so the resource named Greeting under type 300 has
        // to hold the same content as the blob. The comparison includes the 11 bytes after the
        // embedded NUL.
        EXPECT_EQ(BytesOf(hSelf, hRes), k_sBlob);
    }
}

TEST(Resources, NullModuleIsTheProgram)
{
    HRSRC hRes = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_BLOB), "TESTDATA");
    ASSERT_NE(hRes, nullptr);
    EXPECT_EQ(hRes, FindResourceA(ThisProgram(), MAKEINTRESOURCEA(IDR_BLOB), "TESTDATA"));
    // The null module goes through SizeofResource and LoadResource here as well, not just through
    // the lookup.
    EXPECT_EQ(BytesOf(nullptr, hRes), k_sBlob);
}

TEST(Resources, EmptyResourceHasAnAddress)
{
    const HMODULE hSelf = ThisProgram();
    HRSRC hRes = FindResourceA(hSelf, MAKEINTRESOURCEA(IDR_EMPTY), "TESTDATA");
    ASSERT_NE(hRes, nullptr);
    EXPECT_EQ(SizeofResource(hSelf, hRes), 0u);
    // Called directly because BytesOf returns an empty view for a null address and for a zero size
    // alike, which would hide the difference tested here.
    EXPECT_NE(LockResource(LoadResource(hSelf, hRes)), nullptr);
}

TEST(Resources, MissingTypeAndMissingNameAreTold)
{
    const HMODULE hSelf = ThisProgram();
    // Cleared before each lookup, so an error code left by an earlier call cannot satisfy the
    // check.
    SetLastError(0);
    EXPECT_EQ(FindResourceA(hSelf, MAKEINTRESOURCEA(IDR_BLOB), "NOSUCHTYPE"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    SetLastError(0);
    EXPECT_EQ(FindResourceA(hSelf, MAKEINTRESOURCEA(IDR_BLOB + 1), "TESTDATA"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    SetLastError(0);
    // Name and type are swapped: the blob's number is no type here, so the lookup fails at the
    // type and never gets to the name.
    EXPECT_EQ(FindResourceA(hSelf, "TESTDATA", MAKEINTRESOURCEA(IDR_BLOB)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

TEST(Resources, StringTableIsStoredInBlocksOfSixteen)
{
    // Block 1 holds ids 0 to 15; its entry 1 is "Plain text" as a counted
    // UTF-16 string after the empty entry 0.
    const HMODULE hSelf = ThisProgram();
    // The resource name of a string block is (id >> 4) + 1, so ids 0 to 15 give name 1.
    HRSRC hRes = FindResourceA(hSelf, MAKEINTRESOURCEA(1), RT_STRING);
    ASSERT_NE(hRes, nullptr);
    const std::string_view bytes = BytesOf(hSelf, hRes);
    // Two bytes for entry 0's count, two for entry 1's count and ten UTF-16 units make 24. It is a
    // lower bound, as the block's other entries follow.
    ASSERT_GE(bytes.size(), 4u + 2 * 10);
    // Entry 0 has count 0; entry 1 has count 10, low byte first, in characters and not bytes. The
    // explicit length 4 keeps the NULs in the expected view.
    EXPECT_EQ(bytes.substr(0, 4), std::string_view("\0\0\x0a\0", 4));
    EXPECT_EQ(bytes.substr(4, 4), std::string_view("P\0l\0", 4));
    // The fixture's ids fall in blocks 1 (0 to 15), 2 (0x11 and 21), 3 (40)
    // and 4096 (0xFFFF); blocks between them do not exist.
    for (const WORD wBlock : {1, 2, 3, (IDS_LAST >> 4) + 1})
    {
        SCOPED_TRACE(wBlock);
        EXPECT_NE(FindResourceA(hSelf, MAKEINTRESOURCEA(wBlock), RT_STRING), nullptr);
    }
    // Numbering starts at 1, so 0 names no block. IDS_LAST >> 4 is 4095, the block just before the
    // last one.
    for (const WORD wBlock : {0, 4, 5, IDS_LAST >> 4})
    {
        SCOPED_TRACE(wBlock);
        EXPECT_EQ(FindResourceA(hSelf, MAKEINTRESOURCEA(wBlock), RT_STRING), nullptr);
    }
}

struct SLanguageLookup
{
    const char* pszCase;
    WORD wLanguage;
    bool bFound;
};

TEST(Resources, FindResourceExTakesTheLanguageOrNeutral)
{
    // The fixture's resources are in US English only. A language of the
    // caller's is that one, its primary language or neutral; never another.
    const SLanguageLookup aLookups[] = {
        {"neutral: as FindResourceA", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), true},
        {"US English", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), true},
        {"British English", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK), false},
        {"English", MAKELANGID(LANG_ENGLISH, SUBLANG_NEUTRAL), false},
        {"German", MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), false},
    };
    const HMODULE hSelf = ThisProgram();
    const HRSRC hAny = FindResourceA(hSelf, MAKEINTRESOURCEA(IDR_BLOB), "TESTDATA");
    ASSERT_NE(hAny, nullptr);
    for (const SLanguageLookup& lookup : aLookups)
    {
        SCOPED_TRACE(lookup.pszCase);
        SetLastError(0);
        // Type before name, unlike FindResourceA.
        HRSRC hRes = FindResourceExA(hSelf, "TESTDATA", MAKEINTRESOURCEA(IDR_BLOB), lookup.wLanguage);
        if (lookup.bFound)
        {
            // The same handle as the search without a language, so it is the same entry and not
            // merely one with equal content.
            EXPECT_EQ(hRes, hAny);
        }
        else
        {
            EXPECT_EQ(hRes, nullptr);
            // Type and name both exist, so the error has to single out the language.
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
        }
    }
}

}  // namespace
