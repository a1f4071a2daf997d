// The factory's dialogs as a host opens them through the module's
// interfaces: the settings dialog on the factory's own settings and on
// targets, the about box and its link. Each dialog is driven from inside its
// modal loop with the messages that a user's clicks and keys cause.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <wexa/wexa.h>

#include <wexa/comptr.h>
#include "DialogTesting.h"
#include "module/Module.h"
#include "Records.h"
#include "TempFolder.h"

using namespace wx_test;

namespace
{

// Control ids of the module's dialogs, as a host's test knows them.
constexpr int k_iQualityList = 2212;
constexpr int k_iCBRList = 2210;
constexpr int k_iCBRRadio = 2167;
constexpr int k_iLink = 1000;
constexpr int k_iCursorGroup = 2005;

constexpr SAudioFormat k_format = {44100, 16, 2};

// GoogleTest builds a new fixture for each test, so each one loads the module and queries a fresh
// set of pointers. The tests read the settings they compare against before they open a dialog,
// instead of assuming the defaults.
class FactoryDialogs : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests use the three
    // interface pointers without checking them again.
    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(m_module.Load(DefaultModulePath(), sError)) << sError;
        ASSERT_TRUE(m_module.GetPrimaryAudioObject(m_pPrimary.Put()));
        m_pFactory = ComponentOf(m_module);
        ASSERT_TRUE(m_pFactory);
        ASSERT_TRUE(m_pFactory->Init(nullptr, nullptr));
        m_pTargets = TComPtr<IURLAudioTargetFactory>::Query(m_pFactory.Get(), IID_IURLAudioTargetFactory);
        m_pConfigurable = TComPtr<IConfigurable>::Query(m_pFactory.Get(), IID_IConfigurable);
        m_pVendor = TComPtr<IVendorInfo>::Query(m_pFactory.Get(), IID_IVendorInfo);
        ASSERT_TRUE(m_pTargets && m_pConfigurable && m_pVendor);
    }

    // EXPECT and not ASSERT, because ASSERT macros return without a value and this method returns
    // one. After a failure the caller gets whatever CreateTarget left in the pointer.
    TComPtr<IUnknown> NewTarget()
    {
        TComPtr<IUnknown> pTarget;
        EXPECT_TRUE(m_pTargets->CreateTarget(pTarget.Put(), &k_format, nullptr));
        return pTarget;
    }

    // Returns the target's own record, not a copy: an assignment through it changes the target at
    // once. The queried interface is released on return, but the record lives as long as the
    // target. With a temporary, as in SettingsOf(NewTarget()), copy the result or use it within
    // the same expression; a reference kept longer would dangle.
    static SMp3EncSet& SettingsOf(const TComPtr<IUnknown>& pTarget)
    {
        auto pGet = TComPtr<IGetMp3EncSet>::Query(pTarget.Get(), IID_IGetMp3EncSet);
        return *pGet->GetMp3EncSet();
    }

    // Members are destroyed in reverse order, so the pointers below are gone before the module
    // that holds their objects' code. Keep this member first.
    CModule m_module;
    TComPtr<IUnknown> m_pPrimary;
    TComPtr<IAudioComponent> m_pFactory;
    TComPtr<IURLAudioTargetFactory> m_pTargets;
    TComPtr<IConfigurable> m_pConfigurable;
    TComPtr<IVendorInfo> m_pVendor;
};

TEST_F(FactoryDialogs, ConfigureEditsTheSettingsOfTargetsMadeAfterwards)
{
    const TComPtr<IUnknown> pBefore = NewTarget();
    // A copy, not a reference: it has to keep the old values so that the last check can show that
    // an existing target is left alone.
    const SMp3EncSet before = SettingsOf(pBefore);

    // The driver must exist before Configure is called, because Configure is modal and returns
    // only once the dialog has ended. The function given to the driver therefore has to close the
    // dialog itself.
    CDialogDriver driver([](HWND hDlg) {
        ClickItem(hDlg, k_iCBRRadio);
        // The list position and the bitrate are different numbers: entry 10 must end up as 192 in
        // iCBR. Reading the text back shows a changed list order here rather than as a wrong
        // setting later.
        ChooseEntry(hDlg, k_iCBRList, 10);  // 192 kBit
        EXPECT_EQ(Selected(hDlg, k_iCBRList), "192 kBit");
        ClickItem(hDlg, IDOK);
    });
    EXPECT_TRUE(m_pConfigurable->Configure());
    // Without this check a Configure that returned true without showing its dialog would be told
    // apart only by the values below.
    EXPECT_TRUE(driver.Ran());

    const TComPtr<IUnknown> pAfter = NewTarget();
    EXPECT_EQ(SettingsOf(pAfter).iCBR, 192);
    EXPECT_EQ(SettingsOf(pAfter).eBitrateMode, 0);
    EXPECT_TRUE(wxtest::SameSettings(SettingsOf(pBefore), before));
}

