// Message dispatch on subclassed windows: message maps searched through the
// base classes, reflection of a control's notifications to its own object,
// the default procedure for what no entry handles, and subclassing's
// attachment and its end.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// What the windows' own procedure received, in order.
struct SReceived
{
    UINT message;
    WPARAM wParam;
};
// SetUp empties this just before it creates the parent, so each test starts with the messages of
// that creation already in the list.
std::vector<SReceived> g_received;

// Records first and then leaves the work to the default procedure, without which the window could
// not even be created. While an object subclasses the window, a message gets here only if the
// object's side passes it on, and that is what the tests read from the list.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_received.push_back({message, wParam});
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// Compares the whole wParam. For WM_COMMAND it packs the control's id in the low word and the
// notification code in the high word, so a click on button 103 is looked up as 103, BN_CLICKED
// being 0.
bool Received(UINT message, WPARAM wParam)
{
    for (const SReceived& r : g_received)
    {
        if (r.message == message && r.wParam == wParam)
            return true;
    }
    return false;
}

bool Received(UINT message)
{
    for (const SReceived& r : g_received)
    {
        if (r.message == message)
            return true;
    }
    return false;
}

constexpr const char* k_pszRecorderClass = "WxMfcRecorder";

// A button's click as the button itself performs it.
void ClickItem(HWND hParent, int id)
{
    ::SendMessageA(::GetDlgItem(hParent, id), BM_CLICK, 0, 0);
}

class CBaseWnd : public CWnd
{
public:
    std::vector<std::string> m_calls;

protected:
    afx_msg void OnFirst() { m_calls.push_back("base 101"); }
    afx_msg void OnSecond() { m_calls.push_back("base 102"); }
    // Without the call to the base class the message would end here, and the window's own
    // procedure would not see WM_SIZE.
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        m_calls.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
        CWnd::OnSize(nType, cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_BN_CLICKED(101, &CBaseWnd::OnFirst)
    ON_BN_CLICKED(102, &CBaseWnd::OnSecond)
    ON_WM_SIZE()
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd
{
protected:
    afx_msg void OnSecondHere() { m_calls.push_back("derived 102"); }
    DECLARE_MESSAGE_MAP()
};
// Entry 102 is found here before the search gets to CBaseWnd's entry for the same id. Id 101 has
// no entry here, so its search goes on to the base map.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_BN_CLICKED(102, &CDerivedWnd::OnSecondHere)
END_MESSAGE_MAP()

// A button that handles its own clicks.
class CSelfClickingButton : public CButton
{
public:
    int m_nClicked = 0;

protected:
    afx_msg void OnClicked() { ++m_nClicked; }
    DECLARE_MESSAGE_MAP()
};
// The button's WM_COMMAND goes to its parent window. The reflected entry lets the button's object
// take it there, before the parent's own map is searched.
BEGIN_MESSAGE_MAP(CSelfClickingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CSelfClickingButton::OnClicked)
END_MESSAGE_MAP()

// Counts the calls around subclassing.
class CCountingWnd : public CWnd
{
public:
    int m_nPreSubclass = 0;
    bool m_bAttachedAtPreSubclass = false;
    int m_nPostNcDestroy = 0;

protected:
    void PreSubclassWindow() override
    {
        ++m_nPreSubclass;
        m_bAttachedAtPreSubclass = FromHandlePermanent(m_hWnd) == this;
        // Kept apart from m_hWnd, which is null once the window is gone, so that PostNcDestroy
        // still has a handle to ask about.
        m_hSubclassed = m_hWnd;
    }
    // Runs while the window still exists, at the end of its WM_NCDESTROY.
    void PostNcDestroy() override
    {
        ++m_nPostNcDestroy;
        m_lProcAtPostNcDestroy = ::GetWindowLongPtrA(m_hSubclassed, GWLP_WNDPROC);
    }

public:
    HWND m_hSubclassed = nullptr;
    LONG_PTR m_lProcAtPostNcDestroy = 0;
};

// Gives each test a fresh recorder window with the plain buttons 101 to 103 on it. No CWnd object
// is attached yet; each test subclasses what it needs.
class MessageMapTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &RecordingProc;
        wc.lpszClassName = k_pszRecorderClass;
        ::RegisterClassA(&wc);
    }

