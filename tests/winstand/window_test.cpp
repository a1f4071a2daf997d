// Windows, classes, texts, relations, destruction and handle validation of
// the stand-in's window manager.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "standin_differs.h"
#include "window_test_util.h"

using namespace wintest;

namespace
{

// The message log and the hook outlive a single test, so both are reset before each one. The hook
// is removed afterwards as well, because the lambdas given to it often capture locals of the test
// by reference.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log().clear();
        SetHook(nullptr);
    }
    void TearDown() override { SetHook(nullptr); }
};

// ---------------------------------------------------------------------------
// Texts

struct TruncationCase
{
    // The expected count is the smaller of the text's length and the buffer's size less one, the
    // last byte being kept for the NUL: a text of 1500 in a buffer of 1500 gives 1499, and in one
    // of 1501 all 1500.
    size_t cchText;
    int cchBuffer;
    int expected;
};

TEST_F(WindowTest, GetWindowTextCopiesAtMostTheBufferLessOneByte)
{
    const TruncationCase cases[] = {
        {1500, 1000, 999}, {1500, 1501, 1500}, {1500, 1500, 1499}, {999, 1000, 999}, {1000, 1000, 999},
        {0, 1000, 0},      {5, 1, 0},          {5, 2, 1},          {5, 6, 5},
    };
    Window parent(MakeTopLevel());
    // Three built-in classes and the test's own one, since each class's procedure answers the text
    // messages for its windows.
    for (const char* pszClass : {"STATIC", "button", "Edit", RecordingClass()})
    {
        Window wnd(MakeChild(parent, pszClass));
        ASSERT_NE(wnd.Get(), nullptr) << pszClass;
        for (const TruncationCase& c : cases)
        {
            // The fill is replaced by a repeating alphabet, so that a copy starting at the wrong
            // place would differ from the expected prefix.
            std::string sText(c.cchText, 'x');
            for (size_t i = 0; i < sText.size(); ++i)
                sText[i] = static_cast<char>('a' + i % 26);
            ASSERT_TRUE(SetWindowTextA(wnd, sText.c_str()));
            // The length is that of the whole text, whatever buffer is used afterwards.
            EXPECT_EQ(GetWindowTextLengthA(wnd), static_cast<int>(c.cchText));
            // Eight bytes more than the call is told about. The first of them, at index cchBuffer,
            // must still be '#' after the call.
            std::vector<char> buffer(static_cast<size_t>(c.cchBuffer) + 8, '#');
            const int got = GetWindowTextA(wnd, buffer.data(), c.cchBuffer);
            SCOPED_TRACE(std::string(pszClass) + " text " + std::to_string(c.cchText) + " buffer " +
                         std::to_string(c.cchBuffer));
            EXPECT_EQ(got, c.expected);
            // Building the string from the pointer stops at the first NUL, so this checks the
            // terminator as well as the characters.
            EXPECT_EQ(std::string(buffer.data()), sText.substr(0, static_cast<size_t>(c.expected)));
            EXPECT_EQ(buffer[static_cast<size_t>(c.cchBuffer)], '#') << "wrote past the buffer";
        }
    }
}