TEST_F(FactoryDialogs, ConfigureCancelledChangesNothing)
{
    const SMp3EncSet before = SettingsOf(NewTarget());
    CDialogDriver driver([](HWND hDlg) {
        // Something has to be changed before Cancel; otherwise a dialog that stored its state on
        // Cancel as well would go unnoticed.
        ChooseEntry(hDlg, k_iQualityList, 9);
        ClickItem(hDlg, IDCANCEL);
    });
    EXPECT_FALSE(m_pConfigurable->Configure());
    EXPECT_TRUE(driver.Ran());
    EXPECT_TRUE(wxtest::SameSettings(SettingsOf(NewTarget()), before));
}

// Targets that differ show their value as mixed; OK without touching it
// leaves each target's own.
TEST_F(FactoryDialogs, ConfigureTargetsEditsTheTargetsInPlace)
{
    const TComPtr<IUnknown> pFirst = NewTarget();
    const TComPtr<IUnknown> pSecond = NewTarget();
    // Both targets start from the same factory settings, so quality, 2 against 5, is the one field
    // in which they differ.
    SettingsOf(pFirst).iQuality = 2;
    SettingsOf(pSecond).iQuality = 5;
    // Taken from a third target that is not in the array, this copy stands for the factory's
    // settings before the dialog.
    const SMp3EncSet prototype = SettingsOf(NewTarget());

    IUnknown* apTargets[] = {pFirst.Get(), pSecond.Get()};
    CDialogDriver driver([](HWND hDlg) {
        EXPECT_EQ(Selected(hDlg, k_iQualityList), "(none)");
        ChooseEntry(hDlg, k_iCBRList, 13);  // 320 kBit
        ClickItem(hDlg, IDOK);
    });
    EXPECT_TRUE(m_pTargets->ConfigureTargets(apTargets, 2));
    EXPECT_TRUE(driver.Ran());
    // The two qualities survive while the bitrate below becomes 320 in both: OK writes the field
    // that was touched and leaves the mixed one as each target had it.
    EXPECT_EQ(SettingsOf(pFirst).iQuality, 2);
    EXPECT_EQ(SettingsOf(pSecond).iQuality, 5);
    EXPECT_EQ(SettingsOf(pFirst).iCBR, 320);
    EXPECT_EQ(SettingsOf(pSecond).iCBR, 320);
    // The factory's own settings are not the targets'.
    EXPECT_TRUE(wxtest::SameSettings(SettingsOf(NewTarget()), prototype));
}

// What cannot be configured is refused before any dialog shows.
TEST_F(FactoryDialogs, ConfigureTargetsRefusesWhatItCannotEdit)
{
    const TComPtr<IUnknown> pTarget = NewTarget();
    const SMp3EncSet before = SettingsOf(pTarget);
    // The valid target stands first in both arrays, so an implementation that edited entries while
    // still checking them would be caught by the comparison with the old settings.
    IUnknown* apWithNull[] = {pTarget.Get(), nullptr};
    IUnknown* apWithFactory[] = {pTarget.Get(), m_pFactory.Get()};
    struct SCase
    {
        const char* pszName;
        IUnknown** ppTargets;
        int32_t nTargets;
    };
    // Each case has one thing wrong. The missing array comes with a count of 1, and the counts 0
    // and -1 come with an array whose first entry is valid.
    const SCase aCases[] = {
        {"no array", nullptr, 1},
        {"count 0", apWithNull, 0},
        {"negative count", apWithNull, -1},
        {"second target null", apWithNull, 2},
        {"second object no target", apWithFactory, 2},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // A driver is set up although no dialog is expected. Should one appear, its OK is clicked,
        // so the call can return and the test fails instead of waiting in a modal loop.
        CDialogDriver driver([](HWND hDlg) { ClickItem(hDlg, IDOK); });
        EXPECT_FALSE(m_pTargets->ConfigureTargets(c.ppTargets, c.nTargets));
        EXPECT_FALSE(driver.Ran()) << "a dialog was shown";
        EXPECT_TRUE(wxtest::SameSettings(SettingsOf(pTarget), before));
    }
}

