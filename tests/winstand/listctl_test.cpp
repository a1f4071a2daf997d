// Combo boxes and list boxes: entries, sorting, selection, item data and
// Windows' return values. Each test runs for both kinds through their own
// messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "standin_differs.h"
#include "window_test_util.h"

using namespace wintest;

namespace
{

// Runs one set of cases against combo boxes and list boxes by keeping each kind's class, styles
// and messages in a table row. The helpers of ListTest pick the message from GetParam() and return
// the raw result, so cases compare with -1, the value of both CB_ERR and LB_ERR. Where the kinds
// behave differently, a case compares one of its messages with the CB_ constant to learn which
// kind it has. The ComboBoxTest cases send CB_ messages directly, because they deal with the text
// field that list boxes lack.
struct ListKind
{
    const char* pszName;
    const char* pszClass;
    DWORD dwStyle;  // the kind's usual style, without sorting
    DWORD dwSort;
    UINT uAdd, uInsert, uDelete, uReset, uCount, uGetSel, uSetSel, uGetText, uGetTextLen, uGetData, uSetData, uFind,
        uFindExact, uSelectString;
};

// The values must follow the order of the members in ListKind. The messages are all plain UINTs,
// so two of them swapped would still compile and send the wrong message.
const ListKind kCombo{"ComboBox",      "COMBOBOX",         CBS_DROPDOWNLIST, CBS_SORT,       CB_ADDSTRING,
                      CB_INSERTSTRING, CB_DELETESTRING,    CB_RESETCONTENT,  CB_GETCOUNT,    CB_GETCURSEL,
                      CB_SETCURSEL,    CB_GETLBTEXT,       CB_GETLBTEXTLEN,  CB_GETITEMDATA, CB_SETITEMDATA,
                      CB_FINDSTRING,   CB_FINDSTRINGEXACT, CB_SELECTSTRING};
const ListKind kList{"ListBox",       "LISTBOX",          LBS_NOTIFY,      LBS_SORT,       LB_ADDSTRING,
                     LB_INSERTSTRING, LB_DELETESTRING,    LB_RESETCONTENT, LB_GETCOUNT,    LB_GETCURSEL,
                     LB_SETCURSEL,    LB_GETTEXT,         LB_GETTEXTLEN,   LB_GETITEMDATA, LB_SETITEMDATA,
                     LB_FINDSTRING,   LB_FINDSTRINGEXACT, LB_SELECTSTRING};

class ListTest : public ::testing::TestWithParam<ListKind>
{
public:
    void SetUp() override { m_parent = Window(MakeTopLevel()); }

    // Creates a control of the current kind and keeps it in m_lists, so it lasts as long as the
    // test. The caller gets the plain handle, which stays usable when the vector grows.
    HWND Make(bool bSorted = false)
    {
        const ListKind& k = GetParam();
        m_lists.emplace_back(MakeChild(m_parent, k.pszClass, "", 1, k.dwStyle | (bSorted ? k.dwSort : 0)));
        return m_lists.back();
    }
    LRESULT Send(HWND h, UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(h, uMsg, wParam, lParam);
    }
    LRESULT Add(HWND h, const char* psz) { return Send(h, GetParam().uAdd, 0, reinterpret_cast<LPARAM>(psz)); }
    // An index of -1 is widened to a WPARAM with all bits set, which the control takes as -1,
    // meaning append.
    LRESULT Insert(HWND h, int i, const char* psz)
    {
        return Send(h, GetParam().uInsert, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(psz));
    }
    LRESULT Delete(HWND h, int i) { return Send(h, GetParam().uDelete, static_cast<WPARAM>(i)); }
    LRESULT Count(HWND h) { return Send(h, GetParam().uCount); }
    LRESULT Sel(HWND h) { return Send(h, GetParam().uGetSel); }
    LRESULT Select(HWND h, int i) { return Send(h, GetParam().uSetSel, static_cast<WPARAM>(i)); }
    LRESULT Data(HWND h, int i) { return Send(h, GetParam().uGetData, static_cast<WPARAM>(i)); }
    LRESULT SetData(HWND h, int i, LPARAM data) { return Send(h, GetParam().uSetData, static_cast<WPARAM>(i), data); }
    // The search begins with the entry after iStart, so -1 starts at the first entry.
    LRESULT Find(HWND h, int iStart, const char* psz, bool bExact)
    {
        return Send(h, bExact ? GetParam().uFindExact : GetParam().uFind, static_cast<WPARAM>(iStart),
                    reinterpret_cast<LPARAM>(psz));
    }
    // Asks for the length first and reads into a buffer of exactly that size plus the NUL, which
    // is cut off again. A negative length means that the index names no entry; it becomes "<err>",
    // so a case can compare it like any other text. An empty entry has length 0 and gives "".
    std::string Text(HWND h, int i)
    {
        const LRESULT n = Send(h, GetParam().uGetTextLen, static_cast<WPARAM>(i));
        if (n < 0)
            return "<err>";
        std::string s(static_cast<size_t>(n) + 1, '\0');
        EXPECT_EQ(Send(h, GetParam().uGetText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data())), n);
        s.resize(static_cast<size_t>(n));
        return s;
    }
    std::vector<std::string> Texts(HWND h)
    {
        std::vector<std::string> v;
        for (int i = 0; i < Count(h); ++i)
            v.push_back(Text(h, i));
        return v;
    }

