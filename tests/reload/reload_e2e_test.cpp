// Loading, unloading and loading the plug-in module again in one process, as
// a host may: each load starts afresh, and an unloaded module is gone even
// when threads that used it (and made windows through the class library)
// are still alive.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <pthread.h>
#include <stdlib.h>
#endif

#include <wexa/wexa.h>

#include "DialogTesting.h"
#include "ReloadSession.h"
#include "Signal.h"
#include "TempFolder.h"

namespace
{
using PFN_MAKE_WINDOW = HWND (*)();
using PFN_THREAD_RECORDS = int (*)();

class ReloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifndef _WIN32
        setenv("WEXA_HKCU", m_folder.NativePath("hkcu.reg").c_str(), 1);
#endif
        m_sModule = DefaultModulePath();
        m_sProbe = ProbeModulePath();
    }
    void TearDown() override
    {
#ifndef _WIN32
        unsetenv("WEXA_HKCU");
#endif
    }

    // A key name of this test's own (short enough to be the ID3v1 title
    // too), so that runs in one registry do not meet.
    static std::string KeyName(const std::string& sWhat)
    {
        return "rl-" + sWhat;
    }

    // Checks the output of a session: MPEG frames first, the tag with the
    // session's title last.
    void ExpectEncoded(const std::string& sName, const std::string& sTitle) const
    {
        const std::string file = m_folder.ReadFile(sName);
        ASSERT_GT(file.size(), 128u + 1000u);
        EXPECT_EQ(static_cast<unsigned char>(file[0]), 0xFF);
        const std::string tag = file.substr(file.size() - 128);
        EXPECT_EQ(tag.substr(0, 3), "TAG");
        EXPECT_EQ(tag.substr(3, sTitle.size() + 1), sTitle + '\0');
    }

    CTempFolder m_folder;
    std::string m_sModule;
    std::string m_sProbe;
    const std::vector<int16_t> m_pcm = MakeMusicLikeSignal(44100, 0.5);
};

// Shows the factory's about box and settings dialog on the calling thread,
// each closed with OK from inside its loop, while a host context that tells
// the user's language is in place; the number of dialogs shown.
int ShowDialogs(CModule& module)
{
    wx_test::CLanguageHost host(0x0407);
    TComPtr<IUnknown> pPrimary;
    if (!module.GetPrimaryAudioObject(pPrimary.Put()))
        return 0;
    const auto pPrimaryComponent = TComPtr<IAudioComponent>::Query(pPrimary.Get(), IID_IAudioComponent);
    const TComPtr<IAudioComponent> pFactory = ComponentOf(module);
    const auto pVendor = TComPtr<IVendorInfo>::Query(pFactory.Get(), IID_IVendorInfo);
    const auto pConfigurable = TComPtr<IConfigurable>::Query(pFactory.Get(), IID_IConfigurable);
    if (!pPrimaryComponent || !pVendor || !pConfigurable || !pPrimaryComponent->Init(&host, nullptr))
        return 0;
    int nShown = 0;
    {
        wx_test::CDialogDriver driver([](HWND hDlg) { wx_test::ClickItem(hDlg, IDOK); });
        pVendor->ShowAboutBox();
        nShown += driver.Ran() ? 1 : 0;
    }
    {
        wx_test::CDialogDriver driver([](HWND hDlg) { wx_test::ClickItem(hDlg, IDOK); });
        nShown += pConfigurable->Configure() && driver.Ran() ? 1 : 0;
    }
    // The module holds no reference on the context: it goes before the host.
    pPrimaryComponent->Init(nullptr, nullptr);
    EXPECT_EQ(host.m_lCount, 0);
    return nShown;
}

