// The settings dialog driven from inside its modal loop with the messages
// that a user's clicks and keys cause: what it shows for one record and for
// several, what OK writes and what Cancel does not, the enabling rule, the
// two layouts, the keyboard, and the language it speaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogTesting.h"
#include "Records.h"
#include "frame/HostContext.h"
#include "resources/resource.h"
#include "ui/Mp3EncAboutDlg.h"
#include "ui/Mp3EncSettingsDlg.h"

using namespace wx_test;

namespace
{

// Constant bitrate mode, yet iVBR holds 4 as well, so the tests can check that the disabled list
// keeps its value. Two flags are set and two clear, which lets one run see both checked and
// unchecked boxes.
constexpr SMp3EncSet k_typical = {.iQuality = 3,
                                  .ChannelMode = 1,
                                  .eBitrateMode = 0,
                                  .iCBR = 192,
                                  .iVBR = 4,
                                  .bOriginal = 1,
                                  .bPrivate = 0,
                                  .bCopyright = 1,
                                  .bWriteCRC = 0,
                                  .ePaddingType = 1};

// The controls that must be hidden while the dialog is collapsed and visible once it is expanded;
// a test walks this table in both states.
constexpr int k_aiExpertControls[] = {IDC_ORIGINAL, IDC_PRIVATE, IDC_COPYRIGHT, IDC_WRITE_CRC, IDC_PADDING_LIST};

// Keeps the dialog's result apart from the proof that the steps ran. Expectations inside the steps
// cannot fail if the steps are not reached, so a test that relies on them should look at bDriven
// too.
struct SDialogRun
{
    INT_PTR iResult;
    bool bDriven;
};

// Installs a host with an English language id around each test, so the expected texts are English
// unless a test swaps the host.
class SettingsDialog : public ::testing::Test
{
protected:
    void SetUp() override { ReplaceHostContext(&m_host); }
    void TearDown() override
    {
        // m_host is a member and dies with the fixture, so it has to be taken out of the context
        // before that. Its count starts and must end at zero; anything else means an unbalanced
        // AddRef or Release.
        ReplaceHostContext(nullptr);
        EXPECT_EQ(m_host.m_lCount, 0) << "the dialog kept a reference on the host's language";
    }

    // Runs the dialog on the records, with the steps inside its loop.
    static SDialogRun Run(std::vector<SMp3EncSet>& records, CDialogDriver::Steps steps)
    {
        // The dialog gets pointers to the vector's own elements and OK writes through them, so the
        // steps must not resize the vector while the dialog is open.
        std::vector<SMp3EncSet*> pointers;
        for (SMp3EncSet& record : records)
            pointers.push_back(&record);
        // DoModal blocks until the dialog closes, so the driver has to exist before it. It also
        // outlives the dialog, being declared first.
        CDialogDriver driver(std::move(steps));
        CMp3EncSettingsDlg dialog(pointers.data(), static_cast<int32_t>(pointers.size()));
        // Returns once something ends the modal loop, so every set of steps has to finish with OK,
        // Cancel or a key that does the same.
        const INT_PTR iResult = dialog.DoModal();
        return {iResult, driver.Ran()};
    }