    // Declared before m_lists because members are destroyed in reverse order: the child controls
    // go first and their parent last.
    Window m_parent;
    std::vector<Window> m_lists;
};

TEST_P(ListTest, SortedListsInsertInOrderIgnoringCase)
{
    HWND h = Make(true);
    // Each result is the place the entry was given. Alpha goes before delta (0), charlie between
    // them (1), Bravo after Alpha (1), alpha2 directly after Alpha (1) and ECHO at the end (5).
    // Ordered by byte values, ECHO would have come before alpha2.
    EXPECT_EQ(Add(h, "delta"), 0);
    EXPECT_EQ(Add(h, "Alpha"), 0);
    EXPECT_EQ(Add(h, "charlie"), 1);
    EXPECT_EQ(Add(h, "Bravo"), 1);
    EXPECT_EQ(Add(h, "alpha2"), 1);
    EXPECT_EQ(Add(h, "ECHO"), 5);
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"Alpha", "alpha2", "Bravo", "charlie", "delta", "ECHO"}));
    // Inserting at an index never sorts.
    EXPECT_EQ(Insert(h, 0, "zulu"), 0);
    EXPECT_EQ(Text(h, 0), "zulu");
}

TEST_P(ListTest, UnsortedListsKeepTheOrderOfAdding)
{
    HWND h = Make(false);
    EXPECT_EQ(Add(h, "No"), 0);
    EXPECT_EQ(Add(h, "All"), 1);
    EXPECT_EQ(Add(h, "Adjust"), 2);
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"No", "All", "Adjust"}));
}

TEST_P(ListTest, IndexesAndResults)
{
    HWND h = Make();
    EXPECT_EQ(Count(h), 0);
    EXPECT_EQ(Sel(h), -1);
    EXPECT_EQ(Delete(h, 0), -1);
    // The list is empty, so index 1 lies beyond the one valid place, 0.
    EXPECT_EQ(Insert(h, 1, "past the end"), -1);
    EXPECT_EQ(Insert(h, 0, "b"), 0);
    EXPECT_EQ(Insert(h, -1, "c"), 1) << "-1 appends";
    EXPECT_EQ(Insert(h, 2, "d"), 2) << "the count is a valid place";
    EXPECT_EQ(Insert(h, 0, "a"), 0);
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Delete(h, 1), 3) << "the number of entries left";
    // Three entries are left with indexes 0 to 2, so 3 names nothing any more.
    EXPECT_EQ(Delete(h, 3), -1);
    EXPECT_EQ(Text(h, 3), "<err>");
    // The index is refused, so the null buffer is not written to.
    EXPECT_EQ(Send(h, GetParam().uGetText, 7, reinterpret_cast<LPARAM>(nullptr)), -1);
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"a", "c", "d"}));
    const LRESULT lReset = Send(h, GetParam().uReset);
    if (GetParam().uReset == CB_RESETCONTENT)
    {
        WX_STANDIN_DIFFERS("CB_RESETCONTENT: the stand-in returns CB_OKAY (0), as Windows documents; Wine returns 1")
        {
            EXPECT_EQ(lReset, 0);
        }
    }
    else
    {
        EXPECT_EQ(lReset, 0);
    }
    EXPECT_EQ(Count(h), 0);
}