TEST_F(WindowTest, GetWindowTextWithNoRoomWritesNothing)
{
    Window wnd(MakeTopLevel("caption"));
    char buffer[4] = {'#', '#', '#', '#'};
    // With a size of 0 there is no room even for the terminator, so the first byte has to stay
    // '#'. A null buffer likewise gives 0, whatever size is claimed.
    EXPECT_EQ(GetWindowTextA(wnd, buffer, 0), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(GetWindowTextA(wnd, nullptr, 10), 0);
}

TEST_F(WindowTest, TextGivenAtCreationAndNullTextAreKept)
{
    Window wnd(MakeTopLevel("MP3 Settings"));
    EXPECT_EQ(TextOf(wnd), "MP3 Settings");
    // A null text counts as an empty one: the caption given at creation is replaced, not kept.
    EXPECT_TRUE(SetWindowTextA(wnd, nullptr));
    EXPECT_EQ(TextOf(wnd), "");
    EXPECT_EQ(GetWindowTextLengthA(wnd), 0);
}

TEST_F(WindowTest, TextGoesThroughTheWindowProcedure)
{
    Window wnd(MakeTopLevel("x"));
    // Drops what the creation logged, so that the three calls below account for the whole log, one
    // message each and in the order of the calls.
    Log().clear();
    char buffer[8];
    SetWindowTextA(wnd, "abc");
    GetWindowTextLengthA(wnd);
    GetWindowTextA(wnd, buffer, sizeof(buffer));
    ASSERT_EQ(Log().size(), 3u);
    EXPECT_EQ(Log()[0].uMsg, static_cast<UINT>(WM_SETTEXT));
    EXPECT_EQ(Log()[1].uMsg, static_cast<UINT>(WM_GETTEXTLENGTH));
    EXPECT_EQ(Log()[2].uMsg, static_cast<UINT>(WM_GETTEXT));
    // The size travels in wParam and includes the terminator: 8 here, for at most 7 characters.
    EXPECT_EQ(Log()[2].wParam, sizeof(buffer));
}

TEST_F(WindowTest, GetClassNameTruncatesLikeTheText)
{
    Window parent(MakeTopLevel());
    Window tab(MakeChild(parent, "systabcontrol32"));
    ASSERT_NE(tab.Get(), nullptr);
    char buffer[32];
    // The full name has 15 characters. With a size of 5, four characters and the NUL fit; with 1
    // only the NUL does, so the result is 0 and the buffer is empty.
    EXPECT_EQ(GetClassNameA(tab, buffer, sizeof(buffer)), 15);
    EXPECT_STREQ(buffer, "SysTabControl32");
    EXPECT_EQ(GetClassNameA(tab, buffer, 5), 4);
    EXPECT_STREQ(buffer, "SysT");
    EXPECT_EQ(GetClassNameA(tab, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetClassNameA(tab, buffer, 0), 0);
}

TEST_F(WindowTest, BuiltInClassNamesIgnoreCase)
{
    // The name reported is the spelling the class was registered with, not the one the window was
    // created with: "BUTTON" comes back as "Button".
    const struct
    {
        const char* pszAsked;
        const char* pszReported;
    } cases[] = {
        {"BUTTON", "Button"},
        {"static", "Static"},
        {"EDIT", "Edit"},
        {"COMBOBOX", "ComboBox"},
        {"listbox", "ListBox"},
        {"SYSTABCONTROL32", "SysTabControl32"},
        {"sysheader32", "SysHeader32"},
        {"SysListView32", "SysListView32"},
    };
    Window parent(MakeTopLevel());
    for (const auto& c : cases)
    {
        Window wnd(MakeChild(parent, c.pszAsked));
        ASSERT_NE(wnd.Get(), nullptr) << c.pszAsked;
        char buffer[64];
        GetClassNameA(wnd, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.pszReported);
    }
}

// ---------------------------------------------------------------------------
// Relations

TEST_F(WindowTest, ChildrenComeInCreationOrder)
{
    Window parent(MakeTopLevel());
    std::vector<HWND> children;
    for (int id = 100; id < 105; ++id)
        children.push_back(MakeChild(parent, "Static", "", id));
    // Has the same id as children[0], but under another parent. An id is looked up among the
    // children of one window, so the two do not clash.
    HWND hGrandChild = MakeChild(children[2], "Button", "", 100);

    std::vector<HWND> forward;
    for (HWND h = GetWindow(parent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
        forward.push_back(h);
    EXPECT_EQ(forward, children);

    std::vector<HWND> backward;
    // Walks from the last sibling to the first and inserts at the front, so that the result can be
    // compared directly with the order of creation.
    for (HWND h = GetWindow(children[0], GW_HWNDLAST); h != nullptr; h = GetWindow(h, GW_HWNDPREV))
        backward.insert(backward.begin(), h);
    EXPECT_EQ(backward, children);

    EXPECT_EQ(GetWindow(children[3], GW_HWNDFIRST), children[0]);
    EXPECT_EQ(GetWindow(children[4], GW_CHILD), nullptr);
    EXPECT_EQ(GetParent(hGrandChild), children[2]);
    EXPECT_TRUE(IsChild(parent, hGrandChild));
    EXPECT_FALSE(IsChild(children[1], hGrandChild));
    // GetDlgItem looks at direct children only, and takes the first match.
    EXPECT_EQ(GetDlgItem(parent, 100), children[0]);
    EXPECT_EQ(GetDlgItem(parent, 104), children[4]);
    EXPECT_EQ(GetDlgCtrlID(children[3]), 103);
    // Cleared so that the code checked below comes from the failing lookup and not from an earlier
    // call.
    SetLastError(0);
    EXPECT_EQ(GetDlgItem(parent, 999), nullptr);
    WX_STANDIN_DIFFERS(
        "GetDlgItem without such a child: the stand-in sets ERROR_CONTROL_ID_NOT_FOUND; Wine "
        "leaves the last error alone")
    {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
    }
}

TEST_F(WindowTest, ZOrderChangesTheSiblingOrder)
{
    Window parent(MakeTopLevel());
    HWND a = MakeChild(parent, "Static");
    HWND b = MakeChild(parent, "Static");
    HWND c = MakeChild(parent, "Static");
    // Lists the children from the top of the Z order to the bottom: GW_CHILD gives the topmost
    // one, GW_HWNDNEXT the one beneath.
    auto order = [&] {
        std::vector<HWND> v;
        for (HWND h = GetWindow(parent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
            v.push_back(h);
        return v;
    };
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, c, a}));
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
    // A window given as the second argument is the one to be placed behind: a goes directly under
    // b, which turns a, b, c into b, a, c.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
    // SWP_NOZORDER makes the call ignore the null second argument. Without the flag null would
    // mean HWND_TOP and bring c to the front.
    SetWindowPos(c, nullptr, 5, 5, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
}

TEST_F(WindowTest, TopLevelWindowsHaveTheirOwnerButNoParent)
{
    Window owner(MakeTopLevel());
    HWND hChild = MakeChild(owner, "Button");
    // A child given as the owner stands for its top-level window.
    Window popup(CreateWindowExA(0, RecordingClass(), "", WS_POPUP, 0, 0, 10, 10, hChild, nullptr, nullptr, nullptr));
    Window overlapped(
        CreateWindowExA(0, RecordingClass(), "", WS_OVERLAPPED, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr));
    // GetParent reports the owner of a popup window but nothing for an overlapped one, although
    // both have the same owner. GW_OWNER shows the owner of either.
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner.Get());
    EXPECT_EQ(GetParent(popup), owner.Get());
    EXPECT_EQ(GetParent(overlapped), nullptr);
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), owner.Get());
    EXPECT_EQ(GetParent(owner), nullptr);
    EXPECT_EQ(GetWindow(hChild, GW_OWNER), nullptr);
    // The same index gives the parent of a child window and the owner of a top-level one.
    EXPECT_EQ(GetWindowLongPtrA(hChild, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(owner.Get()));
    EXPECT_EQ(GetWindowLongPtrA(popup, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(owner.Get()));
    // An overlapped window always has a caption and clips its siblings.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(overlapped, GWL_STYLE)) & (WS_CAPTION | WS_CLIPSIBLINGS),
              static_cast<DWORD>(WS_CAPTION | WS_CLIPSIBLINGS));
}

// ---------------------------------------------------------------------------
// Creation and destruction

TEST_F(WindowTest, CreationSendsItsMessagesInOrder)
{
    // Only its address matters: the pointer given as the last argument of CreateWindowExA must
    // arrive in WM_CREATE as lpCreateParams.
    int param = 42;
    Window parent(MakeTopLevel());
    // The parent exists by now, so the log holds only what the creation of the child causes.
    Log().clear();
    SetHook([&](HWND, UINT uMsg, WPARAM, LPARAM lParam, LRESULT&) {
        if (uMsg == WM_CREATE)
        {
            const auto* pCs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            EXPECT_EQ(pCs->lpCreateParams, &param);
            EXPECT_STREQ(pCs->lpszName, "child");
            EXPECT_EQ(pCs->cx, 30);
            EXPECT_EQ(pCs->cy, 40);
            // For a child window the menu argument carries its id, which is 7 here.
            EXPECT_EQ(pCs->hMenu, reinterpret_cast<HMENU>(7));
        }
        // False lets the message go on to its normal handling; the hook only looks.
        return false;
    });
    Window child(CreateWindowExA(0, RecordingClass(), "child", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, parent,
                                 reinterpret_cast<HMENU>(7), nullptr, &param));
    ASSERT_NE(child.Get(), nullptr);
    std::vector<UINT> childMessages;
    std::vector<UINT> parentMessages;
    // Splits the log by receiver. Whatever did not go to the child counts as the parent's, so a
    // message to some third window would fail the check of the parent's list.
    for (const Message& m : Log())
        (m.hWnd == child.Get() ? childMessages : parentMessages).push_back(m.uMsg);
    EXPECT_EQ(childMessages,
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    // The parent hears of the new child once, and gets nothing else.
    ASSERT_EQ(parentMessages, (std::vector<UINT>{WM_PARENTNOTIFY}));
    EXPECT_NE(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & WS_VISIBLE, 0u);
}

// The client area is what the procedure's WM_NCCALCSIZE answer leaves, at
// creation and when the size changes.
TEST_F(WindowTest, ClientAreaFollowsTheAnswerToWmNcCalcSize)
{
    SetHook([](HWND, UINT uMsg, WPARAM, LPARAM lParam, LRESULT& lResult) {
        if (uMsg != WM_NCCALCSIZE)
            return false;
        auto* pRect = reinterpret_cast<RECT*>(lParam);
        // Takes 5 + 3 = 8 off the width and 7 + 1 = 8 off the height. A window of 200 by 100 keeps
        // a client area of 192 by 92, which starts 5 to the right of and 7 below the window's
        // corner.
        pRect->left += 5;
        pRect->top += 7;
        pRect->right -= 3;
        pRect->bottom -= 1;
        lResult = 0;
        // True makes lResult the answer, so the default calculation of the frame does not run.
        return true;
    });
    Window wnd(MakeTopLevel());
    ASSERT_NE(wnd.Get(), nullptr);
    const struct
    {
        int cx;
        int cy;
    } sizes[] = {{200, 100}, {120, 80}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(size.cx);
        ASSERT_TRUE(SetWindowPos(wnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
        RECT rcClient{};
        RECT rcWindow{};
        GetClientRect(wnd, &rcClient);
        GetWindowRect(wnd, &rcWindow);
        // A client rectangle starts at 0, 0 by definition, so its offset within the window shows
        // only once its origin is converted to screen coordinates.
        POINT origin{0, 0};
        ClientToScreen(wnd, &origin);
        EXPECT_EQ(rcClient.right, size.cx - 8);
        EXPECT_EQ(rcClient.bottom, size.cy - 8);
        EXPECT_EQ(origin.x - rcWindow.left, 5);
        EXPECT_EQ(origin.y - rcWindow.top, 7);
    }
}

TEST_F(WindowTest, CreationCanBeRefusedByTheProcedure)
{
    // Refuses at the first message of the creation and then at the later one. Both times the
    // caller gets null and the window is gone.
    for (UINT uRefused : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)})
    {
        Log().clear();
        SetHook([&](HWND, UINT uMsg, WPARAM, LPARAM, LRESULT& lResult) {
            if (uMsg != uRefused)
                return false;
            // The two messages say no in different ways: WM_NCCREATE with FALSE, WM_CREATE with
            // -1.
            lResult = uMsg == WM_NCCREATE ? FALSE : -1;
            return true;
        });
        EXPECT_EQ(MakeTopLevel(), nullptr);
        ASSERT_FALSE(Log().empty());
        // The failed call returns no handle, so it is taken from the first message logged. It must
        // no longer name a window, and must have had exactly one WM_NCDESTROY.
        const HWND hFailed = Log().front().hWnd;
        EXPECT_FALSE(IsWindow(hFailed));
        EXPECT_EQ(WindowsThatGot(WM_NCDESTROY), std::vector<HWND>{hFailed});
    }
}

TEST_F(WindowTest, CreationErrors)
{
    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    WX_STANDIN_DIFFERS(
        "a class that no one registered: the stand-in fails with ERROR_CANNOT_FIND_WND_CLASS as "
        "Windows does; Wine with ERROR_CLASS_DOES_NOT_EXIST")
    {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    }
    // A child window needs a parent; without one the creation fails before there is a window.
    EXPECT_EQ(CreateWindowExA(0, "Button", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    Window wnd(MakeTopLevel());
    // Keeps the bare value, because Reset destroys the window and leaves this handle stale for the
    // next creation to be refused.
    HWND hStale = wnd.Get();
    wnd.Reset();
    EXPECT_EQ(MakeChild(hStale, "Button"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTest, DestroyGoesParentFirstThenFreesChildrenFirst)
{
    // Plain handles here, since the test destroys the windows itself and then asks whether they
    // are gone.
    HWND hParent = MakeTopLevel();
    HWND hChild = CreateWindowExA(0, RecordingClass(), "", WS_CHILD, 0, 0, 1, 1, hParent, nullptr, nullptr, nullptr);
    HWND hGrandChild =
        CreateWindowExA(0, RecordingClass(), "", WS_CHILD, 0, 0, 1, 1, hChild, nullptr, nullptr, nullptr);
    // Set only from within the parent's WM_DESTROY, so it also stays false if that message never
    // comes.
    bool bChildrenAliveInParentDestroy = false;
    SetHook([&](HWND hWnd, UINT uMsg, WPARAM, LPARAM, LRESULT&) {
        // While the parent handles WM_DESTROY, its children must still exist and be linked to it,
        // so that its procedure can still read their state.
        if (uMsg == WM_DESTROY && hWnd == hParent)
            bChildrenAliveInParentDestroy =
                IsWindow(hChild) && IsWindow(hGrandChild) && GetWindow(hParent, GW_CHILD) == hChild;
        return false;
    });
    Log().clear();
    EXPECT_TRUE(DestroyWindow(hParent));
    // WM_DESTROY goes from the parent down to the grandchild, WM_NCDESTROY from the grandchild
    // back up. A parent therefore gets its last message when everything below it is gone.
    EXPECT_EQ(WindowsThatGot(WM_DESTROY), (std::vector<HWND>{hParent, hChild, hGrandChild}));
    EXPECT_EQ(WindowsThatGot(WM_NCDESTROY), (std::vector<HWND>{hGrandChild, hChild, hParent}));
    EXPECT_TRUE(bChildrenAliveInParentDestroy);
    for (HWND h : {hParent, hChild, hGrandChild})
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, DestroyingAChildUnlinksItAndNotifiesTheParent)
{
    Window parent(MakeTopLevel());
    HWND a = MakeChild(parent, "Static", "", 1);
    HWND b = MakeChild(parent, "Static", "", 2);
    HWND c = MakeChild(parent, "Static", "", 3);
    Log().clear();
    EXPECT_TRUE(DestroyWindow(b));
    ASSERT_EQ(WindowsThatGot(WM_PARENTNOTIFY), std::vector<HWND>{parent.Get()});
    // The low word of wParam names the event, the high word the child's id, which is 2, and lParam
    // holds the child's handle.
    EXPECT_EQ(LOWORD(Log()[0].wParam), WM_DESTROY);
    EXPECT_EQ(HIWORD(Log()[0].wParam), 2);
    EXPECT_EQ(Log()[0].lParam, reinterpret_cast<LPARAM>(b));
    // The siblings close the gap: a is now followed directly by c.
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
    EXPECT_EQ(GetDlgItem(parent, 2), nullptr);
}

TEST_F(WindowTest, DestroyingAnOwnerDestroysWhatItOwns)
{
    HWND hOwner = MakeTopLevel();
    // An owned popup is not a child of its owner, yet it must not outlive it.
    HWND hOwned = CreateWindowExA(0, RecordingClass(), "", WS_POPUP, 0, 0, 1, 1, hOwner, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(hOwned));
    DestroyWindow(hOwner);
    EXPECT_FALSE(IsWindow(hOwned));
}

TEST_F(WindowTest, DestroyWindowInsideItsOwnDestructionIsHarmless)
{
    HWND hWnd = MakeTopLevel();
    // Calls DestroyWindow again from inside both messages of the destruction. The nested call must
    // report success without sending anything, so that each message is still counted once below.
    SetHook([&](HWND h, UINT uMsg, WPARAM, LPARAM, LRESULT&) {
        if (uMsg == WM_DESTROY || uMsg == WM_NCDESTROY)
        {
            WX_STANDIN_DIFFERS(
                "DestroyWindow of a window whose destruction has begun: the stand-in lets it "
                "succeed and do nothing more; Wine starts the destruction over")
            {
                EXPECT_TRUE(DestroyWindow(h));
            }
        }
        return false;
    });
    Log().clear();
    EXPECT_TRUE(DestroyWindow(hWnd));
    EXPECT_EQ(WindowsThatGot(WM_DESTROY).size(), 1u);
    EXPECT_EQ(WindowsThatGot(WM_NCDESTROY).size(), 1u);
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST_F(WindowTest, CloseDestroysByDefault)
{
    HWND hWnd = MakeTopLevel();
    // Nothing answers WM_CLOSE here, so it reaches the default procedure, which destroys the
    // window.
    SendMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hWnd));
}

// ---------------------------------------------------------------------------
// Handles that name no window

TEST_F(WindowTest, StaleAndForeignHandlesFailWithoutHarm)
{
    HWND hDestroyed = MakeTopLevel();
    DestroyWindow(hDestroyed);
    // A new window does not take over the destroyed one's handle.
    Window fresh(MakeTopLevel());
    ASSERT_NE(fresh.Get(), hDestroyed);
    // Its address serves as a handle value that has nothing to do with windows.
    int local = 0;
    // A live window's handle with another value in its high word. Not 0 or 0xFFFF:
    // Win32 reads such a handle as the 16-bit form of the window with that low word.
    const uintptr_t uFresh = reinterpret_cast<uintptr_t>(fresh.Get());
    // Takes 0x1234 as the other high word, unless the live handle already has that one; then
    // 0x4321. Otherwise the handle built from it could be the live one itself.
    const uintptr_t uOtherHigh = ((uFresh >> 16) & 0xFFFF) == 0x1234 ? 0x4321 : 0x1234;
    const HWND handles[] = {
        hDestroyed,
        reinterpret_cast<HWND>(static_cast<uintptr_t>(0x12345678)),
        reinterpret_cast<HWND>(&local),
        reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFE4321)),
        reinterpret_cast<HWND>((uOtherHigh << 16) | (uFresh & 0xFFFF)),
    };
    // Each entry makes one call and returns true when the call failed in its own way: 0, FALSE or
    // null. This lets a single loop try every call with every handle.
    const std::vector<std::pair<const char*, std::function<bool(HWND)>>> calls = {
        {"GetWindowTextA",
         [](HWND h) {
             char b[8] = "x";
             bool bNothing = true;
             WX_STANDIN_DIFFERS(
                 "GetWindowTextA with a bad handle: the stand-in gives 0 and an empty buffer; Wine "
                 "leaves the buffer alone, and reads some text when the handle's low word names a "
                 "live window")
             {
                 // Outside this block bNothing keeps its initial true, so the entry then passes
                 // without having made a call.
                 bNothing = GetWindowTextA(h, b, 8) == 0 && b[0] == 0;
             }
             return bNothing;
         }},
        {"GetWindowTextLengthA", [](HWND h) { return GetWindowTextLengthA(h) == 0; }},
        {"SetWindowTextA", [](HWND h) { return SetWindowTextA(h, "x") == FALSE; }},
        {"GetClassNameA",
         [](HWND h) {
             char b[8];
             return GetClassNameA(h, b, 8) == 0;
         }},
        {"GetWindowLongA", [](HWND h) { return GetWindowLongA(h, GWL_STYLE) == 0; }},
        {"SetWindowLongPtrA", [](HWND h) { return SetWindowLongPtrA(h, GWLP_USERDATA, 5) == 0; }},
        {"SendMessageA", [](HWND h) { return SendMessageA(h, WM_GETTEXTLENGTH, 0, 0) == 0; }},
        {"DestroyWindow", [](HWND h) { return DestroyWindow(h) == FALSE; }},
        {"GetParent", [](HWND h) { return GetParent(h) == nullptr; }},
        {"GetWindow", [](HWND h) { return GetWindow(h, GW_CHILD) == nullptr; }},
        {"GetDlgItem", [](HWND h) { return GetDlgItem(h, 1) == nullptr; }},
        {"GetDlgCtrlID", [](HWND h) { return GetDlgCtrlID(h) == 0; }},
        {"ShowWindow", [](HWND h) { return ShowWindow(h, SW_SHOW) == FALSE; }},
        {"EnableWindow", [](HWND h) { return EnableWindow(h, FALSE) == FALSE; }},
        {"GetWindowRect",
         [](HWND h) {
             RECT rc;
             return GetWindowRect(h, &rc) == FALSE;
         }},
        {"SetWindowPos", [](HWND h) { return SetWindowPos(h, nullptr, 0, 0, 1, 1, SWP_NOZORDER) == FALSE; }},
        {"CreateWindowExA", [](HWND h) { return MakeChild(h, "Button") == nullptr; }},
    };
    for (HWND h : handles)
    {
        SCOPED_TRACE(testing::Message() << "handle " << h);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_FALSE(IsWindowVisible(h));
        EXPECT_FALSE(IsWindowEnabled(h));
        for (const auto& [pszName, call] : calls)
        {
            // Cleared before each call, so that a code left by the entry before cannot pass for
            // this one's.
            SetLastError(0);
            EXPECT_TRUE(call(h)) << pszName;
            WX_STANDIN_DIFFERS(
                "a bad window handle: the stand-in fails every call with ERROR_INVALID_WINDOW_HANDLE, "
                "as Windows does; Wine leaves other codes from some calls")
            {
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << pszName;
            }
        }
    }
    // The last handle shares its low word with this window. Had DestroyWindow looked at the low
    // word alone, the window would be gone by now.
    EXPECT_TRUE(IsWindow(fresh));
}

TEST_F(WindowTest, DesktopIsTheRootOfTopLevelWindows)
{
    HWND hDesktop = GetDesktopWindow();
    ASSERT_TRUE(IsWindow(hDesktop));
    Window a(MakeTopLevel());
    Window b(MakeTopLevel());
    // A new top-level window comes on top.
    EXPECT_EQ(GetWindow(hDesktop, GW_CHILD), b.Get());
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a.Get());
    SetLastError(0);
    // The desktop window cannot be destroyed by a program; the attempt fails and leaves it in
    // place.
    EXPECT_FALSE(DestroyWindow(hDesktop));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// ---------------------------------------------------------------------------
// Classes, window data and subclassing

LRESULT CALLBACK PlainProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

TEST_F(WindowTest, ClassRegistrationRules)
{
    // A made-up value. It serves as the key under which the class is registered, so the later
    // calls have to pass the same one.
    const HINSTANCE hInstance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = hInstance;
    wc.cbWndExtra = 16;
    wc.lpszClassName = "WinStandRules";
    const ATOM atom = RegisterClassExA(&wc);
    ASSERT_NE(atom, 0);
    SetLastError(0);
    // The same name for the same instance can be registered only once; the second attempt gives no
    // atom.
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    // Names ignore case; a class is found by its atom too.
    HWND hWnd = CreateWindowExA(0, "winstandRULES", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, hInstance, nullptr);
    ASSERT_NE(hWnd, nullptr);
    HWND hByAtom =
        CreateWindowExA(0, MAKEINTATOM(atom), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, hInstance, nullptr);
    ASSERT_NE(hByAtom, nullptr);
    // Leaves hWnd as the one window of the class, on which the refusal to unregister it then
    // depends.
    DestroyWindow(hByAtom);
    // A local class belongs to its instance.
    WX_STANDIN_DIFFERS(
        "a window made with no instance handle: the stand-in looks only at the classes of no "
        "instance; Wine also finds a local class of another instance")
    {
        EXPECT_EQ(CreateWindowExA(0, "WinStandRules", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
                  nullptr);
    }

    WNDCLASSA info{};
    // Found although the case differs, and with the procedure and the extra bytes given at
    // registration.
    EXPECT_NE(GetClassInfoA(hInstance, "WINSTANDRULES", &info), FALSE);
    EXPECT_EQ(info.lpfnWndProc, &PlainProc);
    EXPECT_EQ(info.cbWndExtra, 16);

    SetLastError(0);
    // A class stays registered as long as one of its windows exists. It can go once hWnd is
    // destroyed, and the second removal after that finds nothing.
    EXPECT_FALSE(UnregisterClassA("WinStandRules", hInstance));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(hWnd);
    EXPECT_TRUE(UnregisterClassA("WinStandRules", hInstance));
    EXPECT_FALSE(UnregisterClassA("WinStandRules", hInstance));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(WindowTest, SystemClassesCanBeSuperclassed)
{
    WNDCLASSA button{};
    ASSERT_NE(GetClassInfoA(nullptr, "button", &button), FALSE);
    ASSERT_NE(button.lpfnWndProc, nullptr);
    // Only the name is changed. The copy keeps the button's procedure and its extra bytes, so a
    // window of the new class behaves like a button and can hold a check state.
    button.lpszClassName = "WinStandSuperButton";
    ASSERT_NE(RegisterClassA(&button), 0);
    {
        // Both windows live in this inner scope, so that they are gone before the class is
        // unregistered, which would fail while one of its windows remained.
        Window parent(MakeTopLevel());
        Window wnd(MakeChild(parent, "WinStandSuperButton", "", 0, BS_AUTOCHECKBOX));
        SendMessageA(wnd, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(SendMessageA(wnd, BM_GETCHECK, 0, 0), BST_CHECKED);
    }
    EXPECT_TRUE(UnregisterClassA("WinStandSuperButton", button.hInstance));
}

TEST_F(WindowTest, WindowLongsAndExtraBytes)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    // Room for a value of 8 bytes at offset 0 and one of 4 bytes at offset 8, which ends exactly
    // at 12.
    wc.cbWndExtra = 12;
    wc.lpszClassName = "WinStandExtra";
    RegisterClassA(&wc);
    Window wnd(CreateWindowExA(WS_EX_TOOLWINDOW, "WinStandExtra", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               nullptr));
    ASSERT_NE(wnd.Get(), nullptr);

    EXPECT_EQ(GetWindowLongPtrA(wnd, 0), 0);
    // The setter returns the value it replaces. The extra bytes start out as zero, so the first
    // write at each offset gives 0.
    EXPECT_EQ(SetWindowLongPtrA(wnd, 0, static_cast<LONG_PTR>(0x1122334455667788LL)), 0);
    EXPECT_EQ(GetWindowLongPtrA(wnd, 0), static_cast<LONG_PTR>(0x1122334455667788LL));
    EXPECT_EQ(SetWindowLongA(wnd, 8, -5), 0);
    EXPECT_EQ(GetWindowLongA(wnd, 8), -5);
    if (sizeof(LONG_PTR) > sizeof(LONG))
    {
        // 64-bit: a pointer-sized value at 8 would end past the 12 bytes, and a
        // pointer does not fit a LONG.
        SetLastError(0);
        EXPECT_EQ(GetWindowLongPtrA(wnd, 8), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
        SetLastError(0);
        EXPECT_EQ(GetWindowLongA(wnd, GWLP_WNDPROC), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    }
    else
    {
        // 32-bit: the pointer-sized forms are the LONG ones.
        EXPECT_EQ(GetWindowLongPtrA(wnd, 8), -5);
        EXPECT_EQ(GetWindowLongA(wnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&PlainProc));
    }

    // Replacing shows the order: the first call returns the initial 0, the second the 77 just
    // stored, and 78 remains.
    EXPECT_EQ(SetWindowLongPtrA(wnd, GWLP_USERDATA, 77), 0);
    EXPECT_EQ(SetWindowLongPtrA(wnd, GWLP_USERDATA, 78), 77);
    EXPECT_EQ(GetWindowLongPtrA(wnd, GWLP_USERDATA), 78);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(wnd, GWL_EXSTYLE)), static_cast<DWORD>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(GetWindowLongPtrA(wnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&PlainProc));
}

TEST_F(WindowTest, StyleChangesAreAnnounced)
{
    Window parent(MakeTopLevel());
    HWND hChild = CreateWindowExA(0, RecordingClass(), "", WS_CHILD, 0, 0, 1, 1, parent, nullptr, nullptr, nullptr);
    // WM_STYLECHANGING comes before the new style is stored and points to a structure the receiver
    // may alter. WS_TABSTOP is added here, so it ends up in the window although the caller did not
    // ask for it.
    SetHook([&](HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT&) {
        if (uMsg == WM_STYLECHANGING && wParam == static_cast<WPARAM>(GWL_STYLE))
            reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew |= WS_TABSTOP;
        return false;
    });
    Log().clear();
    const LONG lOld = SetWindowLongA(hChild, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_GROUP));
    // The style from before the change is returned, without WS_GROUP or the added WS_TABSTOP.
    EXPECT_EQ(static_cast<DWORD>(lOld), static_cast<DWORD>(WS_CHILD));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hChild, GWL_STYLE)),
              static_cast<DWORD>(WS_CHILD | WS_GROUP | WS_TABSTOP));
    EXPECT_EQ(WindowsThatGot(WM_STYLECHANGING).size(), 1u);
    EXPECT_EQ(WindowsThatGot(WM_STYLECHANGED).size(), 1u);
    // The window was made without an id, so the old one is 0. From here on its parent finds it
    // under 55.
    EXPECT_EQ(SetWindowLongA(hChild, GWL_ID, 55), 0);
    EXPECT_EQ(GetDlgCtrlID(hChild), 55);
    EXPECT_EQ(GetDlgItem(parent, 55), hChild);
}

// A global, because a window procedure is a plain function that cannot capture anything. It is
// null until SubclassingReplacesTheProcedure stores the button's own procedure in it.
WNDPROC g_pfnOriginalButton = nullptr;

// Changes the text of WM_SETTEXT and hands everything else on as it came. A null text is passed on
// untouched too, since no string can be built from it.
LRESULT CALLBACK UpperCasingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_SETTEXT && lParam != 0)
    {
        std::string s(reinterpret_cast<const char*>(lParam));
        // Only a to z are moved, by the distance of 32 between the cases: 'c' is 99 and becomes
        // 67, 'C'.
        for (char& c : s)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        // The string is a local, so its pointer is valid only during this call; the original
        // procedure has to take its copy before it returns.
        return CallWindowProcA(g_pfnOriginalButton, hWnd, uMsg, wParam, reinterpret_cast<LPARAM>(s.c_str()));
    }
    return CallWindowProcA(g_pfnOriginalButton, hWnd, uMsg, wParam, lParam);
}

TEST_F(WindowTest, SubclassingReplacesTheProcedure)
{
    Window parent(MakeTopLevel());
    Window button(MakeChild(parent, "Button", "ok", 1, BS_AUTOCHECKBOX));
    // Setting the procedure returns the one it replaces. It has to be kept, as UpperCasingProc
    // passes every message to it and the test puts it back at the end.
    g_pfnOriginalButton = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UpperCasingProc)));
    ASSERT_NE(g_pfnOriginalButton, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(button, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&UpperCasingProc));
    SetWindowTextA(button, "cancel");
    EXPECT_EQ(TextOf(button), "CANCEL");
    // The original procedure still keeps the button's own state.
    SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_CHECKED);
    // With the original procedure back in place, the same text is stored in lower case again.
    SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnOriginalButton));
    SetWindowTextA(button, "cancel");
    EXPECT_EQ(TextOf(button), "cancel");
}