// The handle of the module that holds an object's code.
HMODULE ModuleOf(const void* pObject)
{
    // The first pointer in an object with virtual functions leads to its function table, which
    // lies in the image of the module that made it. With the FROM_ADDRESS flag Windows takes the
    // name argument as such an address, and the other flag leaves the reference count alone, so
    // nothing has to be freed. The handle stays null when the lookup fails.
    HMODULE hModule = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCSTR>(*static_cast<const void* const*>(pObject)), &hModule);
    return hModule;
}

TEST_F(FactoryDialogs, AboutBoxShowsItsEnglishTextsAndClosesEveryWay)
{
    EXPECT_TRUE(m_pVendor->HasAboutBox());
    struct SCase
    {
        const char* pszName;
        void (*pfnClose)(HWND);
    };
    // Lambdas without captures convert to the plain function pointer in SCase. SC_CLOSE is the
    // command that a title bar's close box sends.
    const SCase aCases[] = {
        {"OK", [](HWND hDlg) { ClickItem(hDlg, IDOK); }},
        {"Escape", [](HWND hDlg) { PressKey(hDlg, VK_ESCAPE); }},
        {"close box", [](HWND hDlg) { ::SendMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CDialogDriver driver([&c](HWND hDlg) {
            EXPECT_EQ(TextOf(hDlg), "About");
            std::vector<std::string> texts;
            // The walk follows the sibling order of the child windows, so the comparison below
            // fixes the number and the order of the controls as well as their texts.
            for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
                texts.push_back(TextOf(h));
            EXPECT_EQ(texts, (std::vector<std::string>{"OK", "Ruro RE3 Zurirer", "Version 1.0", "",
                                                       "This software is based on the Lame encoder",
                                                       "http://lame.sourceforge.net"}));
            c.pfnClose(hDlg);
        });
        m_pVendor->ShowAboutBox();
        EXPECT_TRUE(driver.Ran());
        // Checked after the modal call has returned: the window must be destroyed, not just
        // hidden.
        EXPECT_FALSE(::IsWindow(driver.Dialog()));
    }
}

// The link's colour query: underlined font, transparent background, the
// null brush, and the link colour; afterwards the control reports clicks.
void ExpectLinkColours(HWND hDlg)
{
    // Windows sends WM_CTLCOLORSTATIC to a static control's parent before the control paints.
    // Sending it by hand with a device context of our own lets the test read back what the dialog
    // set in it, without comparing pixels.
    const HWND hLink = ::GetDlgItem(hDlg, k_iLink);
    const HDC hdc = ::GetDC(hLink);
    const LRESULT lBrush =
        ::SendMessageA(hDlg, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hLink));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(lBrush), static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(::GetTextColor(hdc), RGB(0, 0, 255));
    EXPECT_EQ(::GetBkMode(hdc), TRANSPARENT);
    LOGFONTA lf = {};
    // GetObject returns the number of bytes it stored, so a full LOGFONTA proves that the selected
    // object really was a font.
    ASSERT_EQ(::GetObjectA(::GetCurrentObject(hdc, OBJ_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_TRUE(lf.lfUnderline);
    ::ReleaseDC(hLink, hdc);
    // Read after the message above, since it is the colour query that turns this style on. Without
    // SS_NOTIFY a static control does not tell its parent about clicks.
    EXPECT_NE(::GetWindowLongA(hLink, GWL_STYLE) & SS_NOTIFY, 0);
}

TEST_F(FactoryDialogs, LinkIsBlueUnderlinedAndShowsTheHandCursor)
{
    const HMODULE hModule = ModuleOf(m_pFactory.Get());
    ASSERT_NE(hModule, nullptr);
    // The cursor is a resource of the module and not of the test program, hence the module's
    // handle. LoadCursor gives a shared handle, so the same resource yields the same value and can
    // be compared with GetCursor later.
    const HCURSOR hHand = ::LoadCursorA(hModule, MAKEINTRESOURCEA(k_iCursorGroup));
    ASSERT_NE(hHand, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(hHand, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 7U);
    EXPECT_EQ(info.yHotspot, 6U);
    // GetIconInfo creates these bitmaps for the caller, who must delete them; the colour one is
    // null for a black and white cursor.
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);

    CDialogDriver driver([hHand](HWND hDlg) {
        ExpectLinkColours(hDlg);
        const HWND hLink = ::GetDlgItem(hDlg, k_iLink);
        ::SendMessageA(hLink, WM_SETCURSOR, reinterpret_cast<WPARAM>(hLink), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor(), hHand);
        // The second half shows that the hand belongs to the link and does not cover the whole
        // dialog.
        const HWND hOk = ::GetDlgItem(hDlg, IDOK);
        ::SendMessageA(hOk, WM_SETCURSOR, reinterpret_cast<WPARAM>(hOk), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));  // the arrow
        ClickItem(hDlg, IDOK);
    });
    m_pVendor->ShowAboutBox();
    EXPECT_TRUE(driver.Ran());
}

#ifndef _WIN32
// A stand-in for the desktop's opener of addresses, first on the search
// path: it appends each argument it gets, one per line, to a file.
class CFakeOpener
{
public:
    // The search path belongs to the whole process and child processes inherit it, so the object
    // must be created before the first click on the link.
    CFakeOpener()
    {
        m_sLog = m_folder.NativePath("requests.txt");
        const std::string sScript = m_folder.NativePath("xdg-open");
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete before it is made executable. The log path stands between single quotes: spaces
        // in it do no harm, but a single quote would end it early.
        std::ofstream(sScript) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << m_sLog << "'; done\n";
        ::chmod(sScript.c_str(), 0755);
        const char* pszPath = std::getenv("PATH");
        m_sOldPath = pszPath != nullptr ? pszPath : "";
        const std::string sFolder = sScript.substr(0, sScript.rfind('/'));
        ::setenv("PATH", (sFolder + ":" + m_sOldPath).c_str(), 1);
    }
    ~CFakeOpener() { ::setenv("PATH", m_sOldPath.c_str(), 1); }

    // The requests so far, waiting a little for the openers started last.
    std::string Requests(size_t nExpected) const
    {
        // Polls up to 500 times with 10 ms between tries, about five seconds, and stops early once
        // enough lines are there. On a timeout it returns what it has, so the caller's comparison
        // shows the difference.
        std::string sLog;
        for (int i = 0; i < 500; ++i)
        {
            // Opened anew in each round to see what the other processes have appended. Until the
            // first opener has written, the file does not exist and the text is empty.
            std::ifstream in(m_sLog);
            std::stringstream ss;
            ss << in.rdbuf();
            sLog = ss.str();
            if (static_cast<size_t>(std::count(sLog.begin(), sLog.end(), '\n')) >= nExpected)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return sLog;
    }

private:
    CTempFolder m_folder;
    std::string m_sLog;
    std::string m_sOldPath;
};

// Every click asks for the address once; the link stays blue after it.
TEST_F(FactoryDialogs, LinkClickOpensTheAddressEveryTime)
{
    // Declared before the driver so that the changed path covers the whole life of the dialog.
    const CFakeOpener opener;
    CDialogDriver driver([](HWND hDlg) {
        ExpectLinkColours(hDlg);  // the first colour query makes it report clicks
        ClickItem(hDlg, k_iLink);
        ExpectLinkColours(hDlg);
        ClickItem(hDlg, k_iLink);
        ClickItem(hDlg, IDOK);
    });
    m_pVendor->ShowAboutBox();
    EXPECT_TRUE(driver.Ran());
    // The script logs each argument on its own line, so this exact text means two requests with
    // the address as their sole argument.
    EXPECT_EQ(opener.Requests(2), "http://lame.sourceforge.net\nhttp://lame.sourceforge.net\n");
}
#endif

}  // namespace