TEST_P(ListTest, SelectionFollowsItsEntry)
{
    // The steps run in order on one list, and each starts from what the one before left. The
    // selected entry is e2: it moves from 2 to 3 and 4 as entries go in at or before it, stays at
    // 4 while changes happen behind it, falls back to 3 when new0 goes, and is deleted at 3, which
    // leaves no selection. For "select none" the result -1 is the normal answer and not a failure.
    const struct
    {
        const char* pszStep;
        // The list is passed in because the steps are built before it is created.
        std::function<void(ListTest&, HWND)> step;
        LRESULT expected;
    } steps[] = {
        {"select 2", [](ListTest& t, HWND h) { EXPECT_EQ(t.Select(h, 2), 2); }, 2},
        {"insert before", [](ListTest& t, HWND h) { t.Insert(h, 0, "new0"); }, 3},
        {"insert at it", [](ListTest& t, HWND h) { t.Insert(h, 3, "new3"); }, 4},
        {"insert after", [](ListTest& t, HWND h) { t.Insert(h, 5, "new5"); }, 4},
        {"append", [](ListTest& t, HWND h) { t.Add(h, "last"); }, 4},
        {"delete after", [](ListTest& t, HWND h) { t.Delete(h, 5); }, 4},
        {"delete before", [](ListTest& t, HWND h) { t.Delete(h, 0); }, 3},
        {"delete it", [](ListTest& t, HWND h) { t.Delete(h, 3); }, -1},
        {"select 0", [](ListTest& t, HWND h) { EXPECT_EQ(t.Select(h, 0), 0); }, 0},
        {"select none", [](ListTest& t, HWND h) { EXPECT_EQ(t.Select(h, -1), -1); }, -1},
    };
    HWND h = Make();
    for (const char* psz : {"e0", "e1", "e2", "e3", "e4"})
        Add(h, psz);
    for (const auto& s : steps)
    {
        s.step(*this, h);
        EXPECT_EQ(Sel(h), s.expected) << "after " << s.pszStep;
    }
    // Confirms that the steps removed the right entries: new0, new5 and e2 are gone, while new3
    // and last remain.
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"e0", "e1", "new3", "e3", "e4", "last"}));
}

TEST_P(ListTest, SortedAddingShiftsTheSelection)
{
    HWND h = Make(true);
    Add(h, "m");
    Add(h, "x");
    Select(h, 1);
    // "a" sorts to index 0 and pushes the selected "x" from 1 to 2. The selection has to follow
    // the entry, even though the caller named no index.
    Add(h, "a");
    EXPECT_EQ(Sel(h), 2);
    EXPECT_EQ(Text(h, 2), "x");
}

TEST_P(ListTest, SelectingAnIndexThatNamesNoEntryFails)
{
    HWND h = Make();
    Add(h, "a");
    Add(h, "b");
    Select(h, 1);
    // With two entries, 2 is the first index past the end.
    EXPECT_EQ(Select(h, 2), -1);
    // A combo box is left without a selection; a list box keeps it.
    if (GetParam().uSetSel == CB_SETCURSEL)
    {
        WX_STANDIN_DIFFERS(
            "CB_SETCURSEL past the last entry: the stand-in clears the selection, as Windows "
            "documents; Wine keeps it")
        {
            EXPECT_EQ(Sel(h), -1);
        }
    }
    else
    {
        EXPECT_EQ(Sel(h), 1);
    }
}

TEST_P(ListTest, ItemDataIsPointerSizedAndStaysWithItsEntry)
{
    HWND h = Make();
    Add(h, "first");
    Add(h, "second");
    EXPECT_EQ(Data(h, 0), 0);
    // This value needs more than 32 bits. Storage of only 32 bits would give back 0x3456789A.
    const LPARAM big = static_cast<LPARAM>(0x123456789ALL);
    // -1 is the error result, so the check for success is just that something else came back. For
    // the same reason no entry here stores -1 as its data: reading it could not be told from a
    // failure.
    EXPECT_NE(SetData(h, 1, big), -1);
    EXPECT_NE(SetData(h, 0, 10), -1);
    EXPECT_EQ(SetData(h, 2, 5), -1);
    EXPECT_EQ(Data(h, 2), -1);
    // The new entry moves "first" with its 10 to index 1 and "second" with its large value to 2.
    // Deleting index 1 then brings the large value down to 1.
    Insert(h, 0, "zeroth");
    EXPECT_EQ(Data(h, 1), 10);
    EXPECT_EQ(Data(h, 2), big);
    Delete(h, 1);
    EXPECT_EQ(Data(h, 1), big);
}

TEST_P(ListTest, EntryTextsOfAnyLength)
{
    HWND h = Make();
    const std::string sLong(5000, 'q');
    Add(h, sLong.c_str());
    Add(h, "");
    EXPECT_EQ(Text(h, 0), sLong);
    EXPECT_EQ(Text(h, 1), "");
    WX_STANDIN_DIFFERS(
        "a null string added through the ANSI messages: the stand-in adds an empty entry; it is no "
        "documented argument, and Wine stores garbage or fails")
    {
        Add(h, nullptr);
        EXPECT_EQ(Text(h, 2), "");
    }
}