// ---------------------------------------------------------------------------
// Threads

TEST_F(WindowTest, WindowsBelongToTheirThread)
{
    HWND hOther = nullptr;
    bool bDestroyFailedHere = false;
    std::thread worker([&] {
        hOther = CreateWindowExA(0, "Static", "worker", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    });
    // Waiting for the thread to end makes hOther readable here and is also what the test is about:
    // the window must be gone once its thread is.
    worker.join();
    // The thread ended: its windows went with it.
    EXPECT_NE(hOther, nullptr);
    EXPECT_FALSE(IsWindow(hOther));

    // Another thread may look at a window but not destroy it. It reads nothing that
    // takes a message: Win32 hands a message for another thread's window to that thread
    // and waits until it takes it, and the owner here waits in join.
    HWND hMine = MakeTopLevel("mine");
    DWORD dwStyleSeenThere = 0;
    std::thread other([&] {
        SetLastError(0);
        // The last error is kept per thread, so it is read here, right after the call, and carried
        // out in the flag.
        bDestroyFailedHere = DestroyWindow(hMine) == FALSE && GetLastError() == ERROR_ACCESS_DENIED;
        EXPECT_TRUE(IsWindow(hMine));
        dwStyleSeenThere = static_cast<DWORD>(GetWindowLongA(hMine, GWL_STYLE));
    });
    other.join();
    EXPECT_TRUE(bDestroyFailedHere);
    EXPECT_EQ(dwStyleSeenThere, static_cast<DWORD>(GetWindowLongA(hMine, GWL_STYLE)));
    EXPECT_NE(dwStyleSeenThere & WS_POPUP, 0u);
    // Reading the text sends a message, which is fine here: this is the thread that owns the
    // window.
    EXPECT_EQ(TextOf(hMine), "mine");
    EXPECT_TRUE(DestroyWindow(hMine));
}

// ---------------------------------------------------------------------------
// Buttons

TEST_F(WindowTest, ButtonCheckStatesFollowTheKind)
{
    // What is set is not always what is kept. Push buttons and group boxes have no check state and
    // stay unchecked; an automatic check box knows two states, so BST_INDETERMINATE becomes
    // BST_CHECKED; the kinds with three states keep it.
    const struct
    {
        DWORD dwKind;
        UINT uSet;
        UINT uExpected;
    } cases[] = {
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},       {BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED},
        {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},           {BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_CHECKED},
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE}, {BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED},    {BS_AUTOCHECKBOX | BS_PUSHLIKE, BST_CHECKED, BST_CHECKED},
    };
    Window parent(MakeTopLevel());
    for (const auto& c : cases)
    {
        // Lives for one round of the loop, so id 5 names a single button each time CheckDlgButton
        // looks it up.
        Window button(MakeChild(parent, "Button", "", 5, c.dwKind));
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_TRUE(CheckDlgButton(parent, 5, c.uSet));
        EXPECT_EQ(IsDlgButtonChecked(parent, 5), c.uExpected) << "kind " << c.dwKind;
    }
}

