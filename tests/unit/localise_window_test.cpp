// The dialog localiser's walk over a tree of windows made of the standard and
// common controls. The windows are made with plain Win32 calls, so the same
// cases run on the stand-in's windows and on user32's under Wine.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nls/Localiser.h"

namespace
{

// Runs CLocaliser::LocaliseWindow over a tree of real controls and reads them back through window
// messages. The fixture builds and fills the tree and creates a German and an English localiser
// before each test. Helpers turn the contents of combo boxes, lists, tabs and headers into vectors
// of text and number, so a whole control is compared at once. Two tests also subclass windows with
// Spy, which logs each message in a process-wide list before passing it on. The fixture empties
// that list and the map of replaced procedures before it creates new windows.
LRESULT CALLBACK DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

const char* DialogClass()
{
    // The static's initialiser runs once, so the class is registered once per process however many
    // windows use it. Registering the same name again would fail.
    static const char* s_pszClass = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DialogProc;
        wc.hInstance = nullptr;
        wc.lpszClassName = "WexaLocaliseTestDialog";
        RegisterClassA(&wc);
        return "WexaLocaliseTestDialog";
    }();
    return s_pszClass;
}

// Windows subclassed to record the messages they get, in arrival order.
struct SSpied
{
    HWND hWnd;
    UINT uMsg;
    // Kept because it carries the index in LB_SETCURSEL. lParam is left out, as it may point at
    // text that lives only as long as the message.
    WPARAM wParam;
};
// Maps each subclassed window to the procedure it had before, which SpyProc needs to forward its
// messages.
std::map<HWND, WNDPROC>& SpiedProcs()
{
    static std::map<HWND, WNDPROC> s_procs;
    return s_procs;
}
std::vector<SSpied>& SpyLog()
{
    static std::vector<SSpied> s_log;
    return s_log;
}

LRESULT CALLBACK SpyProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Logged before forwarding, so messages that the control sends while handling this one come
    // after it in the log.
    SpyLog().push_back(SSpied{hWnd, uMsg, wParam});
    // The stored value may be a handle and not a plain address, so it has to go through
    // CallWindowProcA.
    return CallWindowProcA(SpiedProcs()[hWnd], hWnd, uMsg, wParam, lParam);
}

// Call this once per window. A second call would get SpyProc back as the previous procedure, and
// forwarding would then recurse without end. The subclassing is not undone; it ends when the
// window is destroyed.
void Spy(HWND hWnd)
{
    SpiedProcs()[hWnd] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SpyProc)));
}

std::string TextOf(HWND hWnd)
{
    const int cch = GetWindowTextLengthA(hWnd);
    // One byte more than the length, for the terminator. The string is then cut to the count
    // actually copied: "Padding:" needs a buffer of 9 and ends up with size 8.
    std::string s(static_cast<size_t>(cch) + 1, '\0');
    s.resize(static_cast<size_t>(GetWindowTextA(hWnd, s.data(), cch + 1)));
    return s;
}

struct SEntry
{
    std::string sText;
    // The item data of a combo box, list box or tab, or the width of a header column.
    LRESULT lData;
    // Needed to compare whole vectors. The operator below lets a failure print an entry as, say,
    // Nein/10.
    friend bool operator==(const SEntry&, const SEntry&) = default;
    friend std::ostream& operator<<(std::ostream& os, const SEntry& e) { return os << e.sText << "/" << e.lData; }
};

