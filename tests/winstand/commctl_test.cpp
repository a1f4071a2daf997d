// Tab control, header control and list view.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standin_differs.h"
#include "window_test_util.h"

using namespace wintest;

namespace
{

// The tab control and the header control keep items alike; one adapter per
// control lets the same tests run on both.
struct ItemControl
{
    // Ends up as the suffix of each generated test name, so it must be unique among the adapters
    // and hold only letters, digits or underscores, as GoogleTest demands.
    const char* pszName;
    const char* pszClass;
    // Gives the index at which the control placed the item, which can differ from the one asked
    // for, or -1 when the control refused it.
    LRESULT (*insert)(HWND, int, const char*, LPARAM);
    // Asks for the item's text (into a buffer of cch bytes) and value.
    bool (*get)(HWND, int, char*, int, LPARAM*);
    // Names only the text in the item's mask, so the control has to leave the value alone. The
    // text may be null, which the tests expect to empty it.
    bool (*setText)(HWND, int, const char*);
    bool (*remove)(HWND, int);
    LRESULT (*count)(HWND);
};

// The lambdas capture nothing and so convert to plain function pointers. They are matched to the
// fields by position: a new field in ItemControl needs its initialiser at the same place here and
// in kHeader.
const ItemControl kTab{
    "Tab",
    WC_TABCONTROLA,
    [](HWND h, int i, const char* psz, LPARAM lParam) -> LRESULT {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_PARAM | TCIF_IMAGE;
        item.pszText = const_cast<char*>(psz);
        item.lParam = lParam;
        item.iImage = 3;
        return SendMessageA(h, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    },
    [](HWND h, int i, char* psz, int cch, LPARAM* pParam) {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = psz;
        item.cchTextMax = cch;
        // The value is copied out whether or not the message succeeded, so a caller has to look at
        // the result before trusting it.
        const bool bOk = SendMessageA(h, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) != 0;
        *pParam = item.lParam;
        return bOk;
    },
    [](HWND h, int i, const char* psz) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(psz);
        return SendMessageA(h, TCM_SETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) != 0;
    },
    [](HWND h, int i) { return SendMessageA(h, TCM_DELETEITEM, static_cast<WPARAM>(i), 0) != 0; },
    [](HWND h) { return SendMessageA(h, TCM_GETITEMCOUNT, 0, 0); },
};

const ItemControl kHeader{
    "Header",
    WC_HEADERA,
    [](HWND h, int i, const char* psz, LPARAM lParam) -> LRESULT {
        HDITEMA item{};
        // The header's counterpart of the tab adapter's mask: a width takes the place of the
        // image, while text and value, the two things the shared tests compare, are in both.
        item.mask = HDI_TEXT | HDI_LPARAM | HDI_WIDTH;
        item.pszText = const_cast<char*>(psz);
        item.lParam = lParam;
        item.cxy = 80;
        return SendMessageA(h, HDM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    },
    [](HWND h, int i, char* psz, int cch, LPARAM* pParam) {
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_LPARAM;
        item.pszText = psz;
        item.cchTextMax = cch;
        const bool bOk = SendMessageA(h, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) != 0;
        *pParam = item.lParam;
        return bOk;
    },
    [](HWND h, int i, const char* psz) {
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = const_cast<char*>(psz);
        return SendMessageA(h, HDM_SETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) != 0;
    },
    [](HWND h, int i) { return SendMessageA(h, HDM_DELETEITEM, static_cast<WPARAM>(i), 0) != 0; },
    [](HWND h) { return SendMessageA(h, HDM_GETITEMCOUNT, 0, 0); },
};

// Runs each test body once per adapter on a freshly made, empty control. The bodies reach the
// control through GetParam() only, so they must not use a message or structure that belongs to
// just one of the two.
class ItemControlTest : public ::testing::TestWithParam<ItemControl>
{
protected:
    void SetUp() override
    {
        // The parent has to exist first, since its handle goes into the making of the child.
        m_parent = Window(MakeTopLevel());
        m_control = Window(MakeChild(m_parent, GetParam().pszClass, "", 1));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests need not
        // check the handle again.
        ASSERT_NE(m_control.Get(), nullptr);
    }
    // Turns a refused query into "<err>", which keeps a missing item apart from one whose text is
    // empty.
    std::string TextAt(int i)
    {
        char buffer[256] = {};
        LPARAM lParam = 0;
        if (!GetParam().get(m_control, i, buffer, sizeof(buffer), &lParam))
            return "<err>";
        return buffer;
    }
    // Reads the items in index order, so comparing the result checks count, order and texts in one
    // go.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> v;
        for (int i = 0; i < GetParam().count(m_control); ++i)
            v.push_back(TextAt(i));
        return v;
    }

    // Members are destroyed in reverse order of declaration, so with the parent declared first the
    // control goes before it.
    Window m_parent;
    Window m_control;
};

TEST_P(ItemControlTest, InsertingPlacesItemsAndPastTheEndAppends)
{
    const ItemControl& c = GetParam();
    EXPECT_EQ(c.count(m_control), 0);
    EXPECT_EQ(c.insert(m_control, 0, "Second", 2), 0);
    // Index 0 is taken, so "Second" moves on to 1. That leaves two items, and the insertion at 99
    // below lands at 2, the end.
    EXPECT_EQ(c.insert(m_control, 0, "First", 1), 0);
    EXPECT_EQ(c.insert(m_control, 99, "Third", 3), 2);
    EXPECT_EQ(c.insert(m_control, -1, "Nowhere", 0), -1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_TRUE(c.remove(m_control, 1));
    // Removing "Second" moved "Third" from 2 to 1, so index 2 is now one past the end.
    EXPECT_FALSE(c.remove(m_control, 2));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"First", "Third"}));
    EXPECT_EQ(TextAt(2), "<err>");
    // The adapter casts -1 to WPARAM, which makes it the largest unsigned value. The control has
    // to refuse that too.
    EXPECT_EQ(TextAt(-1), "<err>");
}

