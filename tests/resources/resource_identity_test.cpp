// The resources that a module embeds on Linux are those of the .res file that
// windres compiled from its script, found with the same bytes through the
// stand-in: for di3vud.so (loaded as a host loads it) and for this program,
// which embeds the resource fixture. The .res files are read here with a
// reader of this test's own, not the stand-in's; the Windows build compares
// the DLL's resource directory with the same kind of file
// (check_module_resources.py), so both platforms hold the same resources.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resource.h"

namespace
{

// A type or name: a number, or a name (ASCII, as the scripts' names are).
struct SId
{
    bool bNamed = false;
    WORD wNumber = 0;
    std::string sName;

    LPCSTR AsArgument() const { return bNamed ? sName.c_str() : MAKEINTRESOURCEA(wNumber); }
    bool Is(WORD w) const { return !bNamed && wNumber == w; }
    bool Is(std::string_view s) const { return bNamed && sName == s; }
};

std::ostream& operator<<(std::ostream& os, const SId& id)
{
    return id.bNamed ? os << '"' << id.sName << '"' : os << id.wNumber;
}

bool SameId(const SId& a, const SId& b)
{
    return a.bNamed == b.bNamed && a.wNumber == b.wNumber && a.sName == b.sName;
}

struct SRecord
{
    SId type;
    SId name;
    WORD wLanguage = 0;
    size_t offHeader = 0;
    std::string bytes;
};

std::string ReadFile(const char* pszPath)
{
    std::ifstream in(pszPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The records of a .res file, or nothing when it is malformed.
class CResReader
{
public:
    explicit CResReader(std::string file) : m_file(std::move(file)) {}

    std::optional<std::vector<SRecord>> Records() const
    {
        std::vector<SRecord> records;
        size_t pos = 0;
        while (pos < m_file.size())
        {
            DWORD cbData = 0;
            DWORD cbHeader = 0;
            if (!U32(pos, cbData) || !U32(pos + 4, cbHeader) || cbHeader < 32 ||
                m_file.size() - pos < static_cast<size_t>(cbHeader) + cbData)
                return std::nullopt;
            SRecord record;
            record.offHeader = pos;
            size_t at = pos + 8;
            if (!Id(at, pos + cbHeader, record.type) || !Id(at, pos + cbHeader, record.name))
                return std::nullopt;
            at = (at + 3) & ~size_t{3};
            if (at + 16 > pos + cbHeader || !U16(at + 6, record.wLanguage))
                return std::nullopt;
            record.bytes = m_file.substr(pos + cbHeader, cbData);
            if (!record.type.Is(WORD{0}))
                records.push_back(std::move(record));
            pos = (pos + cbHeader + cbData + 3) & ~size_t{3};
        }
        return records;
    }

    const std::string& File() const { return m_file; }

private:
    bool U16(size_t at, WORD& w) const
    {
        if (at + 2 > m_file.size())
            return false;
        w = static_cast<WORD>(static_cast<unsigned char>(m_file[at]) | static_cast<unsigned char>(m_file[at + 1]) << 8);
        return true;
    }
    bool U32(size_t at, DWORD& dw) const
    {
        WORD wLow = 0;
        WORD wHigh = 0;
        if (!U16(at, wLow) || !U16(at + 2, wHigh))
            return false;
        dw = static_cast<DWORD>(wLow) | static_cast<DWORD>(wHigh) << 16;
        return true;
    }
    bool Id(size_t& at, size_t end, SId& id) const
    {
        WORD w = 0;
        if (at + 2 > end || !U16(at, w))
            return false;
        if (w == 0xFFFF)
        {
            at += 4;
            return at <= end && U16(at - 2, id.wNumber);
        }
        id.bNamed = true;
        for (; at + 2 <= end && U16(at, w); at += 2)
        {
            if (w == 0)
            {
                at += 2;
                return !id.sName.empty();
            }
            if (w > 0x7F)
                return false;
            id.sName.push_back(static_cast<char>(w));
        }
        return false;
    }

    std::string m_file;
};

std::string_view BytesOf(HMODULE hModule, HRSRC hRes)
{
    const void* p = LockResource(LoadResource(hModule, hRes));
    return p == nullptr ? std::string_view()
                        : std::string_view(static_cast<const char*>(p), SizeofResource(hModule, hRes));
}

// The module under test: di3vud.so loaded through the dynamic loader, or
// this program.
class CModule
{
public:
    explicit CModule(const char* pszPath)
    {
        if (pszPath == nullptr)
        {
            m_hModule = nullptr;  // the program, as for FindResourceA
            return;
        }
        m_pLib = dlopen(pszPath, RTLD_NOW | RTLD_LOCAL);
        if (m_pLib == nullptr)
            return;
        if (void* pExport = dlsym(m_pLib, "WEXA_PLUGIN_ReadyToFinish"))
            GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCSTR>(pExport), &m_hModule);
    }
    ~CModule()
    {
        if (m_pLib != nullptr)
            dlclose(m_pLib);
    }
    CModule(const CModule&) = delete;
    CModule& operator=(const CModule&) = delete;

    bool Loaded(const char* pszPath) const { return pszPath == nullptr || m_hModule != nullptr; }
    HMODULE Handle() const { return m_hModule; }

private:
    void* m_pLib = nullptr;
    HMODULE m_hModule = nullptr;
};

struct SModuleCase
{
    const char* pszCase;
    const char* pszModule;  // null: this program
    const char* pszResFile;
};

void PrintTo(const SModuleCase& c, std::ostream* pOut)
{
    *pOut << c.pszCase;
}

class ResourceIdentity : public testing::TestWithParam<SModuleCase>
{
protected:
    void SetUp() override
    {
        m_reader.emplace(ReadFile(GetParam().pszResFile));
        auto records = m_reader->Records();
        ASSERT_TRUE(records.has_value()) << GetParam().pszResFile << " is no well-formed .res file";
        ASSERT_FALSE(records->empty()) << GetParam().pszResFile << " holds no resources";
        m_records = std::move(*records);
        m_module.emplace(GetParam().pszModule);
        ASSERT_TRUE(m_module->Loaded(GetParam().pszModule)) << dlerror();
    }

    std::optional<CResReader> m_reader;
    std::vector<SRecord> m_records;
    std::optional<CModule> m_module;
};

TEST_P(ResourceIdentity, EveryResourceIsFoundWithItsBytes)
{
    const HMODULE hModule = m_module->Handle();
    for (const SRecord& record : m_records)
    {
        SCOPED_TRACE(testing::Message() << "type " << record.type << ", name " << record.name << ", language 0x"
                                        << std::hex << record.wLanguage);
        HRSRC hRes = FindResourceExA(hModule, record.type.AsArgument(), record.name.AsArgument(), record.wLanguage);
        ASSERT_NE(hRes, nullptr);
        EXPECT_EQ(SizeofResource(hModule, hRes), record.bytes.size());
        EXPECT_EQ(BytesOf(hModule, hRes), record.bytes);
        // A resource in one language only is found without a language too.
        const auto nLanguages = std::count_if(m_records.begin(), m_records.end(), [&](const SRecord& other) {
            return SameId(other.type, record.type) && SameId(other.name, record.name);
        });
        if (nLanguages == 1)
        {
            EXPECT_EQ(FindResourceA(hModule, record.name.AsArgument(), record.type.AsArgument()), hRes);
        }
    }
    RecordProperty("resources", static_cast<int>(m_records.size()));
    std::printf("%zu resources of %s found with their bytes\n", m_records.size(), GetParam().pszResFile);
}

TEST_P(ResourceIdentity, TheModuleHoldsTheFileAsItIs)
{
    // The stand-in's handle of a resource is the address of the resource's
    // record in the bytes that the module embeds; the file's first record
    // begins at its first byte.
    const HMODULE hModule = m_module->Handle();
    const SRecord& first = m_records.front();
    HRSRC hRes = FindResourceExA(hModule, first.type.AsArgument(), first.name.AsArgument(), first.wLanguage);
    ASSERT_NE(hRes, nullptr);
    const char* pEmbedded = reinterpret_cast<const char*>(hRes) - first.offHeader;
    EXPECT_EQ(std::string_view(pEmbedded, m_reader->File().size()), m_reader->File());
}

TEST_P(ResourceIdentity, StringsAreThoseOfTheirBlocks)
{
    const HMODULE hModule = m_module->Handle();
    int nStrings = 0;
    for (const SRecord& record : m_records)
    {
        if (!record.type.Is(WORD{6}) || record.name.bNamed)
            continue;
        // Sixteen counted UTF-16 strings; block n holds ids 16 * (n - 1) on.
        size_t at = 0;
        for (UINT i = 0; i < 16; ++i)
        {
            const UINT uId = (record.name.wNumber - 1u) * 16u + i;
            SCOPED_TRACE(uId);
            ASSERT_LE(at + 2, record.bytes.size());
            WORD cch = 0;
            std::memcpy(&cch, record.bytes.data() + at, sizeof cch);
            ASSERT_LE(at + 2 + 2u * cch, record.bytes.size());
            const std::string_view expected(record.bytes.data() + at + 2, 2u * cch);
            at += 2 + 2u * cch;
            const WCHAR* pString = nullptr;
            const int n = LoadStringW(hModule, uId, reinterpret_cast<LPWSTR>(&pString), 0);
            EXPECT_EQ(n, cch);
            if (cch != 0)
            {
                ASSERT_NE(pString, nullptr);
                EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(pString), 2u * static_cast<size_t>(n)),
                          expected);
                ++nStrings;
            }
        }
        EXPECT_EQ(at, record.bytes.size()) << "bytes after the block's sixteenth string";
    }
    EXPECT_GT(nStrings, 0);
}