    void SetUp() override
    {
        g_received.clear();
        m_hParent = ::CreateWindowExA(0, k_pszRecorderClass, "Settings", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                      nullptr, nullptr, nullptr);
        ASSERT_NE(m_hParent, nullptr);
        for (int id : {101, 102, 103})
            ASSERT_NE(AddButton(id), nullptr);
    }
    // The parent is often gone by now, because a test destroyed it or because a local object still
    // attached to it destroyed it on leaving the test body. The temporary objects are dropped
    // last, so none is left for a handle of a dead window.
    void TearDown() override
    {
        if (::IsWindow(m_hParent))
            ::DestroyWindow(m_hParent);
        CWnd::DeleteTempMap();
    }

    HWND AddButton(int id)
    {
        // The id sets the row: 101 starts at y = 40, 102 at 70 and 103 at 100. With a height of 24
        // the buttons do not overlap.
        return ::CreateWindowExA(0, "Button", "Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10 + 30 * (id - 100), 80,
                                 24, m_hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    HWND m_hParent = nullptr;
};

TEST_F(MessageMapTest, ClicksReachTheFirstEntryOnTheBaseChainElseTheWindowsProcedure)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(m_hParent));
    const struct
    {
        int id;
        const char* pszCall;  // null: no entry; the window's procedure gets it
    } cases[] = {
        {101, "base 101"},
        {102, "derived 102"},
        {103, nullptr},
    };
    for (const auto& c : cases)
    {
        wnd.m_calls.clear();
        g_received.clear();
        // BM_CLICK is sent, not posted, so the parent has handled the notification by the time
        // this returns and the results can be read at once.
        ClickItem(m_hParent, c.id);
        const WPARAM wCommand = MAKEWPARAM(c.id, BN_CLICKED);
        if (c.pszCall != nullptr)
        {
            // Comparing the whole list also proves that one handler ran and no more: for 102 the
            // base class's entry must stay silent.
            EXPECT_EQ(wnd.m_calls, std::vector<std::string>{c.pszCall}) << c.id;
            EXPECT_FALSE(Received(WM_COMMAND, wCommand)) << c.id;
        }
        else
        {
            EXPECT_TRUE(wnd.m_calls.empty()) << c.id;
            EXPECT_TRUE(Received(WM_COMMAND, wCommand)) << c.id;
        }
    }
}

TEST_F(MessageMapTest, BaseHandlerPassesTheMessageOnThroughDefault)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(m_hParent));
    ASSERT_TRUE(wnd.SetWindowPos(nullptr, 0, 0, 240, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    RECT rc = {};
    wnd.GetClientRect(&rc);
    // WM_SIZE carries the size of the client area, so the expected text is built from the client
    // rectangle and not from the 240 and 120 asked for.
    const std::string expected = "size " + std::to_string(rc.right) + "x" + std::to_string(rc.bottom);
    ASSERT_FALSE(wnd.m_calls.empty());
    EXPECT_EQ(wnd.m_calls.back(), expected);
    EXPECT_TRUE(Received(WM_SIZE));
}

TEST_F(MessageMapTest, ControlsOwnReflectedEntryAnswersItsParentsNotification)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(m_hParent));
    CSelfClickingButton self;
    // An attached object whose class adds no reflected entry, to show that being subclassed does
    // not by itself keep a notification from the parent.
    CButton plain;
    ASSERT_TRUE(self.SubclassDlgItem(101, &wnd));
    ASSERT_TRUE(plain.SubclassDlgItem(102, &wnd));

    ClickItem(m_hParent, 101);
    EXPECT_EQ(self.m_nClicked, 1);
    EXPECT_TRUE(wnd.m_calls.empty()) << "the reflection answered it";
    EXPECT_FALSE(Received(WM_COMMAND, MAKEWPARAM(101, BN_CLICKED)));

    // A control object without reflected entries leaves it to the parent.
    ClickItem(m_hParent, 102);
    EXPECT_EQ(wnd.m_calls, std::vector<std::string>{"derived 102"});
    EXPECT_EQ(self.m_nClicked, 1);
}

