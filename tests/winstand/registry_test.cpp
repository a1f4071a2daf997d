// The stand-in's registry of module resources: .res files registered by
// module handle, lookups confined to their module, the languages that
// FindResourceA and FindResourceExA choose, malformed arguments, malformed
// .res files and string blocks, and use from several threads at once.
#include <gtest/gtest.h>

#include <windows.h>
#include <winstand/resources.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

// Stand-ins for the load addresses of modules that are not really loaded.
alignas(16) char g_abModuleA[16];
alignas(16) char g_abModuleB[16];
HMODULE ModuleA()
{
    return reinterpret_cast<HMODULE>(g_abModuleA);
}
HMODULE ModuleB()
{
    return reinterpret_cast<HMODULE>(g_abModuleB);
}

// A type or name of a record: a number, or a name written as it is.
struct SId
{
    SId(int n) : wNumber(static_cast<WORD>(n)) {}
    SId(const char* psz) : pszName(psz) {}
    WORD wNumber = 0;
    const char* pszName = nullptr;
};

// Writes .res files the way resource compilers do: the empty record that
// marks the format, then one record per resource, each on a 4-byte boundary.
class CResWriter
{
public:
    explicit CResWriter(bool bMarker = true)
    {
        if (bMarker)
            Add(0, 0, 0, "");
    }

    CResWriter& Add(SId type, SId name, WORD wLanguage, std::string_view data)
    {
        std::vector<unsigned char> header;
        Put32(header, static_cast<DWORD>(data.size()));
        Put32(header, 0);  // the header size, filled in below
        PutId(header, type);
        PutId(header, name);
        while (header.size() % 4 != 0)
            header.push_back(0);
        Put32(header, 0);       // data version
        Put16(header, 0x1030);  // memory flags
        Put16(header, wLanguage);
        Put32(header, 0);  // version
        Put32(header, 0);  // characteristics
        const DWORD cbHeader = static_cast<DWORD>(header.size());
        std::memcpy(header.data() + 4, &cbHeader, sizeof cbHeader);
        m_bytes.insert(m_bytes.end(), header.begin(), header.end());
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
        return *this;
    }

    std::vector<unsigned char> Bytes() const { return m_bytes; }

private:
    static void Put16(std::vector<unsigned char>& out, WORD w)
    {
        out.push_back(static_cast<unsigned char>(w & 0xFF));
        out.push_back(static_cast<unsigned char>(w >> 8));
    }
    static void Put32(std::vector<unsigned char>& out, DWORD dw)
    {
        Put16(out, LOWORD(dw));
        Put16(out, HIWORD(dw));
    }
    static void PutId(std::vector<unsigned char>& out, const SId& id)
    {
        if (id.pszName == nullptr)
        {
            Put16(out, 0xFFFF);
            Put16(out, id.wNumber);
            return;
        }
        for (const char* p = id.pszName; *p != 0; ++p)
            Put16(out, static_cast<unsigned char>(*p));
        Put16(out, 0);
    }

    std::vector<unsigned char> m_bytes;
};

std::string_view BytesOf(HMODULE hModule, HRSRC hRes)
{
    const void* p = LockResource(LoadResource(hModule, hRes));
    return p == nullptr ? std::string_view()
                        : std::string_view(static_cast<const char*>(p), SizeofResource(hModule, hRes));
}

// A string block with entry 0 "Hi" and an entry 1 whose length runs past the block.
const std::string_view k_sBadStrings("\x02\0H\0i\0\x09\0x\0", 10);

class ResourceRegistry : public testing::Test
{
protected:
    void SetUp() override
    {
        m_resA = CResWriter()
                     .Add("NLSDATA", 1005, 0x0409, "data")
                     .Add(10, "NAMED", 0x0407, "da")
                     .Add(6, 1, 0x0409, k_sBadStrings)
                     .Bytes();
        m_resB = CResWriter().Add("OTHER", 1, 0x0409, "d").Bytes();
        ASSERT_TRUE(WinstandRegisterResources(ModuleA(), m_resA.data(), m_resA.size()));
        ASSERT_TRUE(WinstandRegisterResources(ModuleB(), m_resB.data(), m_resB.size()));
    }
    void TearDown() override
    {
        WinstandUnregisterResources(ModuleA());
        WinstandUnregisterResources(ModuleB());
    }

    std::vector<unsigned char> m_resA;
    std::vector<unsigned char> m_resB;
};

