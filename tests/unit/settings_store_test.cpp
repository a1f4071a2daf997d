// The factory's settings in the registry, under a branch a fake host names.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <wexa/wexa.h>

#include "frame/HostContext.h"
#include "target/Mp3Tgt.h"
#include "target/Mp3TgtFactory.h"
#include "target/SettingsStore.h"
#include "Records.h"
#include "TargetPtr.h"

namespace
{

// A host context whose registry path names can be null.
class CFakeHost : public IHostRegistryPath
{
public:
    // Keeps the bare pointers, so the strings must outlive the host and must not be changed while
    // it is in use.
    CFakeHost(const char* pszFirst, const char* pszSecond) : m_pszFirst(pszFirst), m_pszSecond(pszSecond) {}
    HRESULT WXCALL QueryInterface(const IID& iid, void** ppv) override
    {
        // Answers for its own interface and for IUnknown; any other request gets a null pointer
        // and WX_E_NOINTERFACE, as COM rules ask.
        if (IsEqualIID(iid, IID_IHostRegistryPath) || IsEqualIID(iid, IID_IUnknown))
        {
            *ppv = static_cast<IHostRegistryPath*>(this);
            AddRef();
            return WX_S_OK;
        }
        *ppv = nullptr;
        return WX_E_NOINTERFACE;
    }
    ULONG WXCALL AddRef() override { return static_cast<ULONG>(++m_lCount); }
    // Does not delete at zero, because the tests create the host on the stack. The count is there
    // to be inspected.
    ULONG WXCALL Release() override { return static_cast<ULONG>(--m_lCount); }
    void WXCALL SetFirstKeyName(const char*) override {}
    const char* WXCALL GetFirstKeyName() override { return m_pszFirst; }
    void WXCALL SetSecondKeyName(const char*) override {}
    const char* WXCALL GetSecondKeyName() override { return m_pszSecond; }

    // Starts at 0 rather than 1, so balanced calls bring it back to 0, which the tests check after
    // a save.
    LONG m_lCount = 0;

private:
    const char* m_pszFirst;
    const char* m_pszSecond;
};

#ifndef _WIN32
// The registry file of this test program, removed when the program ends.
const std::string& RegistryFile()
{
    // The process id in the name keeps test programs that run at the same time from sharing one
    // registry file.
    static const std::string s_sFile = "/tmp/di3vud-unit-hkcu-" + std::to_string(::getpid()) + ".reg";
    return s_sFile;
}

class CRegistryFileRemover : public ::testing::Environment
{
public:
    // An environment is torn down once, after all tests have run, so tests of one run can share
    // the file. The result of the removal is ignored, as a file may not exist.
    void TearDown() override
    {
        for (const char* pszSuffix : {"", ".lock"})
            std::remove((RegistryFile() + pszSuffix).c_str());
    }
};
// The initializer registers the environment before main starts the tests. The framework takes
// ownership and deletes it, so the pointer must not be deleted here.
[[maybe_unused]] ::testing::Environment* const g_pRegistryFileRemover =
    ::testing::AddGlobalTestEnvironment(new CRegistryFileRemover);
#endif

class SettingsStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifndef _WIN32
        ::setenv("WEXA_HKCU", RegistryFile().c_str(), 1);
#endif
        // A random name gives each test its own branch, so values from an earlier test or run
        // cannot be taken for the result of this one.
        m_sFirst = "WexaTest" + std::to_string(std::random_device()());
        // The path the store is expected to build: the host's two key names, with Store as the
        // second, followed by the component's own key.
        m_sKeyPath = "Software\\" + m_sFirst + "\\Store\\Ruro RE3 Zurirer\\";
        ReplaceHostContext(nullptr);
    }
    void TearDown() override
    {
        ReplaceHostContext(nullptr);
    }

    // A prototype-like target whose record the store reads and writes.
    static TargetPtr NewRecordHolder()
    {
        // Each call makes a new target with its own settings, so what a second one holds after a
        // load must have come from the registry.
        return AdoptTarget(new CMp3Tgt({44100, 16, 2}, nullptr, nullptr));
    }

    // Returns false for a missing key, a missing value or one that is not four bytes long. The
    // type is handed back unchecked, so the caller has to compare it.
    bool ReadDword(const char* pszName, DWORD& dwValue, DWORD& dwType)
    {
        HKEY hKey = nullptr;
        if (RegOpenKeyA(HKEY_CURRENT_USER, m_sKeyPath.c_str(), &hKey) != ERROR_SUCCESS)
            return false;
        // In and out: the buffer size going in, the stored size coming back. Data longer than four
        // bytes makes the query fail.
        DWORD cb = sizeof dwValue;
        const LONG lResult = RegQueryValueExA(hKey, pszName, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwValue), &cb);
        RegCloseKey(hKey);
        return lResult == ERROR_SUCCESS && cb == 4;
    }

    // Opens instead of creating, so that asking does not itself make the key.
    bool KeyExists()
    {
        HKEY hKey = nullptr;
        if (RegOpenKeyA(HKEY_CURRENT_USER, m_sKeyPath.c_str(), &hKey) != ERROR_SUCCESS)
            return false;
        RegCloseKey(hKey);
        return true;
    }

    void SetValue(const char* pszName, DWORD dwType, const void* pData, DWORD cb)
    {
        HKEY hKey = nullptr;
        // Opens the key if it exists and creates it otherwise, so several values can be set one
        // after another.
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, m_sKeyPath.c_str(), &hKey), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(hKey, pszName, 0, dwType, static_cast<const BYTE*>(pData), cb), ERROR_SUCCESS);
        RegCloseKey(hKey);
    }

    std::string m_sFirst;
    // Not constant: a test shortens it to look at the parent key.
    std::string m_sKeyPath;
};