TEST_F(MessageMapTest, SubclassingAttachesCallsPreSubclassOnceAndUnsubclassRestores)
{
    // Read before subclassing replaces it, as the value that UnsubclassWindow must put back.
    const LONG_PTR lOwnProc = ::GetWindowLongPtrA(m_hParent, GWLP_WNDPROC);
    CCountingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(m_hParent));
    EXPECT_EQ(wnd.m_nPreSubclass, 1);
    EXPECT_TRUE(wnd.m_bAttachedAtPreSubclass);
    EXPECT_EQ(CWnd::FromHandlePermanent(m_hParent), &wnd);
    EXPECT_EQ(::GetWindowLongPtrA(m_hParent, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AfxWndProc));

    // Neither the same object nor another one subclasses it again.
    CCountingWnd other;
    EXPECT_FALSE(wnd.SubclassWindow(m_hParent));
    EXPECT_FALSE(other.SubclassWindow(m_hParent));
    EXPECT_EQ(wnd.m_nPreSubclass, 1);
    // A refused call must fail before it gets to PreSubclassWindow, so the hook's counter stays at
    // zero.
    EXPECT_EQ(other.m_nPreSubclass, 0);

    // Unhandled messages still reach the window's own procedure.
    g_received.clear();
    wnd.SendMessage(WM_USER + 7, 42);
    EXPECT_TRUE(Received(WM_USER + 7, 42));

    EXPECT_EQ(wnd.UnsubclassWindow(), m_hParent);
    EXPECT_EQ(::GetWindowLongPtrA(m_hParent, GWLP_WNDPROC), lOwnProc);
    EXPECT_EQ(CWnd::FromHandlePermanent(m_hParent), nullptr);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_TRUE(::IsWindow(m_hParent));
    // Unsubclassing only parts the object from the window. Nothing was destroyed, so PostNcDestroy
    // has not run, and the window is left for TearDown.
    EXPECT_EQ(wnd.m_nPostNcDestroy, 0);
}

TEST_F(MessageMapTest, DestroyedWindowLetsGoOfItsObjectAfterItsOwnProcedureRan)
{
    const LONG_PTR lOwnProc = ::GetWindowLongPtrA(m_hParent, GWLP_WNDPROC);
    CCountingWnd wnd;
    CCountingWnd child;
    ASSERT_TRUE(wnd.SubclassWindow(m_hParent));
    ASSERT_TRUE(child.SubclassDlgItem(103, &wnd));
    // Saved now because the child's m_hWnd is cleared when the parent's destruction takes the
    // child with it.
    HWND hChild = child.m_hWnd;
    g_received.clear();

    ASSERT_TRUE(::DestroyWindow(m_hParent));
    EXPECT_TRUE(Received(WM_DESTROY));
    EXPECT_TRUE(Received(WM_NCDESTROY));
    for (const CCountingWnd* p : {&wnd, &child})
    {
        EXPECT_EQ(p->m_hWnd, nullptr);
        EXPECT_EQ(p->m_nPostNcDestroy, 1);
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(m_hParent), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hChild), nullptr);
    // PostNcDestroy read this value while the window still existed, so the procedure must have
    // been restored before that call.
    EXPECT_EQ(wnd.m_lProcAtPostNcDestroy, lOwnProc) << "the window had its own procedure back";
}

TEST_F(MessageMapTest, ObjectThatGoesFirstGivesBackTheProcedureAndDestroysItsWindow)
{
    HWND hButton = ::GetDlgItem(m_hParent, 101);
    {
        // The inner block ends the object's life while it is still attached, so its destructor has
        // to deal with the living window.
        CCountingWnd wnd;
        ASSERT_TRUE(wnd.SubclassWindow(m_hParent));
    }
    EXPECT_FALSE(::IsWindow(m_hParent));
    EXPECT_FALSE(::IsWindow(hButton));
    EXPECT_TRUE(Received(WM_NCDESTROY));
}

TEST_F(MessageMapTest, SubclassDlgItemNeedsTheItem)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(m_hParent));
    CCountingWnd item;
    EXPECT_FALSE(item.SubclassDlgItem(999, &wnd));
    EXPECT_FALSE(item.SubclassDlgItem(101, nullptr));
    EXPECT_EQ(item.m_nPreSubclass, 0);
    EXPECT_EQ(item.m_hWnd, nullptr);
    // The same object is used again after the two refusals, which shows that a failed call leaves
    // it fit for a later one.
    ASSERT_TRUE(item.SubclassDlgItem(101, &wnd));
    EXPECT_EQ(item.m_hWnd, ::GetDlgItem(m_hParent, 101));
    EXPECT_EQ(wnd.GetDlgItem(101), &item);
}

}  // namespace