    // 0x0409 is US English.
    CLanguageHost m_host{0x0409};
};

TEST_F(SettingsDialog, ShowsOneRecordCollapsedThenItsExpertValues)
{
    std::vector<SMp3EncSet> records = {k_typical};
    const SDialogRun run = Run(records, [](HWND hDlg) {
        EXPECT_EQ(Selected(hDlg, IDC_QUALITY_LIST), "3");
        EXPECT_EQ(Selected(hDlg, IDC_CBR_LIST), "192 kBit");
        EXPECT_EQ(Selected(hDlg, IDC_VBR_LIST), "4");
        EXPECT_EQ(Selected(hDlg, IDC_CHANNEL_MODE_LIST), "Joint Stereo");
        EXPECT_EQ(CheckOf(hDlg, IDC_CBR_RADIO), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(CheckOf(hDlg, IDC_VBR_RADIO), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_TRUE(IsItemEnabled(hDlg, IDC_CBR_LIST));
        // The enabling rule in constant bitrate mode: the VBR list still shows its stored 4,
        // checked above, but cannot be used.
        EXPECT_FALSE(IsItemEnabled(hDlg, IDC_VBR_LIST));
        EXPECT_EQ(ItemText(hDlg, IDC_EXPERT_TOGGLE), "Expert >>");
        for (const int iId : k_aiExpertControls)
            EXPECT_FALSE(IsItemVisible(hDlg, iId)) << "control " << iId << " shows while collapsed";

        // The same button opens and closes the expert part, and its caption tells which of the two
        // a click will do next.
        ClickItem(hDlg, IDC_EXPERT_TOGGLE);
        EXPECT_EQ(ItemText(hDlg, IDC_EXPERT_TOGGLE), "Expert <<");
        for (const int iId : k_aiExpertControls)
            EXPECT_TRUE(IsItemVisible(hDlg, iId)) << "control " << iId << " hidden while expanded";
        EXPECT_EQ(CheckOf(hDlg, IDC_ORIGINAL), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(CheckOf(hDlg, IDC_COPYRIGHT), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(CheckOf(hDlg, IDC_PRIVATE), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(CheckOf(hDlg, IDC_WRITE_CRC), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(Selected(hDlg, IDC_PADDING_LIST), "All");
        ClickItem(hDlg, IDOK);
    });
    // Fatal, because with undriven steps the checks inside them did not happen and the ones below
    // would prove little.
    ASSERT_TRUE(run.bDriven);
    EXPECT_EQ(run.iResult, IDOK);
    // OK without a change is a round trip: each value goes from record to control and back, so a
    // wrong mapping in one direction would show up here.
    EXPECT_TRUE(wxtest::SameSettings(records[0], k_typical));
}

TEST_F(SettingsDialog, ListsHoldTheirEntriesInOrder)
{
    // The order matters beyond looks, since other tests choose entries by index. Counting from 0,
    // entry 12 of the CBR list is 256 kBit and entry 2 of the channel modes is Mono.
    std::vector<SMp3EncSet> records = {k_typical};
    Run(records, [](HWND hDlg) {
        EXPECT_EQ(Entries(hDlg, IDC_QUALITY_LIST),
                  (std::vector<std::string>{"0 (highest/slowest)", "1", "2", "3", "4", "5 (good/fast)", "6", "7", "8",
                                            "9 (lowest/fastest)"}));
        EXPECT_EQ(Entries(hDlg, IDC_CBR_LIST),
                  (std::vector<std::string>{"32 kBit", "40 kBit", "48 kBit", "56 kBit", "64 kBit", "80 kBit", "96 kBit",
                                            "112 kBit", "128 kBit", "160 kBit", "192 kBit", "224 kBit", "256 kBit",
                                            "320 kBit"}));
        EXPECT_EQ(Entries(hDlg, IDC_VBR_LIST),
                  (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
        EXPECT_EQ(Entries(hDlg, IDC_CHANNEL_MODE_LIST), (std::vector<std::string>{"Stereo", "Joint Stereo", "Mono"}));
        EXPECT_EQ(Entries(hDlg, IDC_PADDING_LIST), (std::vector<std::string>{"No", "All", "Adjust"}));
        ClickItem(hDlg, IDCANCEL);
    });
}

// Every way of closing without OK leaves the records as they were, whatever
// was changed in the dialog.
TEST_F(SettingsDialog, CancelAfterChangesWritesNothing)
{
    struct SCase
    {
        const char* pszName;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*pfnClose)(HWND);
    };
    const SCase aCases[] = {
        {"Cancel button", [](HWND hDlg) { ClickItem(hDlg, IDCANCEL); }},
        {"Escape key", [](HWND hDlg) { PressKey(hDlg, VK_ESCAPE); }},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Built anew for each case, so a write by one way of closing cannot carry over into the
        // next.
        std::vector<SMp3EncSet> records = {k_typical};
        const SDialogRun run = Run(records, [&c](HWND hDlg) {
            // Changes one control of each kind: a list, a radio button and a check box. The expert
            // part is opened before the click on IDC_PRIVATE because that box is hidden until
            // then.
            ChooseEntry(hDlg, IDC_QUALITY_LIST, 7);
            ClickItem(hDlg, IDC_VBR_RADIO);
            ClickItem(hDlg, IDC_EXPERT_TOGGLE);
            ClickItem(hDlg, IDC_PRIVATE);
            c.pfnClose(hDlg);
        });
        ASSERT_TRUE(run.bDriven);
        // The dialog manager turns Escape into an IDCANCEL command, so the key and the button must
        // give the same result.
        EXPECT_EQ(run.iResult, IDCANCEL);
        EXPECT_TRUE(wxtest::SameSettings(records[0], k_typical));
    }
}

TEST_F(SettingsDialog, EnterIsOkAndWritesTheChoices)
{
    std::vector<SMp3EncSet> records = {k_typical};
    const SDialogRun run = Run(records, [](HWND hDlg) {
        ChooseEntry(hDlg, IDC_CBR_LIST, 12);  // 256 kBit
        // Entry 2 is Mono, but the value stored for it is 3: the list index and the field value
        // differ here, so the dialog has to translate instead of storing the index.
        ChooseEntry(hDlg, IDC_CHANNEL_MODE_LIST, 2);
        // Enter reaches the dialog as a key message, not as a click, and the dialog manager turns
        // it into the default button's command.
        PressKey(hDlg, VK_RETURN);
    });
    ASSERT_TRUE(run.bDriven);
    EXPECT_EQ(run.iResult, IDOK);
    // Starts from the full record and changes two fields, so the comparison also shows that the
    // other eight were left as they were.
    SMp3EncSet expected = k_typical;
    expected.iCBR = 256;
    expected.ChannelMode = 3;  // mono
    EXPECT_TRUE(wxtest::SameSettings(records[0], expected));
}

// Two runs on the same pair of records, 2 and 5. The first leaves the list alone and both values
// must survive; the second picks an entry, which must replace both.
TEST_F(SettingsDialog, DifferingQualitiesShowNoSelectionAndStayUnlessChosen)
{
    SMp3EncSet second = k_typical;
    second.iQuality = 5;
    SMp3EncSet first = k_typical;
    first.iQuality = 2;

    std::vector<SMp3EncSet> untouched = {first, second};
    Run(untouched, [](HWND hDlg) {
        // With no entry selected there is no common value to write, and that empty selection is
        // what tells OK to leave the field of each record alone.
        EXPECT_EQ(Selected(hDlg, IDC_QUALITY_LIST), "(none)");
        EXPECT_EQ(Selected(hDlg, IDC_CBR_LIST), "192 kBit");  // the values they share still show
        ClickItem(hDlg, IDOK);
    });
    EXPECT_EQ(untouched[0].iQuality, 2);
    EXPECT_EQ(untouched[1].iQuality, 5);

    std::vector<SMp3EncSet> chosen = {first, second};
    Run(chosen, [](HWND hDlg) {
        ChooseEntry(hDlg, IDC_QUALITY_LIST, 7);
        ClickItem(hDlg, IDOK);
    });
    // An explicit choice goes to all records, so 2 and 5 both become 7.
    EXPECT_EQ(chosen[0].iQuality, 7);
    EXPECT_EQ(chosen[1].iQuality, 7);
}

// One differing flag among otherwise equal records: the box for the shared flag shows it plainly,
// the box for the differing one goes to the third state.
TEST_F(SettingsDialog, MixedCheckBoxIsIndeterminateAndKeepsEachValue)
{
    SMp3EncSet first = k_typical;
    SMp3EncSet second = k_typical;
    first.bWriteCRC = 0;
    second.bWriteCRC = 1;
    std::vector<SMp3EncSet> records = {first, second};
    Run(records, [](HWND hDlg) {
        EXPECT_EQ(CheckOf(hDlg, IDC_ORIGINAL), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(CheckOf(hDlg, IDC_WRITE_CRC), static_cast<UINT>(BST_INDETERMINATE));
        ClickItem(hDlg, IDOK);
    });
    // Each record is compared with its own starting value. Writing one common state for the mixed
    // box would turn 0 into 1 or 1 into 0 in one of them.
    EXPECT_TRUE(wxtest::SameSettings(records[0], first));
    EXPECT_TRUE(wxtest::SameSettings(records[1], second));
}

// A click moves a three-state box on by one state; the indeterminate state
// leaves the field as it was, even for a single record.
TEST_F(SettingsDialog, ClickedCheckBoxWritesItsStateUnlessIndeterminate)
{
    // iStored is the flag before the run, uShown the state after nClicks clicks, and iWritten the
    // flag expected after OK.
    struct SCase
    {
        int32_t iStored;
        int nClicks;
        UINT uShown;
        int32_t iWritten;
    };
    // The cycle is unchecked, checked, indeterminate, unchecked. A stored 1 starts as checked: one
    // click makes it indeterminate, so the 1 stays; a second makes it unchecked, so 0 is written.
    // A stored 0 needs two clicks to become indeterminate and then stays 0.
    const SCase aCases[] = {
        {0, 1, BST_CHECKED, 1},
        {1, 1, BST_INDETERMINATE, 1},
        {0, 2, BST_INDETERMINATE, 0},
        {1, 2, BST_UNCHECKED, 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "stored " << c.iStored << ", " << c.nClicks << " click(s)");
        SMp3EncSet record = k_typical;
        record.bPrivate = c.iStored;
        std::vector<SMp3EncSet> records = {record};
        Run(records, [&c](HWND hDlg) {
            // The private box belongs to the expert part, so that is opened before the box is
            // clicked.
            ClickItem(hDlg, IDC_EXPERT_TOGGLE);
            for (int i = 0; i < c.nClicks; ++i)
                ClickItem(hDlg, IDC_PRIVATE);
            EXPECT_EQ(CheckOf(hDlg, IDC_PRIVATE), c.uShown);
            ClickItem(hDlg, IDOK);
        });
        EXPECT_EQ(records[0].bPrivate, c.iWritten);
    }
}

TEST_F(SettingsDialog, MixedBitrateModeDisablesBothListsAndKeepsTheMode)
{
    SMp3EncSet first = k_typical;
    SMp3EncSet second = k_typical;
    // Only the mode differs between the two records; both bitrates stay shared.
    second.eBitrateMode = 1;
    std::vector<SMp3EncSet> records = {first, second};
    Run(records, [](HWND hDlg) {
        // With differing modes neither radio button is checked. Each list depends on its own
        // button, so both end up disabled until the user picks a mode.
        EXPECT_EQ(CheckOf(hDlg, IDC_CBR_RADIO), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(CheckOf(hDlg, IDC_VBR_RADIO), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_FALSE(IsItemEnabled(hDlg, IDC_CBR_LIST));
        EXPECT_FALSE(IsItemEnabled(hDlg, IDC_VBR_LIST));
        ClickItem(hDlg, IDOK);
    });
    // With no button checked OK has no mode to write, so 0 and 1 stay as they were.
    EXPECT_EQ(records[0].eBitrateMode, 0);
    EXPECT_EQ(records[1].eBitrateMode, 1);
    // The lists' common selections are written whatever the mode.
    EXPECT_EQ(records[1].iCBR, 192);
    EXPECT_EQ(records[1].iVBR, 4);
}

// A stored value that no entry stands for shows no selection and survives OK.
TEST_F(SettingsDialog, ValueWithoutEntryShowsNoSelectionAndSurvives)
{
    struct SCase
    {
        // A pointer to a member lets one loop body put the odd value into whichever field the case
        // names.
        int32_t SMp3EncSet::*pField;
        int32_t iStored;
        int iList;
    };
    // Each value misses its list: channel mode 2 lies between joint stereo, 1, and mono, 3; 150
    // lies between the entries for 128 and 160 kBit; quality 12 is beyond the last entry, 9; and
    // padding 5 is beyond a list of three entries.
    const SCase aCases[] = {
        {&SMp3EncSet::ChannelMode, 2, IDC_CHANNEL_MODE_LIST},
        {&SMp3EncSet::iCBR, 150, IDC_CBR_LIST},
        {&SMp3EncSet::iQuality, 12, IDC_QUALITY_LIST},
        {&SMp3EncSet::ePaddingType, 5, IDC_PADDING_LIST},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "list " << c.iList << ", value " << c.iStored);
        SMp3EncSet record = k_typical;
        // The member access binds tighter than the pointer-to-member operator, so this reads as
        // record.*(c.pField).
        record.*c.pField = c.iStored;
        std::vector<SMp3EncSet> records = {record};
        Run(records, [&c](HWND hDlg) {
            EXPECT_EQ(Selected(hDlg, c.iList), "(none)");
            ClickItem(hDlg, IDOK);
        });
        // OK must not replace the unlisted value with a default or with the index of an empty
        // selection.
        EXPECT_TRUE(wxtest::SameSettings(records[0], record));
    }
}

// Goes to VBR, back to CBR and to VBR again, so the lists are seen to follow the buttons in both
// directions and not just on the first click.
TEST_F(SettingsDialog, BitrateModeRadiosSwitchWhichListIsUsable)
{
    std::vector<SMp3EncSet> records = {k_typical};
    Run(records, [](HWND hDlg) {
        ClickItem(hDlg, IDC_VBR_RADIO);
        EXPECT_EQ(CheckOf(hDlg, IDC_VBR_RADIO), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(CheckOf(hDlg, IDC_CBR_RADIO), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_FALSE(IsItemEnabled(hDlg, IDC_CBR_LIST));
        EXPECT_TRUE(IsItemEnabled(hDlg, IDC_VBR_LIST));
        ClickItem(hDlg, IDC_CBR_RADIO);
        EXPECT_TRUE(IsItemEnabled(hDlg, IDC_CBR_LIST));
        EXPECT_FALSE(IsItemEnabled(hDlg, IDC_VBR_LIST));
        // Ends on the mode that differs from the stored 0; ending on CBR would leave nothing to
        // tell a write from no write.
        ClickItem(hDlg, IDC_VBR_RADIO);
        ClickItem(hDlg, IDOK);
    });
    EXPECT_EQ(records[0].eBitrateMode, 1);
}

// Collapsed, the client area ends at the expert group box's top edge;
// expanded, it shows the group box and a margin below it as wide as the
// box's left one. Width and position never change.
TEST_F(SettingsDialog, ExpertToggleSetsTheHeightFromTheGroupBoxEdges)
{
    std::vector<SMp3EncSet> records = {k_typical};
    Run(records, [](HWND hDlg) {
        const RECT rcCollapsed = WindowRectOf(hDlg);
        RECT rcClient = {};
        ::GetClientRect(hDlg, &rcClient);
        // Caption and borders together. A client rectangle starts at 0, 0, so its bottom is the
        // client height, and what remains of the window height is the frame.
        const int cyFrame = (rcCollapsed.bottom - rcCollapsed.top) - rcClient.bottom;
        const RECT rcGroup = ItemRect(hDlg, ::GetDlgItem(hDlg, IDC_EXPERT_GROUP));
        // With base units of 8 by 16 pixels, for example, the group box at 105 units down has its
        // top at 105 * 16 / 8 = 210 pixels, and that is the collapsed client height.
        EXPECT_EQ(rcCollapsed.bottom - rcCollapsed.top, rcGroup.top + cyFrame);

        ClickItem(hDlg, IDC_EXPERT_TOGGLE);
        const RECT rcExpanded = WindowRectOf(hDlg);
        // The left margin is reused in pixels, not in dialog units, which differ across and down.
        // With 8 by 16 base units the box ends at 210 + 106 = 316 and its left edge is at 8, so
        // the client area is 324 high.
        EXPECT_EQ(rcExpanded.bottom - rcExpanded.top, rcGroup.bottom + rcGroup.left + cyFrame);

        ClickItem(hDlg, IDC_EXPERT_TOGGLE);
        const RECT rcAgain = WindowRectOf(hDlg);
        // A second click must restore the very same height, so that repeated toggling does not let
        // the window grow or shrink.
        EXPECT_EQ(rcAgain.bottom - rcAgain.top, rcCollapsed.bottom - rcCollapsed.top);
        for (const RECT& rc : {rcExpanded, rcAgain})
        {
            EXPECT_EQ(rc.left, rcCollapsed.left);
            EXPECT_EQ(rc.top, rcCollapsed.top);
            EXPECT_EQ(rc.right, rcCollapsed.right);
        }
        ClickItem(hDlg, IDCANCEL);
    });
}

// Tab walks the usable tab stops in template order and comes round again;
// Shift+Tab walks back.
TEST_F(SettingsDialog, TabVisitsTheControlsInTemplateOrder)
{
    std::vector<SMp3EncSet> records = {k_typical};
    Run(records, [](HWND hDlg) {
        ClickItem(hDlg, IDC_EXPERT_TOGGLE);  // every control shows
        // A checked radio button is its group's tab stop.
        const std::vector<int> expected = {IDC_QUALITY_LIST, IDC_CBR_LIST,      IDC_CHANNEL_MODE_LIST, IDOK,
                                           IDCANCEL,         IDC_EXPERT_TOGGLE, IDC_ORIGINAL,          IDC_PRIVATE,
                                           IDC_COPYRIGHT,    IDC_WRITE_CRC,     IDC_PADDING_LIST,      IDC_CBR_RADIO};
        ::SetFocus(::GetDlgItem(hDlg, IDC_QUALITY_LIST));
        // Focus is set by hand first, so the walk has a known start. This entry records the start
        // itself.
        std::vector<int> forward = {::GetDlgCtrlID(::GetFocus())};
        // Twelve presses for twelve tab stops: with the start that makes thirteen entries, the
        // last of which must be the first control again.
        for (size_t i = 0; i < expected.size(); ++i)
        {
            PressKey(hDlg, VK_TAB);
            forward.push_back(::GetDlgCtrlID(::GetFocus()));
        }
        std::vector<int> expectedRound = expected;
        expectedRound.push_back(IDC_QUALITY_LIST);
        EXPECT_EQ(forward, expectedRound);  // 2211 is disabled in constant bitrate mode

        // From the first tab stop, going back wraps round to the last one, the checked radio
        // button.
        PressKey(hDlg, VK_TAB, true);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_CBR_RADIO);
        ClickItem(hDlg, IDCANCEL);
    });
}

// The child windows stand in template order, which is also the order the
// dialog manager walks.
TEST_F(SettingsDialog, ControlsStandInTemplateOrder)
{
    std::vector<SMp3EncSet> records = {k_typical};
    Run(records, [](HWND hDlg) {
        std::vector<int> ids;
        // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it. Hidden windows are
        // included, so the expert controls appear here although the dialog is collapsed.
        for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            ids.push_back(::GetDlgCtrlID(h));
        EXPECT_EQ(ids, (std::vector<int>{IDC_QUALITY_LIST, IDC_CBR_LIST, IDC_VBR_LIST, IDC_CHANNEL_MODE_LIST, IDOK,
                                         IDCANCEL, IDC_EXPERT_TOGGLE, IDC_ORIGINAL, IDC_PRIVATE, IDC_COPYRIGHT,
                                         IDC_WRITE_CRC, IDC_PADDING_LIST, IDC_STATIC, IDC_CBR_RADIO, IDC_VBR_RADIO,
                                         IDC_STATIC, IDC_EXPERT_GROUP, IDC_STATIC, IDC_PADDING_LABEL}));
        ClickItem(hDlg, IDCANCEL);
    });
}

// The dialog speaks the host user's language; without one it speaks English
// and is set up in full, so that OK writes only what the user saw.
TEST_F(SettingsDialog, SpeaksTheHostLanguageOrEnglish)
{
    // A host that is present but offers no language, in contrast to the last case, where there is
    // no host at all.
    CBareHost bareHost;
    CLanguageHost dutch(0x0413);
    CLanguageHost unlisted(0x0436);  // Afrikaans: no section of its own
    // One text of each kind is compared: the caption, a translated list entry, a button and a
    // selected entry of the expert part.
    struct SCase
    {
        const char* pszName;
        IUnknown* pHost;
        const char* pszCaption;
        const char* pszQuality0;
        const char* pszCancel;
        const char* pszPadding;
    };
    // The null case is last for a reason: it takes the local hosts out of the context before they
    // go out of scope at the end of the test.
    const SCase aCases[] = {
        {"Dutch", &dutch, "MP3-instellingen", "0 (hoogste/langzaamst)", "Annuleren", "Alle"},
        {"unlisted language", &unlisted, "MP3 Settings", "0 (highest/slowest)", "Cancel", "All"},
        {"no host language", &bareHost, "MP3 Settings", "0 (highest/slowest)", "Cancel", "All"},
        {"no host context", nullptr, "MP3 Settings", "0 (highest/slowest)", "Cancel", "All"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Replaces the host that SetUp installed; it must happen before Run, which builds and
        // opens the dialog.
        ReplaceHostContext(c.pHost);
        std::vector<SMp3EncSet> records = {k_typical};
        Run(records, [&c](HWND hDlg) {
            EXPECT_EQ(TextOf(hDlg), c.pszCaption);
            EXPECT_EQ(EntryText(::GetDlgItem(hDlg, IDC_QUALITY_LIST), 0), c.pszQuality0);
            // Entries that are plain numbers stay the same in any language; entry 0 above carries
            // words and is translated.
            EXPECT_EQ(EntryText(::GetDlgItem(hDlg, IDC_QUALITY_LIST), 3), "3");
            EXPECT_EQ(ItemText(hDlg, IDCANCEL), c.pszCancel);
            EXPECT_EQ(Selected(hDlg, IDC_PADDING_LIST), c.pszPadding);
            // Shows that the fallback path also sets the radio buttons and not just the texts. An
            // unset button would leave OK without a mode to write.
            EXPECT_EQ(CheckOf(hDlg, IDC_CBR_RADIO), static_cast<UINT>(BST_CHECKED));
            ClickItem(hDlg, IDOK);
        });
        EXPECT_TRUE(wxtest::SameSettings(records[0], k_typical));
    }
    // The context no longer holds either host here, so a count other than zero is a reference that
    // the dialog failed to give back.
    EXPECT_EQ(dutch.m_lCount, 0);
    EXPECT_EQ(unlisted.m_lCount, 0);
}

}  // namespace

namespace
{

// How a control's window follows its template rectangle.
enum class EFit
{
    // All four edges must match the template.
    exact,
    dropDown,  // as high as its closed box: the template's height includes the open list
    etched,    // an etched line: user32 grows it by the edge it draws
};

// A control of a template: its place and size in dialog units.
struct STemplateControl
{
    int iId;
    RECT rcUnits;  // x, y, width, height
    EFit eFit;
};

// Fills a RECT with a size in the fields for right and bottom, the form in which a template states
// a control. Such a value must go through PixelsOf before it is compared with a real rectangle.
constexpr RECT Units(LONG x, LONG y, LONG cx, LONG cy)
{
    return RECT{x, y, cx, cy};
}

// Place and size in pixels, each converted on its own as the dialog manager
// converts them.
RECT PixelsOf(HWND hDlg, RECT rcUnits)
{
    ::MapDialogRect(hDlg, &rcUnits);
    // Adding after the conversion matters because of rounding. With a horizontal base unit of 6, x
    // 11 gives 16.5, rounded to 17, and width 131 gives 196.5, rounded to 197: the right edge is
    // 214. Converting 11 + 131 = 142 in one go would give 213.
    return RECT{rcUnits.left, rcUnits.top, rcUnits.left + rcUnits.right, rcUnits.top + rcUnits.bottom};
}

// Every control stands where its template puts it, in the pixels that the
// dialog's own base units give.
void ExpectLaidOutAsTemplate(HWND hDlg, const std::vector<STemplateControl>& controls)
{
    // Windows and table are matched by position, not by id, because several controls share
    // IDC_STATIC.
    size_t i = 0;
    // Holds -1 until the first drop-down list is met; that list's closed height then becomes the
    // measure for the later ones.
    LONG cyClosed = -1;
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT), ++i)
    {
        // Guards the index below. A fatal failure returns from this helper but not from the steps
        // that called it, so they still go on to close the dialog.
        ASSERT_LT(i, controls.size()) << "more controls than the template has";
        const STemplateControl& control = controls[i];
        SCOPED_TRACE(testing::Message() << "control " << i << ", id " << control.iId);
        EXPECT_EQ(::GetDlgCtrlID(h), control.iId);
        const RECT rcExpected = PixelsOf(hDlg, control.rcUnits);
        const RECT rc = ItemRect(hDlg, h);
        EXPECT_EQ(rc.left, rcExpected.left);
        EXPECT_EQ(rc.top, rcExpected.top);
        // The grown edge makes right and bottom differ from the template, so just the top left
        // corner is compared for such a line.
        if (control.eFit == EFit::etched)
            continue;
        EXPECT_EQ(rc.right, rcExpected.right);
        if (control.eFit == EFit::exact)
        {
            EXPECT_EQ(rc.bottom, rcExpected.bottom);
            continue;
        }
        // Closed, every drop-down list of the dialog is as high as the others.
        EXPECT_LT(rc.bottom, rcExpected.bottom);
        // The lists of the settings dialog have template heights from 111 to 147 units, yet closed
        // they must all come out equal, since those heights describe the opened list.
        if (cyClosed == -1)
            cyClosed = rc.bottom - rc.top;
        EXPECT_EQ(rc.bottom - rc.top, cyClosed);
    }
    // The opposite of the check in the loop: fewer windows than table rows also fails.
    EXPECT_EQ(i, controls.size());
}

TEST_F(SettingsDialog, EveryControlStandsWhereTheTemplatePutsIt)
{
    // The rows must stay in the order of the child windows, since the helper pairs them by index.
    const std::vector<STemplateControl> controls = {
        {IDC_QUALITY_LIST, Units(146, 14, 171, 147), EFit::dropDown},
        {IDC_CBR_LIST, Units(146, 30, 171, 144), EFit::dropDown},
        {IDC_VBR_LIST, Units(146, 46, 171, 127), EFit::dropDown},
        {IDC_CHANNEL_MODE_LIST, Units(146, 62, 171, 147), EFit::dropDown},
        {IDOK, Units(146, 87, 55, 14), EFit::exact},
        {IDCANCEL, Units(204, 87, 55, 14), EFit::exact},
        {IDC_EXPERT_TOGGLE, Units(262, 87, 55, 14), EFit::exact},
        {IDC_ORIGINAL, Units(10, 117, 110, 8), EFit::exact},
        {IDC_PRIVATE, Units(10, 130, 111, 8), EFit::exact},
        {IDC_COPYRIGHT, Units(10, 143, 111, 8), EFit::exact},
        {IDC_WRITE_CRC, Units(146, 137, 107, 8), EFit::exact},
        {IDC_PADDING_LIST, Units(217, 118, 100, 111), EFit::dropDown},
        {IDC_STATIC, Units(11, 17, 131, 8), EFit::exact},
        {IDC_CBR_RADIO, Units(11, 33, 132, 8), EFit::exact},
        {IDC_VBR_RADIO, Units(11, 49, 132, 8), EFit::exact},
        {IDC_STATIC, Units(4, 3, 320, 79), EFit::exact},
        {IDC_EXPERT_GROUP, Units(4, 105, 320, 53), EFit::exact},
        {IDC_STATIC, Units(11, 65, 131, 8), EFit::exact},
        {IDC_PADDING_LABEL, Units(146, 120, 55, 10), EFit::exact},
    };
    std::vector<SMp3EncSet> records = {k_typical};
    // The dialog stays collapsed here. Hidden controls keep their rectangles, so the expert part
    // is checked without opening it.
    Run(records, [&controls](HWND hDlg) {
        ExpectLaidOutAsTemplate(hDlg, controls);
        ClickItem(hDlg, IDCANCEL);
    });
}

// Stands outside the fixture, so no host is installed for it, and it sets up driver and dialog
// itself, in the same order as Run.
TEST(AboutDialog, EveryControlStandsWhereTheTemplatePutsIt)
{
    const std::vector<STemplateControl> controls = {
        {IDOK, Units(100, 60, 50, 14), EFit::exact},     {IDC_STATIC, Units(5, 5, 102, 8), EFit::exact},
        {IDC_STATIC, Units(5, 16, 36, 8), EFit::exact},  {IDC_STATIC, Units(5, 29, 144, 1), EFit::etched},
        {IDC_STATIC, Units(5, 35, 144, 9), EFit::exact}, {IDC_LINK, Units(5, 46, 77, 8), EFit::exact},
    };
    CDialogDriver driver([&controls](HWND hDlg) {
        ExpectLaidOutAsTemplate(hDlg, controls);
        RECT rcClient = {};
        ::GetClientRect(hDlg, &rcClient);
        // A rectangle at 0, 0 converts to its size, so right and bottom are the template's width
        // and height in pixels. They are compared with the client area because a template's size
        // leaves out the frame.
        const RECT rcTemplate = PixelsOf(hDlg, Units(0, 0, 155, 79));
        EXPECT_EQ(rcClient.right, rcTemplate.right);
        EXPECT_EQ(rcClient.bottom, rcTemplate.bottom);
        ClickItem(hDlg, IDOK);
    });
    CMp3EncAboutDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Checked after DoModal has returned, since the steps run inside it.
    EXPECT_TRUE(driver.Ran());
}

}  // namespace