TEST_P(ListTest, FindingIgnoresCaseAndWrapsAround)
{
    HWND h = Make();
    for (const char* psz : {"apple", "Banana", "APPLE", "applesauce"})
        Add(h, psz);
    // The entries are apple (0), Banana (1), APPLE (2) and applesauce (3). An exact search from 0
    // starts at 1 and finds 2; from 2 it looks at 3, wraps and finds 0.
    EXPECT_EQ(Find(h, -1, "Apple", true), 0);
    EXPECT_EQ(Find(h, 0, "Apple", true), 2);
    EXPECT_EQ(Find(h, 2, "Apple", true), 0) << "wraps around";
    EXPECT_EQ(Find(h, -1, "banana", true), 1);
    EXPECT_EQ(Find(h, -1, "appl", true), -1);
    // A search by prefix accepts applesauce, the entry after 2, while the exact search for the
    // same "appl" just above finds nothing.
    EXPECT_EQ(Find(h, 2, "appl", false), 3);
    EXPECT_EQ(Find(h, -1, "cherry", false), -1);
    EXPECT_EQ(Send(h, GetParam().uSelectString, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BAN")), 1);
    EXPECT_EQ(Sel(h), 1);
    // A search without a match must leave the earlier selection at 1 alone.
    EXPECT_EQ(Send(h, GetParam().uSelectString, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("kiwi")), -1);
    EXPECT_EQ(Sel(h), 1);
}

TEST_P(ListTest, ResetClearsTheSelection)
{
    HWND h = Make();
    Add(h, "a");
    Select(h, 0);
    Send(h, GetParam().uReset);
    EXPECT_EQ(Sel(h), -1);
    EXPECT_EQ(Count(h), 0);
}

TEST_P(ListTest, SortingIsDecidedAtCreation)
{
    HWND h = Make(false);
    // The style bit is changed after creation, and the control goes on adding at the end: "b"
    // stays ahead of "a".
    SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(GetWindowLongA(h, GWL_STYLE) | GetParam().dwSort));
    Add(h, "b");
    Add(h, "a");
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"b", "a"}));
}

// The last argument names each run after its kind, so a failure shows ComboBox or ListBox and not
// a number. GoogleTest requires these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Lists, ListTest, ::testing::Values(kCombo, kList),
                         [](const ::testing::TestParamInfo<ListKind>& p) { return p.param.pszName; });

// ---------------------------------------------------------------------------
// The text field of a combo box

TEST(ComboBoxTest, DropDownListShowsItsSelectionAsItsText)
{
    Window parent(MakeTopLevel());
    // A drop-down list has no edit field. Its text is that of the selected entry, so the creation
    // text has no effect and the text is empty until something is selected.
    Window combo(MakeChild(parent, "ComboBox", "ignored", 1, CBS_DROPDOWNLIST));
    EXPECT_EQ(TextOf(combo), "");
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Stereo"));
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Mono"));
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(TextOf(combo), "Mono");
    // There is no edit field to receive a text, so setting one fails and the selected entry keeps
    // showing.
    EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Other")), CB_ERR);
    EXPECT_EQ(TextOf(combo), "Mono");
    // Room for two characters and the NUL, so "Mono" is cut to "Mo".
    char buffer[3];
    const int cchCopied = GetWindowTextA(combo, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "Mo");
    WX_STANDIN_DIFFERS(
        "a combo box's text read into a short buffer: the stand-in gives the length copied; user32's "
        "combo box under Wine gives the buffer's size")
    {
        EXPECT_EQ(cchCopied, 2);
    }
}

TEST(ComboBoxTest, DropDownKeepsAnEditTextThatSelectingReplaces)
{
    Window parent(MakeTopLevel());
    Window combo(MakeChild(parent, "ComboBox", "typed", 1, CBS_DROPDOWN));
    // The else branch covers the other behaviour and sets the text itself, so from here on the
    // edit field holds "typed" either way.
    WX_STANDIN_DIFFERS(
        "a CBS_DROPDOWN combo box made with a text: the stand-in's edit field starts with it; Wine's "
        "starts empty")
    {
        EXPECT_EQ(TextOf(combo), "typed");
    }
    else
    {
        EXPECT_EQ(TextOf(combo), "");
        EXPECT_TRUE(SetWindowTextA(combo, "typed"));
    }
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("192 kBit"));
    // Adding an entry does not touch what is in the edit field; selecting one replaces it.
    EXPECT_EQ(TextOf(combo), "typed");
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(TextOf(combo), "192 kBit");
    EXPECT_TRUE(SetWindowTextA(combo, "free"));
    EXPECT_EQ(TextOf(combo), "free");
    // Typing a free text changes the edit field alone, so entry 0 is still the selected one.
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // A reset empties the edit field together with the entries, even though its text came from no
    // entry.
    EXPECT_EQ(TextOf(combo), "");
}

}  // namespace