TEST_P(ItemControlTest, TextIsCutToTheBufferLessOneByte)
{
    const ItemControl& c = GetParam();
    c.insert(m_control, 0, "Channel mode", 7);
    const struct
    {
        // Counts the terminating zero. "Channel mode" has 12 characters, so 12 bytes hold only
        // "Channel mod" and 13 are the first to hold it all.
        int cch;
        const char* pszExpected;
    } cases[] = {{1, ""}, {2, "C"}, {5, "Chan"}, {12, "Channel mod"}, {13, "Channel mode"}, {9999, "Channel mode"}};
    for (const auto& k : cases)
    {
        // Four bytes more than the control is told about, all filled with '#'. The byte at index
        // cch is the first one it must leave alone, and it is checked below.
        std::vector<char> buffer(static_cast<size_t>(k.cch) + 4, '#');
        LPARAM lParam = 0;
        ASSERT_TRUE(c.get(m_control, 0, buffer.data(), k.cch, &lParam));
        EXPECT_STREQ(buffer.data(), k.pszExpected) << "cchTextMax " << k.cch;
        EXPECT_EQ(buffer[static_cast<size_t>(k.cch)], '#') << "wrote past cchTextMax " << k.cch;
        EXPECT_EQ(lParam, 7);
    }
    // No room at all: nothing is written.
    char untouched[2] = {'#', '#'};
    LPARAM lParam = 0;
    // The query still succeeds with a size of 0. The buffer gets no terminating zero, so it is
    // compared by character and not as a string.
    EXPECT_TRUE(c.get(m_control, 0, untouched, 0, &lParam));
    EXPECT_EQ(untouched[0], '#');
}

TEST_P(ItemControlTest, SettingTheTextKeepsTheOtherAttributes)
{
    const ItemControl& c = GetParam();
    c.insert(m_control, 0, "Cancel", 0x55);
    EXPECT_TRUE(c.setText(m_control, 0, "Abbrechen"));
    // Only item 0 exists; setting the text of index 1 must fail and not add an item.
    EXPECT_FALSE(c.setText(m_control, 1, "nowhere"));
    char buffer[32];
    LPARAM lParam = 0;
    ASSERT_TRUE(c.get(m_control, 0, buffer, sizeof(buffer), &lParam));
    EXPECT_STREQ(buffer, "Abbrechen");
    EXPECT_EQ(lParam, 0x55);
    // A null text is accepted and leaves the item with an empty one; TextAt would give "<err>" if
    // the item had gone.
    EXPECT_TRUE(c.setText(m_control, 0, nullptr));
    EXPECT_EQ(TextAt(0), "");
}

INSTANTIATE_TEST_SUITE_P(Controls, ItemControlTest, ::testing::Values(kTab, kHeader),
                         [](const ::testing::TestParamInfo<ItemControl>& p) { return p.param.pszName; });

