// CWnd and the control classes: objects for handles, texts of any length,
// and the control operations, on plain windows.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{

// Created without WS_VISIBLE, so the window stays hidden until a test shows it. The visibility
// checks in RelationsAndStyles start from that.
HWND MakePopup(const char* pszText = "")
{
    return ::CreateWindowExA(0, "Static", pszText, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
}

// For a child window the menu argument carries the control's id, hence the cast. WS_VISIBLE is not
// added here, so a child is hidden unless the caller passes it.
HWND MakeChild(HWND hParent, const char* pszClass, int id, DWORD dwStyle = 0, const char* pszText = "")
{
    return ::CreateWindowExA(0, pszClass, pszText, WS_CHILD | dwStyle, 0, 0, 100, 20, hParent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

class WindowClassesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hParent = MakePopup("MP3 Settings");
        ASSERT_NE(m_hParent, nullptr);
    }
    void TearDown() override
    {
        if (::IsWindow(m_hParent))
            ::DestroyWindow(m_hParent);
        CWnd::DeleteTempMap();
    }

    HWND m_hParent = nullptr;
};

TEST_F(WindowClassesTest, FromHandleGivesAnObjectOfTheControlsClass)
{
    // Lambdas without captures convert to plain function pointers, so each row can carry its own
    // type check. The names differ in case on purpose of the test: Windows matches window class
    // names without regard to case, and so must FromHandle.
    const struct
    {
        const char* pszClass;
        DWORD dwStyle;
        bool (*isExpected)(CWnd*);
    } cases[] = {
        {"BUTTON", BS_PUSHBUTTON, [](CWnd* p) { return dynamic_cast<CButton*>(p) != nullptr; }},
        {"Static", 0, [](CWnd* p) { return dynamic_cast<CStatic*>(p) != nullptr; }},
        {"combobox", CBS_DROPDOWNLIST, [](CWnd* p) { return dynamic_cast<CComboBox*>(p) != nullptr; }},
        {"ListBox", 0, [](CWnd* p) { return dynamic_cast<CListBox*>(p) != nullptr; }},
        {"Edit", 0,
         [](CWnd* p) {
             return dynamic_cast<CButton*>(p) == nullptr && dynamic_cast<CComboBox*>(p) == nullptr &&
                    dynamic_cast<CListBox*>(p) == nullptr && dynamic_cast<CStatic*>(p) == nullptr;
         }},
    };
    for (const auto& c : cases)
    {
        HWND hWnd = MakeChild(m_hParent, c.pszClass, 1, c.dwStyle);
        ASSERT_NE(hWnd, nullptr) << c.pszClass;
        CWnd* pWnd = CWnd::FromHandle(hWnd);
        ASSERT_NE(pWnd, nullptr);
        EXPECT_EQ(pWnd->m_hWnd, hWnd);
        EXPECT_TRUE(c.isExpected(pWnd)) << c.pszClass;
        EXPECT_EQ(CWnd::FromHandle(hWnd), pWnd) << "one object per handle";
        // FromHandle made only a temporary object, and the permanent lookup must not report it.
        EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
        ::DestroyWindow(hWnd);
    }
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(WindowClassesTest, AttachedObjectIsThePermanentOne)
{
    HWND hCombo = MakeChild(m_hParent, "ComboBox", 7, CBS_DROPDOWNLIST);
    // Made before anything is attached, so the test can see the permanent object take precedence
    // over it and the same temporary object come back after Detach.
    CWnd* pTemp = CWnd::FromHandle(hCombo);
    {
        CComboBox combo;
        ASSERT_TRUE(combo.Attach(hCombo));
        EXPECT_FALSE(combo.Attach(hCombo));
        CComboBox other;
        EXPECT_FALSE(other.Attach(hCombo)) << "a window has one permanent object";
        EXPECT_EQ(CWnd::FromHandle(hCombo), &combo);
        EXPECT_EQ(CWnd::FromHandlePermanent(hCombo), &combo);
        EXPECT_EQ(CWnd::FromHandle(m_hParent)->GetDlgItem(7), &combo);
        EXPECT_EQ(combo.Detach(), hCombo);
        EXPECT_EQ(combo.m_hWnd, nullptr);
        EXPECT_EQ(CWnd::FromHandle(hCombo), pTemp);
        // Attached again so that the end of this block destroys an object that owns a window;
        // after Detach alone the window would have lived on.
        ASSERT_TRUE(combo.Attach(hCombo));
    }
    // The attached object took its window with it.
    EXPECT_FALSE(::IsWindow(hCombo));
}

TEST_F(WindowClassesTest, DestroyWindowDetaches)
{
    CButton button;
    ASSERT_TRUE(button.Attach(MakeChild(m_hParent, "Button", 3)));
    // Copied first because DestroyWindow clears m_hWnd, and the check that the window is gone
    // still needs the handle.
    const HWND hButton = button.m_hWnd;
    EXPECT_TRUE(button.DestroyWindow());
    EXPECT_EQ(button.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(hButton));
    // With no window attached any more, a second call reports failure.
    EXPECT_FALSE(button.DestroyWindow());
}

TEST_F(WindowClassesTest, TemporaryObjectsFollowTheirWindows)
{
    // Many windows come and go, so the objects of the destroyed ones are
    // swept out many times over: every new window gets an object bound to
    // it, and a live window keeps its object through the sweeps.
    HWND hKeep = MakeChild(m_hParent, "ListBox", 1);
    CWnd* pKeep = CWnd::FromHandle(hKeep);
    for (int i = 0; i < 2000; ++i)
    {
        // The control class alternates, ComboBox for odd i and Button for even. Windows may give a
        // handle value out again, so an object left from an earlier window must not be returned
        // for a new one.
        HWND hWnd = MakeChild(m_hParent, i % 2 ? "ComboBox" : "Button", 2);
        CWnd* pWnd = CWnd::FromHandle(hWnd);
        ASSERT_NE(pWnd, nullptr);
        EXPECT_EQ(pWnd->m_hWnd, hWnd);
        ::DestroyWindow(hWnd);
    }
    EXPECT_EQ(CWnd::FromHandle(hKeep), pKeep);
    CWnd::DeleteTempMap();
    // Not compared with pKeep, which went with the map: a new object could happen to get the same
    // address. The count read through it shows that it is bound to the living list box.
    CWnd* pAgain = CWnd::FromHandle(hKeep);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(static_cast<CListBox*>(pAgain)->GetCount(), 0);
}

// Temporary objects are kept per thread, so one window handle gives a different object in each of
// the two threads.
TEST_F(WindowClassesTest, EachThreadHasItsOwnObjects)
{
    CWnd* pHere = CWnd::FromHandle(m_hParent);
    CWnd* pThere = nullptr;
    std::thread worker([&] {
        pThere = CWnd::FromHandle(m_hParent);
        // Objects that a thread made go when it ends.
        HWND hOwn = MakePopup();
        CWnd::FromHandle(hOwn);
        ::DestroyWindow(hOwn);
    });
    worker.join();
    // The join makes this read of pThere safe from a race. The pointer is only compared, never
    // followed, since the worker's objects went when it ended.
    EXPECT_NE(pThere, nullptr);
    EXPECT_NE(pThere, pHere);
    EXPECT_EQ(CWnd::FromHandle(m_hParent), pHere);
}

TEST_F(WindowClassesTest, WindowTextOfAnyLength)
{
    CWnd* pWnd = CWnd::FromHandle(m_hParent);
    CString s;
    pWnd->GetWindowText(s);
    EXPECT_STREQ(s, "MP3 Settings");
    const std::string sLong(5000, 'w');
    pWnd->SetWindowText(sLong.c_str());
    pWnd->GetWindowText(s);
    EXPECT_EQ(s.GetLength(), 5000);
    EXPECT_EQ(pWnd->GetWindowTextLength(), 5000);
    pWnd->SetWindowText("");
    pWnd->GetWindowText(s);
    EXPECT_TRUE(s.IsEmpty());
    char buffer[4];
    pWnd->SetWindowText("Cancel");
    // Four bytes hold three characters and the closing null, so "Cancel" is cut to "Can" and the
    // count returned leaves out the null.
    EXPECT_EQ(pWnd->GetWindowText(buffer, sizeof(buffer)), 3);
    EXPECT_STREQ(buffer, "Can");
}

TEST_F(WindowClassesTest, RelationsAndStyles)
{
    HWND hFirst = MakeChild(m_hParent, "Button", 10, BS_AUTOCHECKBOX);
    HWND hSecond = MakeChild(m_hParent, "Static", 11);
    CWnd* pParent = CWnd::FromHandle(m_hParent);
    CWnd* pFirst = pParent->GetWindow(GW_CHILD);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->m_hWnd, hFirst);
    EXPECT_EQ(pFirst->GetWindow(GW_HWNDNEXT)->m_hWnd, hSecond);
    // The second child is the last one, so there is no next window, and the result is null and not
    // an object without a handle.
    EXPECT_EQ(pFirst->GetWindow(GW_HWNDNEXT)->GetWindow(GW_HWNDNEXT), nullptr);
    EXPECT_EQ(pFirst->GetParent(), pParent);
    EXPECT_EQ(pFirst->GetDlgCtrlID(), 10);
    EXPECT_EQ(pParent->GetDlgItem(11)->m_hWnd, hSecond);
    EXPECT_EQ(pParent->GetDlgItem(12), nullptr);

    // The mask keeps only the child flag and the button type, so other style bits cannot disturb
    // the comparison.
    EXPECT_EQ(pFirst->GetStyle() & (WS_CHILD | BS_TYPEMASK), static_cast<DWORD>(WS_CHILD | BS_AUTOCHECKBOX));
    // ModifyStyle tells whether the style changed: setting WS_TABSTOP succeeds once, and setting
    // it again changes nothing and gives false.
    EXPECT_TRUE(pFirst->ModifyStyle(0, WS_TABSTOP));
    EXPECT_FALSE(pFirst->ModifyStyle(0, WS_TABSTOP));
    EXPECT_NE(pFirst->GetStyle() & WS_TABSTOP, 0u);
    EXPECT_TRUE(pFirst->ModifyStyle(WS_TABSTOP, 0));

    // The result is the former state, not success: false means that the window was not disabled
    // before the call.
    EXPECT_FALSE(pFirst->EnableWindow(FALSE));
    EXPECT_FALSE(pFirst->IsWindowEnabled());
    // This sets the child's own visible flag, but IsWindowVisible also looks at the parents, so
    // the answer changes only when the parent is shown.
    pFirst->ShowWindow(SW_SHOW);
    EXPECT_FALSE(pFirst->IsWindowVisible()) << "its parent is hidden";
    pParent->ShowWindow(SW_SHOW);
    EXPECT_TRUE(pFirst->IsWindowVisible());
    pParent->ShowWindow(SW_HIDE);
}

TEST_F(WindowClassesTest, RectanglesInClientAndScreenCoordinates)
{
    CWnd* pParent = CWnd::FromHandle(m_hParent);
    pParent->SetWindowPos(nullptr, 40, 30, 300, 200, SWP_NOZORDER);
    HWND hChild = MakeChild(m_hParent, "Button", 1);
    CWnd* pChild = CWnd::FromHandle(hChild);
    pChild->MoveWindow(10, 20, 50, 14);
    RECT rc{};
    pChild->GetWindowRect(&rc);
    pParent->ScreenToClient(&rc);
    // Both corners are converted, so the child's position and size come back in the parent's
    // coordinates: 10 + 50 = 60 and 20 + 14 = 34.
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right, 60);
    EXPECT_EQ(rc.bottom, 34);
    pParent->ClientToScreen(&rc);
    RECT rcScreen{};
    pChild->GetWindowRect(&rcScreen);
    EXPECT_EQ(rc.left, rcScreen.left);
    EXPECT_EQ(rc.bottom, rcScreen.bottom);
    pChild->SetWindowPos(nullptr, 0, 0, 70, 16, SWP_NOMOVE | SWP_NOZORDER);
    pChild->GetClientRect(&rc);
    EXPECT_EQ(rc.right, 70);
    EXPECT_EQ(rc.bottom, 16);
}