// Returns the entries in display order with their item data, so one comparison shows lost texts,
// lost data and a changed order.
std::vector<SEntry> ComboEntries(HWND hCombo)
{
    std::vector<SEntry> entries;
    const LRESULT n = SendMessageA(hCombo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
    {
        // CB_GETLBTEXTLEN does not count the terminator that CB_GETLBTEXT writes, hence the extra
        // byte. The second call returns the length again, and the string is cut to it.
        std::string s(static_cast<size_t>(SendMessageA(hCombo, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
        s.resize(static_cast<size_t>(SendMessageA(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(s.data()))));
        entries.push_back(SEntry{s, SendMessageA(hCombo, CB_GETITEMDATA, i, 0)});
    }
    return entries;
}

// The same reading as for combo boxes, with the list box's own messages.
std::vector<SEntry> ListEntries(HWND hList)
{
    std::vector<SEntry> entries;
    const LRESULT n = SendMessageA(hList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
    {
        std::string s(static_cast<size_t>(SendMessageA(hList, LB_GETTEXTLEN, i, 0)) + 1, '\0');
        s.resize(static_cast<size_t>(SendMessageA(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(s.data()))));
        entries.push_back(SEntry{s, SendMessageA(hList, LB_GETITEMDATA, i, 0)});
    }
    return entries;
}

std::vector<SEntry> TabItems(HWND hTab)
{
    std::vector<SEntry> items;
    for (LRESULT i = 0; i < SendMessageA(hTab, TCM_GETITEMCOUNT, 0, 0); ++i)
    {
        // The text is fetched into a fixed buffer, so longer tab texts would come back cut at 255
        // characters.
        char szText[256] = "";
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        SendMessageA(hTab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        // Reads item.pszText and not szText, since the control may point the member at its own
        // text instead of filling the buffer.
        items.push_back(SEntry{item.pszText, item.lParam});
    }
    return items;
}

std::vector<SEntry> HeaderItems(HWND hHeader)
{
    std::vector<SEntry> items;
    for (LRESULT i = 0; i < SendMessageA(hHeader, HDM_GETITEMCOUNT, 0, 0); ++i)
    {
        char szText[256] = "";
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_WIDTH;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        SendMessageA(hHeader, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        // The column width takes the place of the item data, so a walk that replaced a title but
        // lost its width would be noticed.
        items.push_back(SEntry{item.pszText, item.cxy});
    }
    return items;
}

void AddComboEntry(HWND hCombo, const char* pszText, LPARAM lData)
{
    // The data is set at the index the control returns, because a sorted control need not append.
    // With "Stereo" present, adding "Mono" returns 0 and moves "Stereo" to 1.
    const LRESULT i = SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText));
    SendMessageA(hCombo, CB_SETITEMDATA, static_cast<WPARAM>(i), lData);
}

void AddListEntry(HWND hList, const char* pszText, LPARAM lData)
{
    const LRESULT i = SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText));
    SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(i), lData);
}

// A settings window much like the settings dialog, with one window of every
// kind that the walk treats specially, and some it does not.
class LocaliseWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the tab, header and list view classes; creating those controls below depends
        // on it.
        const INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&icc));
        // Both containers outlive a test, and a new window could be given the handle value of an
        // old one.
        SpyLog().clear();
        SpiedProcs().clear();

        // Created without WS_VISIBLE, so the dialog never shows on the screen.
        m_hDialog = CreateWindowExA(WS_EX_DLGMODALFRAME, DialogClass(), "MP3 Settings", WS_POPUP | WS_CAPTION, 0, 0,
                                    500, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hDialog, nullptr);
        // The order of these calls matters: siblings are expected to be visited in the order in
        // which they were made. A window added here also needs its place in the depth-first test's
        // list.
        m_hGroup = Child(m_hDialog, "Button", "Settings", 2213, BS_GROUPBOX);
        // The combo box and the label below are children of the group, not of the dialog, so the
        // walk must descend to reach them.
        m_hPadding = Child(m_hGroup, "ComboBox", "", 2215, CBS_DROPDOWNLIST);
        m_hLabel = Child(m_hGroup, "Static", "Channel mode:", 0, SS_LEFT);
        m_hSortedList = Child(m_hDialog, "ListBox", "", 10, LBS_SORT);
        m_hList = Child(m_hDialog, "ListBox", "", 11, 0);
        m_hEmptyList = Child(m_hDialog, "ListBox", "", 12, 0);
        m_hSortedCombo = Child(m_hDialog, "ComboBox", "", 13, CBS_DROPDOWNLIST | CBS_SORT);
        m_hTab = Child(m_hDialog, WC_TABCONTROLA, "", 14, 0);
        // A plain window inside the tab control serves as its page. The label on it lies three
        // levels below the dialog.
        m_hTabPage = Child(m_hTab, DialogClass(), "", 0, 0);
        m_hPageLabel = Child(m_hTabPage, "Static", "Padding:", 0, SS_LEFT);
        m_hHeader = Child(m_hDialog, WC_HEADERA, "", 15, HDS_HORZ);
        m_hListView = Child(m_hDialog, WC_LISTVIEWA, "", 16, LVS_REPORT);
        m_hCancel = Child(m_hDialog, "Button", "&Cancel", IDCANCEL, BS_PUSHBUTTON);
        m_sLong.assign(1500, 'x');
        m_hLong = Child(m_hDialog, "Static", m_sLong.c_str(), 17, SS_LEFT);

        // The data differ from the positions, and the middle entry is selected, so neither can be
        // right by accident after the walk.
        AddComboEntry(m_hPadding, "No", 10);
        AddComboEntry(m_hPadding, "All", 20);
        AddComboEntry(m_hPadding, "Adjust", 30);
        SendMessageA(m_hPadding, CB_SETCURSEL, 1, 0);

        AddListEntry(m_hSortedList, "Stereo", 0);
        AddListEntry(m_hSortedList, "Mono", 3);
        AddListEntry(m_hSortedList, "Joint Stereo", 1);

        AddListEntry(m_hList, "Cancel", 1);
        AddListEntry(m_hList, "Expert settings", 2);
        // Not a translatable entry: the German walk is expected to leave it as it is, here and on
        // the tab of the same text.
        AddListEntry(m_hList, "192 kBit", 192);
        SendMessageA(m_hList, LB_SETCURSEL, 2, 0);

        AddComboEntry(m_hSortedCombo, "Stereo", 0);
        AddComboEntry(m_hSortedCombo, "Mono", 3);
        // Index 1 is "Stereo", as the control has sorted "Mono" before it.
        SendMessageA(m_hSortedCombo, CB_SETCURSEL, 1, 0);

        for (const auto& [pszText, lParam] : {std::pair{"Settings", 5}, {"Expert settings", 6}, {"192 kBit", 7}})
        {
            TCITEMA tab{};
            tab.mask = TCIF_TEXT | TCIF_PARAM;
            tab.pszText = const_cast<char*>(pszText);
            tab.lParam = lParam;
            // 99 lies past the last tab, so each one is appended; the header columns below use the
            // same index.
            SendMessageA(m_hTab, TCM_INSERTITEMA, 99, reinterpret_cast<LPARAM>(&tab));
        }
        for (const auto& [pszText, cxy] : {std::pair{"Channel mode:", 120}, {"Padding:", 80}})
        {
            HDITEMA column{};
            column.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            column.pszText = const_cast<char*>(pszText);
            column.cxy = cxy;
            column.fmt = HDF_LEFT | HDF_STRING;
            SendMessageA(m_hHeader, HDM_INSERTITEMA, 99, reinterpret_cast<LPARAM>(&column));
        }
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>("Encoding quality:");
        column.cx = 100;
        SendMessageA(m_hListView, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
        LVITEMA row{};
        row.mask = LVIF_TEXT;
        // "Cancel" is an entry that becomes "Abbrechen" elsewhere, so if it stays English here,
        // rows were really skipped.
        row.pszText = const_cast<char*>("Cancel");
        SendMessageA(m_hListView, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row));

        // 0x0407 is the Windows language identifier for German and 0x0409 the one for US English.
        // The fixture owns both objects and frees them with the test.
        m_pGerman.reset(CreateLocaliser(0x0407));
        m_pEnglish.reset(CreateLocaliser(0x0409));
        ASSERT_NE(m_pGerman, nullptr);
        ASSERT_NE(m_pEnglish, nullptr);
    }

    void TearDown() override
    {
        // gtest calls this even when SetUp stopped early, so there may be no dialog yet.
        // Destroying it destroys its children too.
        if (m_hDialog != nullptr)
            DestroyWindow(m_hDialog);
    }

    HWND Child(HWND hParent, const char* pszClass, const char* pszText, int id, DWORD dwStyle)
    {
        HWND hWnd = CreateWindowExA(0, pszClass, pszText, WS_CHILD | WS_VISIBLE | dwStyle, 5, 5, 200, 100, hParent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // ASSERT macros can only be used in functions returning void, so a failed creation is
        // reported here but does not stop the test.
        EXPECT_NE(hWnd, nullptr) << pszClass;
        return hWnd;
    }

    // The German text of an English entry, read from the module's table.
    std::string German(const char* pszEnglish) const
    {
        // The expected text comes from the same localiser that walks the windows. Equality alone
        // would also hold if nothing were translated, so some tests add a check that the text
        // differs from the English.
        CString s;
        m_pGerman->Translate(pszEnglish, &s);
        return s.GetString();
    }

    // The list view creates this header itself as a child window, so it is asked for and not
    // stored.
    HWND ListViewHeader() const { return reinterpret_cast<HWND>(SendMessageA(m_hListView, LVM_GETHEADER, 0, 0)); }

    std::string ListViewItem(int i) const
    {
        char szText[64] = "";
        LVITEMA item{};
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        // The zeroed struct selects subitem 0, the row's first column.
        SendMessageA(m_hListView, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        return szText;
    }

    HWND m_hDialog = nullptr;
    HWND m_hGroup = nullptr;
    HWND m_hPadding = nullptr;
    HWND m_hLabel = nullptr;
    HWND m_hSortedList = nullptr;
    HWND m_hList = nullptr;
    HWND m_hEmptyList = nullptr;
    HWND m_hSortedCombo = nullptr;
    HWND m_hTab = nullptr;
    HWND m_hTabPage = nullptr;
    HWND m_hPageLabel = nullptr;
    HWND m_hHeader = nullptr;
    HWND m_hListView = nullptr;
    HWND m_hCancel = nullptr;
    HWND m_hLong = nullptr;
    std::string m_sLong;
    std::unique_ptr<CLocaliser> m_pGerman;
    std::unique_ptr<CLocaliser> m_pEnglish;
};

TEST_F(LocaliseWindowTest, GermanTranslatesEveryTextThatIsAnEntry)
{
    m_pGerman->LocaliseWindow(m_hDialog);

    EXPECT_EQ(TextOf(m_hDialog), "MP3-Einstellungen");
    EXPECT_EQ(TextOf(m_hGroup), German("Settings"));
    EXPECT_NE(TextOf(m_hGroup), "Settings");
    EXPECT_EQ(TextOf(m_hLabel), "Kanal-Modus:");
    EXPECT_EQ(TextOf(m_hCancel), "Abbrechen");
    EXPECT_EQ(TextOf(m_hPageLabel), German("Padding:")) << "a label on a page inside the tab control";
    EXPECT_NE(TextOf(m_hPageLabel), "Padding:");

    // The padding list inside the group: translated, same item data, same selection.
    EXPECT_EQ(ComboEntries(m_hPadding), (std::vector<SEntry>{{"Nein", 10}, {"Alle", 20}, {"Farbanpassung", 30}}));
    EXPECT_EQ(SendMessageA(m_hPadding, CB_GETCURSEL, 0, 0), 1);
    // The window text of a drop-down list is that of its selected entry, so this shows the
    // translated entry really is the current one.
    EXPECT_EQ(TextOf(m_hPadding), "Alle");

    EXPECT_EQ(ListEntries(m_hList),
              (std::vector<SEntry>{{"Abbrechen", 1}, {German("Expert settings"), 2}, {"192 kBit", 192}}));
    // Entry 2 is the untranslated "192 kBit"; the selection must stay on it although the entries
    // before it changed.
    EXPECT_EQ(SendMessageA(m_hList, LB_GETCURSEL, 0, 0), 2);

    EXPECT_EQ(TabItems(m_hTab),
              (std::vector<SEntry>{{German("Settings"), 5}, {German("Expert settings"), 6}, {"192 kBit", 7}}));
    EXPECT_EQ(HeaderItems(m_hHeader), (std::vector<SEntry>{{"Kanal-Modus:", 120}, {German("Padding:"), 80}}));

    // A list view's column titles are translated through its header; its items are not.
    EXPECT_EQ(HeaderItems(ListViewHeader()), (std::vector<SEntry>{{German("Encoding quality:"), 100}}));
    EXPECT_EQ(ListViewItem(0), "Cancel");
}

// In a sorted control a replaced text would move to the place its new spelling gives it. Texts,
// data and selection are therefore all expected as they were.
TEST_F(LocaliseWindowTest, SortedListsKeepTheirEntries)
{
    m_pGerman->LocaliseWindow(m_hDialog);
    EXPECT_EQ(ListEntries(m_hSortedList), (std::vector<SEntry>{{"Joint Stereo", 1}, {"Mono", 3}, {"Stereo", 0}}));
    EXPECT_EQ(ComboEntries(m_hSortedCombo), (std::vector<SEntry>{{"Mono", 3}, {"Stereo", 0}}));
    EXPECT_EQ(SendMessageA(m_hSortedCombo, CB_GETCURSEL, 0, 0), 1);
}

// Only "&Cancel" carries an ampersand here, so it is the one text that changes. The combo box
// data, its selection and the tabs must come through as well.
TEST_F(LocaliseWindowTest, EnglishOnlyDropsTheAmpersands)
{
    m_pEnglish->LocaliseWindow(m_hDialog);
    EXPECT_EQ(TextOf(m_hDialog), "MP3 Settings");
    EXPECT_EQ(TextOf(m_hCancel), "Cancel");
    EXPECT_EQ(TextOf(m_hLabel), "Channel mode:");
    EXPECT_EQ(ComboEntries(m_hPadding), (std::vector<SEntry>{{"No", 10}, {"All", 20}, {"Adjust", 30}}));
    EXPECT_EQ(SendMessageA(m_hPadding, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TabItems(m_hTab), (std::vector<SEntry>{{"Settings", 5}, {"Expert settings", 6}, {"192 kBit", 7}}));
}

TEST_F(LocaliseWindowTest, AWalkOverTranslatedTextsChangesNothing)
{
    m_pGerman->LocaliseWindow(m_hDialog);
    // Taken between the two walks, so the second one is compared with what the first one left.
    const std::vector<SEntry> padding = ComboEntries(m_hPadding);
    const std::vector<SEntry> tabs = TabItems(m_hTab);
    m_pGerman->LocaliseWindow(m_hDialog);
    EXPECT_EQ(TextOf(m_hDialog), "MP3-Einstellungen");
    EXPECT_EQ(TextOf(m_hCancel), "Abbrechen");
    EXPECT_EQ(ComboEntries(m_hPadding), padding);
    EXPECT_EQ(SendMessageA(m_hPadding, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TabItems(m_hTab), tabs);
}

// The text of 1500 x is no entry, yet it comes back shorter: the walk writes every window's text
// again, translated or not.
TEST_F(LocaliseWindowTest, ALongTextIsCutTo999Bytes)
{
    m_pGerman->LocaliseWindow(m_hDialog);
    EXPECT_EQ(TextOf(m_hLong), m_sLong.substr(0, 999));
}

TEST_F(LocaliseWindowTest, WindowsComeDepthFirstInTheOrderOfTheWindowSystem)
{
    std::vector<HWND> expected;
    // Children stand right after their parent and before its next sibling: the group's combo box
    // and label come before the sorted list, and the list view's own header comes before the
    // Cancel button.
    for (HWND h : {m_hDialog, m_hGroup, m_hPadding, m_hLabel, m_hSortedList, m_hList, m_hEmptyList, m_hSortedCombo,
                   m_hTab, m_hTabPage, m_hPageLabel, m_hHeader, m_hListView, ListViewHeader(), m_hCancel, m_hLong})
    {
        expected.push_back(h);
        // Spying starts after SetUp has filled the controls, so texts set there are not in the
        // log.
        Spy(h);
    }
    m_pGerman->LocaliseWindow(m_hDialog);
    std::vector<HWND> textsSet;
    for (const SSpied& m : SpyLog())
        if (m.uMsg == WM_SETTEXT)
            textsSet.push_back(m.hWnd);
    // The whole sequence is compared, so a window that is left out, visited twice or visited too
    // early fails the test.
    EXPECT_EQ(textsSet, expected) << "every window's text is set once, parents before their children";
}

TEST_F(LocaliseWindowTest, AnEmptyListBoxStillGetsItsSelectionBack)
{
    Spy(m_hEmptyList);
    Spy(m_hList);
    m_pGerman->LocaliseWindow(m_hDialog);
    // Grouped by window, so the order between the two lists does not matter, while a second
    // selection message to either would still show up.
    std::map<HWND, std::vector<WPARAM>> selections;
    for (const SSpied& m : SpyLog())
        if (m.uMsg == LB_SETCURSEL)
            selections[m.hWnd].push_back(m.wParam);
    // An empty list box reports -1 as its selection, and that value is passed back unchanged;
    // LB_SETCURSEL takes it as "nothing selected".
    EXPECT_EQ(selections[m_hEmptyList], std::vector<WPARAM>{static_cast<WPARAM>(-1)});
    EXPECT_EQ(selections[m_hList], std::vector<WPARAM>{2});
    EXPECT_EQ(SendMessageA(m_hEmptyList, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(LocaliseWindowTest, ASingleControlCanBeLocalisedAlone)
{
    // The walk goes down from the window it is given. The dialog above and the button beside it
    // must keep their texts, ampersand included.
    m_pGerman->LocaliseWindow(m_hPadding);
    EXPECT_EQ(ComboEntries(m_hPadding), (std::vector<SEntry>{{"Nein", 10}, {"Alle", 20}, {"Farbanpassung", 30}}));
    EXPECT_EQ(TextOf(m_hDialog), "MP3 Settings");
    EXPECT_EQ(TextOf(m_hCancel), "&Cancel");
}

TEST_F(LocaliseWindowTest, AHandleThatNamesNoWindowIsHarmless)
{
    HWND hGone = Child(m_hDialog, "Static", "Cancel", 99, 0);
    // Destroying a real window first gives a handle that was once valid, a different case from the
    // null passed below.
    DestroyWindow(hGone);
    m_pGerman->LocaliseWindow(hGone);
    m_pGerman->LocaliseWindow(nullptr);
    EXPECT_EQ(TextOf(m_hDialog), "MP3 Settings");
}

}  // namespace