TEST_F(WindowTest, ClicksToggleAutomaticButtonsAndNotifyTheParent)
{
    Window parent(MakeTopLevel());
    HWND hCheck = MakeChild(parent, "Button", "", 10, BS_AUTOCHECKBOX);
    HWND hThree = MakeChild(parent, "Button", "", 11, BS_AUTO3STATE);
    // Visible: a click clears only the members of the group that are visible and enabled.
    HWND hRadio1 = MakeChild(parent, "Button", "", 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE);
    HWND hRadio2 = MakeChild(parent, "Button", "", 13, BS_AUTORADIOBUTTON | WS_VISIBLE);
    // WS_GROUP starts a new group: the first two radio buttons belong together, and this one
    // stands alone.
    HWND hRadio3 = MakeChild(parent, "Button", "", 14, BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE);
    auto check = [](HWND h) { return SendMessageA(h, BM_GETCHECK, 0, 0); };

    Log().clear();
    SendMessageA(hCheck, BM_CLICK, 0, 0);
    EXPECT_EQ(check(hCheck), BST_CHECKED);
    ASSERT_EQ(WindowsThatGot(WM_COMMAND), std::vector<HWND>{parent.Get()});
    // The notification carries the button's id in the low word of wParam, the code BN_CLICKED in
    // the high word, and the button's handle in lParam.
    EXPECT_EQ(Log().back().wParam, MAKEWPARAM(10, BN_CLICKED));
    EXPECT_EQ(Log().back().lParam, reinterpret_cast<LPARAM>(hCheck));
    SendMessageA(hCheck, BM_CLICK, 0, 0);
    EXPECT_EQ(check(hCheck), BST_UNCHECKED);

    // Four clicks go once round the three states and one step further, which shows that the cycle
    // starts again: checked, indeterminate, unchecked, checked.
    std::vector<LRESULT> states;
    for (int i = 0; i < 4; ++i)
    {
        SendMessageA(hThree, BM_CLICK, 0, 0);
        states.push_back(check(hThree));
    }
    EXPECT_EQ(states, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}));

    // The button of the other group is clicked first, so that the two clicks after it had the
    // chance to clear it.
    SendMessageA(hRadio3, BM_CLICK, 0, 0);
    SendMessageA(hRadio1, BM_CLICK, 0, 0);
    SendMessageA(hRadio2, BM_CLICK, 0, 0);
    EXPECT_EQ(check(hRadio1), BST_UNCHECKED);
    EXPECT_EQ(check(hRadio2), BST_CHECKED);
    EXPECT_EQ(check(hRadio3), BST_CHECKED) << "another group";

    EnableWindow(hCheck, FALSE);
    Log().clear();
    WX_STANDIN_DIFFERS(
        "BM_CLICK on a disabled check box: the stand-in ignores it as a user's click would be; "
        "Wine toggles the box and notifies the parent")
    {
        SendMessageA(hCheck, BM_CLICK, 0, 0);
        // The box was unchecked by its second click above, so an ignored click leaves it
        // unchecked.
        EXPECT_EQ(check(hCheck), BST_UNCHECKED);
        EXPECT_TRUE(WindowsThatGot(WM_COMMAND).empty());
    }
}