TEST_F(WindowClassesTest, ButtonCheckState)
{
    CButton* pButton = static_cast<CButton*>(CWnd::FromHandle(MakeChild(m_hParent, "Button", 1, BS_AUTO3STATE)));
    EXPECT_EQ(pButton->GetCheck(), BST_UNCHECKED);
    pButton->SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(pButton->GetCheck(), BST_INDETERMINATE);
    // The low two bits of the button's state hold the check state; the mask drops the others, such
    // as focus and highlight.
    EXPECT_EQ(pButton->GetState() & 0x3u, static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_EQ(pButton->GetButtonStyle(), static_cast<UINT>(BS_AUTO3STATE));
}

// The combo box and the list box offer the same operations under their own names.
template <class TList>
struct ListOps;

template <>
struct ListOps<CComboBox>
{
    static constexpr const char* kClass = "ComboBox";
    static constexpr DWORD kStyle = CBS_DROPDOWNLIST;
    static void Text(const CComboBox& c, int i, CString& s) { c.GetLBText(i, s); }
    static int TextLen(const CComboBox& c, int i) { return c.GetLBTextLen(i); }
};

template <>
struct ListOps<CListBox>
{
    static constexpr const char* kClass = "ListBox";
    static constexpr DWORD kStyle = 0;
    static void Text(const CListBox& c, int i, CString& s) { c.GetText(i, s); }
    static int TextLen(const CListBox& c, int i) { return c.GetTextLen(i); }
};

// Runs the same tests once for each list class. ListOps supplies what differs between them: the
// window class, the style and the names of the text calls.
template <class TList>
class ListClassTest : public WindowClassesTest
{
protected:
    TList* Make(DWORD dwExtra = 0)
    {
        HWND hWnd = MakeChild(m_hParent, ListOps<TList>::kClass, 1, ListOps<TList>::kStyle | dwExtra);
        // The downcast relies on FromHandle making an object of the control's own class, which
        // FromHandleGivesAnObjectOfTheControlsClass checks.
        return static_cast<TList*>(CWnd::FromHandle(hWnd));
    }
    std::string Text(const TList& list, int i)
    {
        // Starts with a text that no entry has, so a call that leaves the string alone cannot pass
        // for one that returned an empty text.
        CString s("untouched");
        ListOps<TList>::Text(list, i, s);
        return s.GetString();
    }
};

using ListClasses = ::testing::Types<CComboBox, CListBox>;
TYPED_TEST_SUITE(ListClassTest, ListClasses);

TYPED_TEST(ListClassTest, EntryTextsComeWholeWhateverTheirLength)
{
    TypeParam* pList = this->Make();
    const std::string sLong(9000, 'L');
    EXPECT_EQ(pList->AddString("No"), 0);
    EXPECT_EQ(pList->AddString(sLong.c_str()), 1);
    EXPECT_EQ(pList->AddString(""), 2);
    EXPECT_EQ(this->Text(*pList, 0), "No");
    EXPECT_EQ(this->Text(*pList, 1), sLong);
    EXPECT_EQ(ListOps<TypeParam>::TextLen(*pList, 1), 9000);
    EXPECT_EQ(this->Text(*pList, 2), "");
    // The three entries have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(this->Text(*pList, 3), "") << "an index that names no entry gives an empty text";
}

TYPED_TEST(ListClassTest, OperationsAndTheirResults)
{
    TypeParam* pList = this->Make();
    EXPECT_EQ(pList->GetCount(), 0);
    EXPECT_EQ(pList->GetCurSel(), -1);
    EXPECT_EQ(pList->AddString("All"), 0);
    // No sort style is set, so positions are kept: inserting at 0 moves "All" to 1, and -1 appends
    // "Adjust" at 2.
    EXPECT_EQ(pList->InsertString(0, "No"), 0);
    EXPECT_EQ(pList->InsertString(-1, "Adjust"), 2);
    EXPECT_EQ(pList->SetItemData(0, 10), TRUE);
    EXPECT_NE(pList->SetItemData(1, static_cast<DWORD_PTR>(0xABCDEF0123ULL)), -1);
    EXPECT_EQ(pList->GetItemData(0), 10u);
    EXPECT_EQ(pList->GetItemData(1), static_cast<DWORD_PTR>(0xABCDEF0123ULL));
    EXPECT_EQ(pList->SetCurSel(1), 1);
    EXPECT_EQ(pList->GetCurSel(), 1);
    EXPECT_EQ(pList->FindStringExact(-1, "adjust"), 2);
    // A start of -1 searches from the top, and a prefix is enough here: "All" at 1 is met before
    // "Adjust" at 2. FindStringExact above needs the whole text, though case does not matter.
    EXPECT_EQ(pList->FindString(-1, "a"), 1);
    EXPECT_EQ(pList->SelectString(-1, "Adj"), 2);
    // Returns the number of entries left. "Adjust" was selected at 2 and moves up to 1, and the
    // selection moves with it.
    EXPECT_EQ(pList->DeleteString(0), 2);
    EXPECT_EQ(pList->GetCurSel(), 1);
    EXPECT_EQ(this->Text(*pList, 0), "All");
    pList->ResetContent();
    EXPECT_EQ(pList->GetCount(), 0);
}

}  // namespace