TEST(TabControlTest, ItemAttributesRoundTrip)
{
    Window parent(MakeTopLevel());
    Window tab(MakeChild(parent, WC_TABCONTROLA));
    TCITEMA in{};
    in.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM | TCIF_STATE;
    in.pszText = const_cast<char*>("General");
    in.iImage = 4;
    // Wider than 32 bits, so a control that keeps only the low half of a 64-bit LPARAM is caught
    // by the comparison below.
    in.lParam = static_cast<LPARAM>(0x1122334455LL);
    in.dwState = TCIS_HIGHLIGHTED;
    in.dwStateMask = TCIS_HIGHLIGHTED;
    ASSERT_EQ(SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&in)), 0);
    TCITEMA out{};
    out.mask = TCIF_IMAGE | TCIF_PARAM | TCIF_STATE;
    // Asks for two state bits, though only the highlight is ever set. The exact comparisons of
    // dwState thus also show that the pressed bit stays clear.
    out.dwStateMask = TCIS_HIGHLIGHTED | TCIS_BUTTONPRESSED;
    ASSERT_TRUE(SendMessageA(tab, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&out)));
    EXPECT_EQ(out.iImage, 4);
    EXPECT_EQ(out.lParam, in.lParam);
    // Inserting ignores the state, as Windows documents; setting the item sets it.
    EXPECT_EQ(out.dwState, 0u);
    // A separate structure with only the state in its mask, so the image index given at insertion
    // must survive the change.
    TCITEMA state{};
    state.mask = TCIF_STATE;
    state.dwState = TCIS_HIGHLIGHTED;
    state.dwStateMask = TCIS_HIGHLIGHTED;
    ASSERT_TRUE(SendMessageA(tab, TCM_SETITEMA, 0, reinterpret_cast<LPARAM>(&state)));
    ASSERT_TRUE(SendMessageA(tab, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&out)));
    EXPECT_EQ(out.dwState, static_cast<DWORD>(TCIS_HIGHLIGHTED));
    EXPECT_EQ(out.iImage, 4);
    EXPECT_TRUE(SendMessageA(tab, TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST(HeaderControlTest, WidthAndFormatRoundTrip)
{
    Window parent(MakeTopLevel());
    Window header(MakeChild(parent, WC_HEADERA));
    HDITEMA in{};
    in.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    in.pszText = const_cast<char*>("Title");
    in.cxy = 120;
    in.fmt = HDF_RIGHT | HDF_STRING;
    SendMessageA(header, HDM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&in));
    HDITEMA out{};
    // The order was not given at insertion; a lone item is expected to report place 0.
    out.mask = HDI_WIDTH | HDI_FORMAT | HDI_ORDER;
    ASSERT_TRUE(SendMessageA(header, HDM_GETITEMA, 0, reinterpret_cast<LPARAM>(&out)));
    EXPECT_EQ(out.cxy, 120);
    EXPECT_EQ(out.fmt, HDF_RIGHT | HDF_STRING);
    EXPECT_EQ(out.iOrder, 0);
}

TEST(ListViewTest, ColumnsLiveInItsHeaderChild)
{
    Window parent(MakeTopLevel());
    Window list(MakeChild(parent, WC_LISTVIEWA, "", 1, LVS_REPORT));
    ASSERT_NE(list.Get(), nullptr);
    WX_STANDIN_DIFFERS(
        "a hidden report view's header: the stand-in makes it with the view; Wine makes it with the "
        "first column or when the view is shown")
    {
        const HWND hHeader = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
        ASSERT_NE(hHeader, nullptr);
        EXPECT_EQ(GetWindow(list, GW_CHILD), hHeader);
    }

    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<char*>("Artist");
    col.cx = 90;
    EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col)), 0);
    col.pszText = const_cast<char*>("Title");
    // The structure still carries the mask and width of the first column, so this one is 90 wide
    // as well, which the header is asked about below.
    EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&col)), 1);
    const HWND hHeader = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(hHeader, nullptr);
    EXPECT_EQ(GetWindow(list, GW_CHILD), hHeader);
    EXPECT_EQ(GetParent(hHeader), list.Get());
    char szClass[32];
    GetClassNameA(hHeader, szClass, sizeof(szClass));
    EXPECT_STREQ(szClass, "SysHeader32");
    // Compared with the view's own visibility, so the test holds whether or not the windows are
    // shown.
    EXPECT_TRUE(IsWindowVisible(hHeader) == IsWindowVisible(list));
    EXPECT_EQ(SendMessageA(hHeader, HDM_GETITEMCOUNT, 0, 0), 2);
    char buffer[16];
    HDITEMA hd{};
    hd.mask = HDI_TEXT | HDI_WIDTH;
    hd.pszText = buffer;
    hd.cchTextMax = sizeof(buffer);
    ASSERT_TRUE(SendMessageA(hHeader, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&hd)));
    EXPECT_STREQ(buffer, "Title");
    EXPECT_EQ(hd.cxy, 90);

    // A title changed in the header is the column's title.
    hd.mask = HDI_TEXT;
    // The pointer leaves the buffer, which still holds "Title". Reading "Titel" from it later
    // proves that the column query wrote it.
    hd.pszText = const_cast<char*>("Titel");
    SendMessageA(hHeader, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&hd));
    LVCOLUMNA got{};
    got.mask = LVCF_TEXT | LVCF_SUBITEM;
    got.pszText = buffer;
    got.cchTextMax = sizeof(buffer);
    ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&got)));
    EXPECT_STREQ(buffer, "Titel");
    WX_STANDIN_DIFFERS(
        "a column inserted without LVCF_SUBITEM: the stand-in gives it the subitem of its place; "
        "Wine gives it 0")
    {
        EXPECT_EQ(got.iSubItem, 1);
    }
}