TEST_F(SettingsStore, SavesTenDwordsAndLoadsThemBack)
{
    CFakeHost host(m_sFirst.c_str(), "Store");
    ReplaceHostContext(&host);
    TargetPtr pRecord = NewRecordHolder();
    IAudioComponent& component = *TheMp3TgtFactory().AsAudioComponent();

    // A key that does not exist leaves every field as it was.
    LoadOrSaveSettings(ESettingsDirection::load, component, *pRecord);
    EXPECT_TRUE(wxtest::SameSettings(*pRecord->GetMp3EncSet(), WX_MP3ENCSET_DEFAULTS));
    EXPECT_FALSE(KeyExists());

    const SMp3EncSet saved = {.iQuality = 3,
                              .ChannelMode = 1,
                              .eBitrateMode = 1,
                              .iCBR = 192,
                              .iVBR = 7,
                              .bOriginal = 1,
                              .bPrivate = 0,
                              .bCopyright = 1,
                              .bWriteCRC = 1,
                              .ePaddingType = 2};
    *pRecord->GetMp3EncSet() = saved;
    // The host is still installed from above; without it the store would have no path to write to.
    LoadOrSaveSettings(ESettingsDirection::save, component, *pRecord);
    for (const auto& field : wxtest::k_aSettingsFields)
    {
        DWORD dwValue = 0;
        DWORD dwType = 0;
        // Fatal, so the type and value are not compared when nothing was read.
        ASSERT_TRUE(ReadDword(field.pszName, dwValue, dwType)) << field.pszName;
        EXPECT_EQ(dwType, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(static_cast<int32_t>(dwValue), saved.*field.pMember) << field.pszName;
    }
    EXPECT_EQ(host.m_lCount, 0);  // the registry path interface was released
#ifndef _WIN32
    // Exactly these ten values, all double words, in the registry file.
    std::ifstream file(std::getenv("WEXA_HKCU"));
    std::string sLine;
    // True while the lines read belong to the tested key. Each bracketed line sets it anew, so
    // values of other keys in the same file are not counted.
    bool bInKey = false;
    int nValues = 0;
    while (std::getline(file, sLine))
    {
        if (!sLine.empty() && sLine[0] == '[')
            bInKey = sLine == "[HKEY_CURRENT_USER\\" + m_sKeyPath.substr(0, m_sKeyPath.size() - 1) + "]";
        else if (bInKey && !sLine.empty())
        {
            ++nValues;
            EXPECT_NE(sLine.find("\"=dword:"), std::string::npos) << sLine;
        }
    }
    // The loop over the fields shows that each expected value is present; this count shows that no
    // further ones were written.
    EXPECT_EQ(nValues, 10);
#endif

    // A second holder that has not seen the saved values, so equality below proves the load.
    TargetPtr pLoaded = NewRecordHolder();
    LoadOrSaveSettings(ESettingsDirection::load, component, *pLoaded);
    EXPECT_TRUE(wxtest::SameSettings(*pLoaded->GetMp3EncSet(), saved));
}

TEST_F(SettingsStore, OneStoredValueAndAnOversizedStringLoadAsTheyShould)
{
    CFakeHost host(m_sFirst.c_str(), "Store");
    ReplaceHostContext(&host);
    const DWORD dw192 = 192;
    SetValue("iCBR", REG_DWORD, &dw192, sizeof dw192);
    const char szLong[] = "too long for a number";
    // The size includes the terminating zero: 22 bytes, well over the four that a number takes.
    SetValue("iQuality", REG_SZ, szLong, sizeof szLong);

    TargetPtr pRecord = NewRecordHolder();
    // The string cannot be loaded into the field, so this 2 must still be there afterwards. iCBR
    // is read, and the eight values that are not stored keep their defaults.
    pRecord->GetMp3EncSet()->iQuality = 2;
    LoadOrSaveSettings(ESettingsDirection::load, *TheMp3TgtFactory().AsAudioComponent(), *pRecord);
    SMp3EncSet expected = WX_MP3ENCSET_DEFAULTS;
    expected.iQuality = 2;
    expected.iCBR = 192;
    EXPECT_TRUE(wxtest::SameSettings(*pRecord->GetMp3EncSet(), expected));
}

TEST_F(SettingsStore, NoHostContextOrANullKeyNameTouchesNothing)
{
    TargetPtr pRecord = NewRecordHolder();
    IAudioComponent& component = *TheMp3TgtFactory().AsAudioComponent();
    // SetUp left no host installed, so this first save covers the case without a context.
    LoadOrSaveSettings(ESettingsDirection::save, component, *pRecord);
    EXPECT_FALSE(KeyExists());

    CFakeHost host(m_sFirst.c_str(), nullptr);
    ReplaceHostContext(&host);
    LoadOrSaveSettings(ESettingsDirection::save, component, *pRecord);
    // Looks one level higher than before: a store that created the first key and then stopped at
    // the null second name would be caught here, while the full path would miss it.
    m_sKeyPath = "Software\\" + m_sFirst;
    EXPECT_FALSE(KeyExists());
    // The interface has to be released on the early way out as well.
    EXPECT_EQ(host.m_lCount, 0);
}

}  // namespace