INSTANTIATE_TEST_SUITE_P(Modules, ResourceIdentity,
                         testing::Values(SModuleCase{"module", WX_MODULE_FILE, WX_MODULE_RES},
                                         SModuleCase{"program", nullptr, WX_FIXTURE_RES}),
                         [](const testing::TestParamInfo<SModuleCase>& param) { return param.param.pszCase; });

const SRecord* Find(const std::vector<SRecord>& records, const SId& type, const SId& name)
{
    for (const SRecord& record : records)
    {
        if (SameId(record.type, type) && SameId(record.name, name))
            return &record;
    }
    return nullptr;
}

TEST(ModuleResources, TheTextTableAndTheBuiltInTexts)
{
    // The module has the text table that nlsgen.py built, byte for byte, and
    // the string block of the built-in texts.
    const auto records = CResReader(ReadFile(WX_MODULE_RES)).Records();
    ASSERT_TRUE(records.has_value());
    const SRecord* pTable = Find(*records, SId{true, 0, "NLSDATA"}, SId{false, IDR_NLSDATA, ""});
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(pTable->wLanguage, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    EXPECT_TRUE(pTable->bytes == ReadFile(WX_NLS_TABLE));
    for (const WORD wId : {IDS_EXPERT, IDS_CHANNEL_JOINT_STEREO})
    {
        SCOPED_TRACE(wId);
        EXPECT_NE(Find(*records, SId{false, 6, ""}, SId{false, static_cast<WORD>((wId >> 4) + 1), ""}), nullptr);
    }
}

TEST(FixtureResources, CompiledAsTheStandInTestsExpect)
{
    // What resource_test.cpp and loadstring_test.cpp rely on, here and under
    // Windows: names and types stored in capitals, an empty resource, and
    // string ids spread over blocks 1, 2, 3 and 4096.
    const auto records = CResReader(ReadFile(WX_FIXTURE_RES)).Records();
    ASSERT_TRUE(records.has_value());
    const SRecord* pBlob = Find(*records, SId{true, 0, "TESTDATA"}, SId{false, 1005, ""});
    ASSERT_NE(pBlob, nullptr);
    EXPECT_EQ(pBlob->bytes, std::string_view("bytes of a custom resource\0with a NUL\n", 38));
    const SRecord* pEmpty = Find(*records, SId{true, 0, "TESTDATA"}, SId{false, 7, ""});
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_TRUE(pEmpty->bytes.empty());
    EXPECT_NE(Find(*records, SId{false, 300, ""}, SId{true, 0, "GREETING"}), nullptr);
    std::vector<WORD> blocks;
    for (const SRecord& record : *records)
    {
        EXPECT_EQ(record.wLanguage, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        if (record.type.Is(WORD{6}))
            blocks.push_back(record.name.wNumber);
    }
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(blocks, (std::vector<WORD>{1, 2, 3, 4096}));
}

}  // namespace