// Named because setting the subitem and reading it back differ for the same reason and have to be
// marked alike.
constexpr const char* k_pszSubItemWithoutColumn =
    "a subitem's text where the view has no such column: the stand-in keeps it; Wine refuses it";
constexpr const char* k_pszCutItemText =
    "LVM_GETITEMTEXTA into a short buffer: the stand-in cuts the text with a zero and gives the length copied, as "
    "Windows documents; Wine fills the buffer without a zero and gives the whole length";

TEST(ListViewTest, ItemsKeepTheirTexts)
{
    Window parent(MakeTopLevel());
    Window list(MakeChild(parent, WC_LISTVIEWA, "", 1, LVS_REPORT));
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = 0;
    item.pszText = const_cast<char*>("Cancel");
    EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
    item.iItem = 5;
    item.pszText = const_cast<char*>("Settings");
    // Index 5 lies past the end of a view with one item, so the item is appended and gets index 1.
    EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 1);
    item.iSubItem = 2;
    item.pszText = const_cast<char*>("sub");
    WX_STANDIN_DIFFERS(k_pszSubItemWithoutColumn)
    {
        // The item is chosen by the message's WPARAM, here 0, and not by iItem, which still says
        // 5. The text thus goes to "Cancel", at subitem 2.
        EXPECT_TRUE(SendMessageA(list, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item)));
    }
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);

    // Five bytes hold four characters and a zero, so "Cancel" is cut to "Canc" and "Settings" to
    // "Sett", while "sub" fits whole.
    char buffer[5];
    LVITEMA get{};
    get.pszText = buffer;
    get.cchTextMax = sizeof(buffer);
    WX_STANDIN_DIFFERS(k_pszCutItemText)
    {
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&get)), 4);
        EXPECT_STREQ(buffer, "Canc");
    }
    get.iSubItem = 2;
    WX_STANDIN_DIFFERS(k_pszSubItemWithoutColumn)
    {
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&get)), 3);
        EXPECT_STREQ(buffer, "sub");
    }
    // Subitem 1 was given no text. The length must be 0 and the buffer, used by the queries
    // before, must be emptied.
    get.iSubItem = 1;
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&get)), 0);
    EXPECT_STREQ(buffer, "");
    // Deleting item 0 moves "Settings" down to index 0, so the query below keeps its WPARAM and
    // finds the other text.
    EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 0, 0));
    get.iSubItem = 0;
    WX_STANDIN_DIFFERS(k_pszCutItemText)
    {
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&get)), 4);
        EXPECT_STREQ(buffer, "Sett");
    }
}

TEST(CommonControlsTest, InitialisationChecksItsDescription)
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&icc));
    // Smaller than the structure itself, so the call must fail although the class flags are the
    // ones accepted just before.
    icc.dwSize = 3;
    EXPECT_FALSE(InitCommonControlsEx(&icc));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

}  // namespace