// A click on an automatic radio button clears the group's other automatic radio buttons
// that the dialog keys reach: hidden or disabled ones (by their own style, whatever their
// parent) keep their state.
TEST_F(WindowTest, RadioClickClearsOnlyTheReachableMembersOfItsGroup)
{
    const struct
    {
        DWORD dwStyle;
        LRESULT afterClick;
        const char* pszWhat;
    } members[] = {
        {WS_GROUP | WS_VISIBLE, BST_UNCHECKED, "first of the group"},
        {WS_VISIBLE, BST_CHECKED, "the one clicked"},
        {0, BST_CHECKED, "hidden"},
        {WS_VISIBLE | WS_DISABLED, BST_CHECKED, "disabled"},
        {WS_VISIBLE, BST_UNCHECKED, "after the hidden and the disabled one"},
        {WS_GROUP | WS_VISIBLE, BST_CHECKED, "first of the next group"},
    };
    // Has to stay the index of the row "the one clicked" in the table above.
    constexpr size_t k_iClicked = 1;
    Window parent(MakeTopLevel());
    std::vector<HWND> buttons;
    for (const auto& member : members)
    {
        buttons.push_back(MakeChild(parent, "Button", "", 20 + static_cast<int>(buttons.size()),
                                    BS_AUTORADIOBUTTON | member.dwStyle));
        ASSERT_NE(buttons.back(), nullptr);
        // BM_SETCHECK sets a button without clearing the others in its group, so all of them start
        // out checked. Any that is unchecked at the end was cleared by the click.
        SendMessageA(buttons.back(), BM_SETCHECK, BST_CHECKED, 0);
    }
    // The group runs from the first row up to the next WS_GROUP, the last row. Within it the click
    // clears the rows before and after the clicked one and passes over the hidden and the disabled
    // one without stopping there.
    SendMessageA(buttons[k_iClicked], BM_CLICK, 0, 0);
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(SendMessageA(buttons[i], BM_GETCHECK, 0, 0), members[i].afterClick) << members[i].pszWhat;
}

TEST_F(WindowTest, ControlsKeepTheirFont)
{
    Window parent(MakeTopLevel());
    // A made-up handle: the test only asks for the same value back. Before it is set, a control
    // answers WM_GETFONT with 0.
    const HFONT hFont = reinterpret_cast<HFONT>(static_cast<uintptr_t>(0xF0));
    for (const char* pszClass : {"Button", "Static", "Edit", "ComboBox", "ListBox", "SysTabControl32", "SysHeader32"})
    {
        Window wnd(MakeChild(parent, pszClass));
        EXPECT_EQ(SendMessageA(wnd, WM_GETFONT, 0, 0), 0) << pszClass;
        SendMessageA(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
        EXPECT_EQ(SendMessageA(wnd, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(hFont)) << pszClass;
    }
}

}  // namespace