TEST_F(ResourceRegistry, LookupsStayInTheirModule)
{
    HRSRC hRes = FindResourceA(ModuleA(), MAKEINTRESOURCEA(1005), "nlsdata");
    ASSERT_NE(hRes, nullptr);
    EXPECT_EQ(BytesOf(ModuleA(), hRes), "data");
    // The bytes are those of the registered file, not a copy.
    const auto* pData = static_cast<const unsigned char*>(LockResource(LoadResource(ModuleA(), hRes)));
    EXPECT_GE(pData, m_resA.data());
    EXPECT_LT(pData, m_resA.data() + m_resA.size());
    EXPECT_NE(FindResourceA(ModuleA(), "named", MAKEINTRESOURCEA(10)), nullptr);

    SetLastError(0);
    EXPECT_EQ(FindResourceA(ModuleB(), MAKEINTRESOURCEA(1005), "NLSDATA"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    // A resource handle of module A means nothing to module B.
    SetLastError(0);
    EXPECT_EQ(SizeofResource(ModuleB(), hRes), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LoadResource(ModuleB(), hRes), nullptr);
    EXPECT_EQ(LoadResource(ModuleA(), nullptr), nullptr);
    // Nor does an address inside module A's bytes that begins no record.
    const auto hInside = reinterpret_cast<HRSRC>(reinterpret_cast<char*>(hRes) + 4);
    EXPECT_EQ(LoadResource(ModuleA(), hInside), nullptr);
    EXPECT_EQ(SizeofResource(ModuleA(), hInside), 0u);
}

TEST_F(ResourceRegistry, UnregisteredModuleHasNoResources)
{
    WinstandUnregisterResources(ModuleA());
    SetLastError(0);
    EXPECT_EQ(FindResourceA(ModuleA(), MAKEINTRESOURCEA(1005), "NLSDATA"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    EXPECT_NE(FindResourceA(ModuleB(), MAKEINTRESOURCEA(1), "OTHER"), nullptr);
    ASSERT_TRUE(WinstandRegisterResources(ModuleA(), m_resA.data(), m_resA.size()));
    EXPECT_NE(FindResourceA(ModuleA(), MAKEINTRESOURCEA(1005), "NLSDATA"), nullptr);
}

TEST_F(ResourceRegistry, AModuleRegistersItsResourcesOnce)
{
    SetLastError(0);
    EXPECT_FALSE(WinstandRegisterResources(ModuleA(), m_resB.data(), m_resB.size()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_NE(FindResourceA(ModuleA(), MAKEINTRESOURCEA(1005), "NLSDATA"), nullptr);
    EXPECT_EQ(FindResourceA(ModuleA(), MAKEINTRESOURCEA(1), "OTHER"), nullptr);
}

TEST_F(ResourceRegistry, MalformedNamesAreInvalidParameters)
{
    for (const char* pszName : {"#", "#70000", "#12a", "#-1"})
    {
        SCOPED_TRACE(pszName);
        SetLastError(0);
        EXPECT_EQ(FindResourceA(ModuleA(), pszName, "NLSDATA"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    // An empty name is a name that no resource has.
    SetLastError(0);
    EXPECT_EQ(FindResourceA(ModuleA(), "", "NLSDATA"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(FindResourceA(ModuleA(), nullptr, "NLSDATA"), nullptr);
    EXPECT_EQ(FindResourceA(ModuleA(), "#01005", "NLSDATA"), FindResourceA(ModuleA(), "#1005", "NLSDATA"));
    EXPECT_FALSE(WinstandRegisterResources(nullptr, m_resA.data(), m_resA.size()));
    EXPECT_FALSE(WinstandRegisterResources(ModuleB(), nullptr, 4));
}

TEST_F(ResourceRegistry, TruncatedStringBlockIsReadSafely)
{
    char sz[16] = "unchanged";
    EXPECT_EQ(LoadStringA(ModuleA(), 0, sz, sizeof sz), 2);
    EXPECT_STREQ(sz, "Hi");
    EXPECT_EQ(LoadStringA(ModuleA(), 1, sz, sizeof sz), 0);
    EXPECT_STREQ(sz, "");
    EXPECT_EQ(LoadStringA(ModuleA(), 5, sz, sizeof sz), 0);
    EXPECT_EQ(LoadStringA(ModuleA(), 0, nullptr, 10), 0);
    EXPECT_EQ(LoadStringA(ModuleA(), 0, sz, 0), 0);

    WCHAR wsz[16] = u"unchanged";
    EXPECT_EQ(LoadStringW(ModuleA(), 0, wsz, 16), 2);
    EXPECT_EQ(std::u16string_view(wsz), u"Hi");
    // A string that the block cuts off is no string: the buffer stays as it
    // is, as for a block that does not exist.
    EXPECT_EQ(LoadStringW(ModuleA(), 1, wsz, 16), 0);
    EXPECT_EQ(std::u16string_view(wsz), u"Hi");
    const WCHAR* pString = nullptr;
    EXPECT_EQ(LoadStringW(ModuleA(), 1, reinterpret_cast<LPWSTR>(&pString), 0), 0);
    EXPECT_EQ(pString, nullptr);
    EXPECT_EQ(LoadStringW(ModuleA(), 0, nullptr, 16), 0);
}

// Sets LC_ALL for the life of the object, then puts back what was there.
class CScopedLocale
{
public:
    explicit CScopedLocale(const char* pszLocale)
    {
        if (const char* pszOld = std::getenv("LC_ALL"))
            m_old = pszOld;
        setenv("LC_ALL", pszLocale, 1);
    }
    ~CScopedLocale()
    {
        if (m_old)
            setenv("LC_ALL", m_old->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    CScopedLocale(const CScopedLocale&) = delete;
    CScopedLocale& operator=(const CScopedLocale&) = delete;

private:
    std::optional<std::string> m_old;
};

struct SLanguageCase
{
    const char* pszLocale;
    WORD wName;
    int iLanguage;            // FindResourceExA's language, or -1 for FindResourceA
    const char* pszExpected;  // the chosen resource's bytes, or null for none
};

TEST(ResourceLanguages, ChosenAsWindowsChoosesThem)
{
    // Resource 1 in German, French and British English; 2 in German, French
    // and neutral; 3 in French and neutral Dutch; 4 in US and British
    // English, German and neutral German. The choices are those that Wine
    // makes for the same resources.
    const std::vector<unsigned char> res = CResWriter()
                                               .Add("DATA", 1, 0x0407, "de")
                                               .Add("DATA", 1, 0x040c, "fr")
                                               .Add("DATA", 1, 0x0809, "en-GB")
                                               .Add("DATA", 2, 0x0407, "de")
                                               .Add("DATA", 2, 0x040c, "fr")
                                               .Add("DATA", 2, 0x0000, "neutral")
                                               .Add("DATA", 3, 0x040c, "fr")
                                               .Add("DATA", 3, 0x0013, "nl")
                                               .Add("DATA", 4, 0x0409, "en-US")
                                               .Add("DATA", 4, 0x0407, "de")
                                               .Add("DATA", 4, 0x0809, "en-GB")
                                               .Add("DATA", 4, 0x0007, "German")
                                               .Bytes();
    ASSERT_TRUE(WinstandRegisterResources(ModuleA(), res.data(), res.size()));
    const SLanguageCase aCases[] = {
        // FindResourceA: neutral, the thread's language, its primary
        // language, US English, else the lowest language.
        {"C", 1, -1, "de"},
        {"fr_FR.UTF-8", 1, -1, "fr"},
        {"de_AT.UTF-8", 1, -1, "de"},
        {"ja_JP.UTF-8", 1, -1, "de"},
        {"fr_FR.UTF-8", 2, -1, "neutral"},
        {"C", 3, -1, "nl"},
        {"fr_FR.UTF-8", 3, -1, "fr"},
        {"C", 4, -1, "en-US"},
        {"en_GB.UTF-8", 4, -1, "en-GB"},
        {"de_DE.UTF-8", 4, -1, "de"},
        {"de_AT.UTF-8", 4, -1, "German"},
        {"fr_FR.UTF-8", 4, -1, "en-US"},
        // FindResourceExA with a neutral language is FindResourceA.
        {"fr_FR.UTF-8", 1, 0x0000, "fr"},
        // With a language: that one, its primary language or neutral, and
        // nothing else, whatever the thread's.
        {"fr_FR.UTF-8", 1, 0x0407, "de"},
        {"C", 1, 0x0809, "en-GB"},
        {"C", 1, 0x0c07, nullptr},
        {"fr_FR.UTF-8", 1, 0x0413, nullptr},
        {"C", 2, 0x0407, "de"},
        {"C", 2, 0x0c07, "neutral"},
        {"C", 3, 0x0413, "nl"},
        {"C", 3, 0x0407, nullptr},
        {"C", 4, 0x0c07, "German"},
    };
    for (const SLanguageCase& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.pszLocale << ", resource " << c.wName << ", language " << c.iLanguage);
        const CScopedLocale locale(c.pszLocale);
        SetLastError(0);
        HRSRC hRes = c.iLanguage < 0 ? FindResourceA(ModuleA(), MAKEINTRESOURCEA(c.wName), "DATA")
                                     : FindResourceExA(ModuleA(), "DATA", MAKEINTRESOURCEA(c.wName),
                                                       static_cast<WORD>(c.iLanguage));
        if (c.pszExpected == nullptr)
        {
            EXPECT_EQ(hRes, nullptr);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
        }
        else
        {
            EXPECT_EQ(BytesOf(ModuleA(), hRes), c.pszExpected);
        }
    }
    WinstandUnregisterResources(ModuleA());
}

struct SMalformed
{
    const char* pszCase;
    std::vector<unsigned char> bytes;
};

// A record's bytes with one field changed.
std::vector<unsigned char> Patched(std::vector<unsigned char> bytes, size_t off, std::vector<unsigned char> with)
{
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(off));
    return bytes;
}

TEST(ResourceFiles, MalformedFilesAreRefused)
{
    // One record after the 32-byte marker: sizes at 32 and 36, the type at 40.
    const std::vector<unsigned char> good = CResWriter().Add("T", 1, 0x0409, "data").Bytes();
    std::vector<unsigned char> truncated(good.begin(), good.end() - 8);
    std::vector<unsigned char> shortTail(good.begin(), good.begin() + 32 + 6);
    std::vector<unsigned char> unterminated(good.begin() + 32, good.begin() + 32 + 12);
    unterminated[4] = 12;  // a header of 12 bytes ends inside the type's name
    const SMalformed aCases[] = {
        {"data past the end", truncated},
        {"a header cut off after its sizes", shortTail},
        {"a header size below the smallest header", Patched(good, 36, {16, 0, 0, 0})},
        {"a header size that is no multiple of 4", Patched(good, 36, {34, 0, 0, 0})},
        {"a header size past the end", Patched(good, 36, {0, 1, 0, 0})},
        {"a data size past the end", Patched(good, 32, {5, 0, 0, 0})},
        {"a data size near 4 GiB", Patched(good, 32, {0xFC, 0xFF, 0xFF, 0xFF})},
        {"a name without its NUL in the header", unterminated},
        {"an empty name", Patched(good, 40, {0, 0})},
        {"type 0 with data", CResWriter(false).Add(0, 0, 0, "x").Bytes()},
        {"the same resource twice", CResWriter().Add("T", 1, 0x0409, "a").Add("T", 1, 0x0409, "b").Bytes()},
    };
    for (const SMalformed& c : aCases)
    {
        SCOPED_TRACE(c.pszCase);
        SetLastError(0);
        EXPECT_FALSE(WinstandRegisterResources(ModuleA(), c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
        // Nothing was registered.
        EXPECT_TRUE(WinstandRegisterResources(ModuleA(), good.data(), good.size()));
        WinstandUnregisterResources(ModuleA());
    }
}

TEST(ResourceFiles, WhatCompilersMayLeaveOutIsAccepted)
{
    // Without the marker record, and without the padding after the last
    // record's data; an empty file is a module without resources.
    const std::vector<unsigned char> noMarker = CResWriter(false).Add("T", 1, 0x0409, "abc").Bytes();
    const std::vector<unsigned char> unpadded(noMarker.begin(), noMarker.end() - 1);
    for (const std::vector<unsigned char>* pBytes : {&noMarker, &unpadded})
    {
        ASSERT_TRUE(WinstandRegisterResources(ModuleA(), pBytes->data(), pBytes->size()));
        EXPECT_EQ(BytesOf(ModuleA(), FindResourceA(ModuleA(), MAKEINTRESOURCEA(1), "T")), "abc");
        WinstandUnregisterResources(ModuleA());
    }
    ASSERT_TRUE(WinstandRegisterResources(ModuleA(), nullptr, 0));
    SetLastError(0);
    EXPECT_EQ(FindResourceA(ModuleA(), MAKEINTRESOURCEA(1), "T"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    WinstandUnregisterResources(ModuleA());
}

TEST(ResourceRegistryThreads, ModulesComeAndGoWhileOthersLookUp)
{
    constexpr int k_nThreads = 8;
    constexpr int k_nRounds = 2000;
    const std::vector<unsigned char> res = CResWriter().Add("OTHER", 1, 0x0409, "d").Bytes();
    std::vector<std::thread> aThreads;
    std::vector<char> abModules(static_cast<size_t>(k_nThreads) * 16);
    std::atomic<int> nFaults{0};
    for (int t = 0; t < k_nThreads; ++t)
    {
        aThreads.emplace_back([&, t] {
            HMODULE hModule = reinterpret_cast<HMODULE>(&abModules[static_cast<size_t>(t) * 16]);
            for (int i = 0; i < k_nRounds; ++i)
            {
                if (!WinstandRegisterResources(hModule, res.data(), res.size()))
                    ++nFaults;
                HRSRC hRes = FindResourceA(hModule, MAKEINTRESOURCEA(1), "OTHER");
                if (hRes == nullptr || SizeofResource(hModule, hRes) != 1)
                    ++nFaults;
                // The program's own resources stay in place throughout.
                if (FindResourceA(nullptr, MAKEINTRESOURCEA(1005), "TESTDATA") == nullptr)
                    ++nFaults;
                WinstandUnregisterResources(hModule);
                if (FindResourceA(hModule, MAKEINTRESOURCEA(1), "OTHER") != nullptr)
                    ++nFaults;
            }
        });
    }
    for (std::thread& thread : aThreads)
        thread.join();
    EXPECT_EQ(nFaults.load(), 0);
}

}  // namespace