TEST_F(ReloadTest, EachLoadStartsAfreshAndUnloadingLeavesNothingMapped)
{
    const struct
    {
        const char* pszName;
        bool bOnWorker;  // the session runs on a thread that outlives the unload
        bool bWindows;   // that thread also made windows and their objects
        bool bDialogs;   // that thread also showed the module's dialogs
    } cases[] = {
        {"host-thread", false, false, false},  {"host-thread-windows", false, true, false},
        {"worker", true, false, false},        {"worker-windows", true, true, false},
        {"worker-dialogs", true, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        for (int iRound = 0; iRound < 3; ++iRound)
        {
            SCOPED_TRACE("round " + std::to_string(iRound));
            const std::string sKey = KeyName(std::string(c.pszName) + "-" + std::to_string(iRound));
            const std::string sOutput = sKey + ".mp3";
            std::optional<CModule> module(std::in_place);
            std::optional<CLoadedLibrary> probe;
            std::string sError;
            ASSERT_TRUE(module->Load(m_sModule, sError)) << sError;
            PFN_MAKE_WINDOW pfnMakeWindow = nullptr;
            if (c.bWindows)
            {
                probe.emplace();
                ASSERT_TRUE(probe->Load(m_sProbe)) << m_sProbe;
                pfnMakeWindow = reinterpret_cast<PFN_MAKE_WINDOW>(probe->Find("WxProbeMakeWindow"));
                ASSERT_NE(pfnMakeWindow, nullptr);
            }
            const SSessionPlan plan{sKey, m_folder.Location(sOutput), &m_pcm, iRound > 0};
            std::string sSession;
            HWND hWindow = nullptr;
            int nDialogsShown = 0;
            auto job = [&] {
                sSession = RunSession(*module, plan);
                if (pfnMakeWindow != nullptr)
                    hWindow = pfnMakeWindow();
                if (c.bDialogs)
                    nDialogsShown = ShowDialogs(*module);
            };
            std::optional<CLingeringThread> worker;
            if (c.bOnWorker)
            {
                worker.emplace(job);
                worker->WaitForJob();
            }
            else
            {
                job();
            }
            EXPECT_EQ(sSession, "");
            if (c.bWindows)
            {
                EXPECT_NE(hWindow, nullptr);
            }
            if (c.bDialogs)
            {
                EXPECT_EQ(nDialogsShown, 2);
            }
            const std::string sComponent = FactoryName(*module);
            ASSERT_FALSE(sComponent.empty());
            EXPECT_EQ(module->ReadyToFinish(), 1);

            module.reset();
            probe.reset();
            EXPECT_FALSE(IsMapped(m_sModule));
            EXPECT_FALSE(IsMapped(m_sProbe));
            // The thread ends only now, with both modules gone.
            worker.reset();

            ExpectEncoded(sOutput, sKey);
            EXPECT_GE(StoredSettingsValue(sKey, sComponent.c_str(), "iQuality"), 0)
                << "Exit saved nothing through this load's host context";
        }
    }
}

TEST_F(ReloadTest, ThreadRecordsGoWithTheirThreads)
{
    CLoadedLibrary probe;
    ASSERT_TRUE(probe.Load(m_sProbe)) << m_sProbe;
    auto pfnMakeWindow = reinterpret_cast<PFN_MAKE_WINDOW>(probe.Find("WxProbeMakeWindow"));
    auto pfnRecords = reinterpret_cast<PFN_THREAD_RECORDS>(probe.Find("WxProbeThreadRecords"));
    ASSERT_TRUE(pfnMakeWindow != nullptr && pfnRecords != nullptr);
    const int nBefore = pfnRecords();
    int nDuring = -1;
    std::thread worker([&] {
        HWND hWnd = pfnMakeWindow();
        EXPECT_NE(hWnd, nullptr);
        nDuring = pfnRecords();
        ::DestroyWindow(hWnd);
    });
    worker.join();
    EXPECT_EQ(nDuring, nBefore + 1);
    EXPECT_EQ(pfnRecords(), nBefore);
}

// How many thread slots the process has left: all taken, counted and given
// back. A slot kept by an unloaded module is missing from the count.
int FreeThreadSlots()
{
#ifdef _WIN32
    std::vector<DWORD> taken;
    for (DWORD dwIndex; (dwIndex = ::TlsAlloc()) != TLS_OUT_OF_INDEXES;)
        taken.push_back(dwIndex);
    for (DWORD dwIndex : taken)
        ::TlsFree(dwIndex);
#else
    std::vector<pthread_key_t> taken;
    for (pthread_key_t key; pthread_key_create(&key, nullptr) == 0;)
        taken.push_back(key);
    for (pthread_key_t key : taken)
        pthread_key_delete(key);
#endif
    return static_cast<int>(taken.size());
}

// A process has about a thousand thread slots; a load that kept one would
// end the host after that many loads.
TEST_F(ReloadTest, MoreLoadsThanAProcessHasThreadSlots)
{
    const std::vector<int16_t> pcm = MakeMusicLikeSignal(44100, 0.05);
    const int nFreeBefore = FreeThreadSlots();
    constexpr int k_nRounds = 1100;
    for (int iRound = 0; iRound < k_nRounds; ++iRound)
    {
        CModule module;
        std::string sError;
        ASSERT_TRUE(module.Load(m_sModule, sError)) << "round " << iRound << ": " << sError;
        // A session every few rounds, the other rounds a bare load.
        if (iRound % 50 == 0)
        {
            const std::string sKey = KeyName("many-" + std::to_string(iRound));
            const SSessionPlan plan{sKey, m_folder.Location(sKey + ".mp3"), &pcm, false};
            ASSERT_EQ(RunSession(module, plan), "") << "round " << iRound;
        }
    }
    EXPECT_FALSE(IsMapped(m_sModule));
    EXPECT_EQ(FreeThreadSlots(), nFreeBefore);
}

}  // namespace
