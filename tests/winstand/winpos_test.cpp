// Visibility, enabling, rectangles and moving of windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "window_test_util.h"

using namespace wintest;

// RECT has no comparison of its own, and EXPECT_EQ needs one; it stands in the global namespace,
// as RECT does, so that lookup from inside gtest finds it.
static bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

static std::ostream& operator<<(std::ostream& os, const RECT& rc)
{
    return os << "{" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "}";
}

namespace
{

class WinPosTest : public ::testing::Test
{
protected:
    // Log and hook outlive a test, so each test starts by dropping what an earlier one left.
    void SetUp() override
    {
        Log().clear();
        SetHook(nullptr);
    }
    // The windows are locals of the test body and are destroyed before this runs, so a hook still
    // sees their last messages.
    void TearDown() override { SetHook(nullptr); }
};

TEST_F(WinPosTest, ShowWindowReportsThePreviousStateAndAnnouncesChanges)
{
    Window wnd(MakeTopLevel());
    EXPECT_FALSE(IsWindowVisible(wnd));
    // Drops the messages of creation, so that the comparison below covers only the ShowWindow
    // calls.
    Log().clear();
    EXPECT_FALSE(ShowWindow(wnd, SW_SHOW));
    EXPECT_TRUE(ShowWindow(wnd, SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_TRUE(ShowWindow(wnd, SW_HIDE));
    EXPECT_FALSE(ShowWindow(wnd, SW_HIDE));
    // Other messages come with showing (the background is erased): only the
    // announcements are compared.
    std::vector<WPARAM> announced;
    for (const Message& m : Log())
        if (m.uMsg == WM_SHOWWINDOW)
            announced.push_back(m.wParam);
    // Four calls but two changes: showing a visible window or hiding a hidden one announces
    // nothing.
    EXPECT_EQ(announced, (std::vector<WPARAM>{TRUE, FALSE}));
}

TEST_F(WinPosTest, AChildIsVisibleOnlyWhileItsAncestorsAre)
{
    Window parent(MakeTopLevel());
    HWND hGroup = MakeChild(parent, "Button", "Settings", 1, BS_GROUPBOX | WS_VISIBLE);
    HWND hCombo = MakeChild(hGroup, "ComboBox", "", 2, CBS_DROPDOWNLIST | WS_VISIBLE);
    // The combo box has WS_VISIBLE itself, but IsWindowVisible also looks at every ancestor, and
    // the top-level window is still hidden.
    EXPECT_FALSE(IsWindowVisible(hCombo));
    EXPECT_NE(static_cast<DWORD>(GetWindowLongA(hCombo, GWL_STYLE)) & WS_VISIBLE, 0u);
    ShowWindow(parent, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(hCombo));
    ShowWindow(hGroup, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(hCombo));
}

TEST_F(WinPosTest, EnableWindowReportsWhetherItWasDisabled)
{
    Window wnd(MakeTopLevel());
    EXPECT_TRUE(IsWindowEnabled(wnd));
    Log().clear();
    EXPECT_FALSE(EnableWindow(wnd, FALSE));
    // The result tells whether the window was disabled before the call, not whether the call
    // succeeded.
    EXPECT_TRUE(EnableWindow(wnd, FALSE));
    EXPECT_FALSE(IsWindowEnabled(wnd));
    EXPECT_NE(static_cast<DWORD>(GetWindowLongA(wnd, GWL_STYLE)) & WS_DISABLED, 0u);
    EXPECT_TRUE(EnableWindow(wnd, TRUE));
    EXPECT_TRUE(IsWindowEnabled(wnd));
    // Three calls, two changes: disabling a disabled window sends no WM_ENABLE.
    EXPECT_EQ(WindowsThatGot(WM_ENABLE).size(), 2u);
}

TEST_F(WinPosTest, ClientAreaLiesInsideTheFrame)
{
    const struct
    {
        DWORD dwStyle;
        DWORD dwExStyle;
    } frames[] = {
        {WS_POPUP, 0},
        {WS_POPUP | WS_BORDER, 0},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME},
        {WS_OVERLAPPEDWINDOW, 0},
        {WS_POPUP | WS_CAPTION, WS_EX_CLIENTEDGE},
    };
    for (const auto& f : frames)
    {
        Window wnd(CreateWindowExA(f.dwExStyle, RecordingClass(), "", f.dwStyle, 100, 50, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr));
        RECT rcWindow{};
        RECT rcClient{};
        ASSERT_TRUE(GetWindowRect(wnd, &rcWindow));
        ASSERT_TRUE(GetClientRect(wnd, &rcClient));
        // Left and top plus size: 100 + 300 = 400 and 50 + 200 = 250.
        EXPECT_EQ(rcWindow, (RECT{100, 50, 400, 250}));
        EXPECT_EQ(rcClient.left, 0);
        EXPECT_EQ(rcClient.top, 0);
        // The frame around the client area is what AdjustWindowRectEx adds.
        POINT origin{0, 0};
        ClientToScreen(wnd, &origin);
        RECT rcOuter{origin.x, origin.y, origin.x + rcClient.right, origin.y + rcClient.bottom};
        // Works backwards from the client area, moved to screen coordinates, to the window
        // rectangle. The styles are read back from the window because the system may add bits at
        // creation that affect the frame.
        AdjustWindowRectEx(&rcOuter, static_cast<DWORD>(GetWindowLongA(wnd, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongA(wnd, GWL_EXSTYLE)));
        EXPECT_EQ(rcOuter, rcWindow) << "style " << std::hex << f.dwStyle;
    }
    Window captioned(CreateWindowExA(WS_EX_DLGMODALFRAME, RecordingClass(), "", WS_POPUP | WS_CAPTION, 0, 0, 300, 200,
                                     nullptr, nullptr, nullptr, nullptr));
    RECT rcClient{};
    GetClientRect(captioned, &rcClient);
    // The frame takes 6 pixels across both sides together, so a client height below 194 shows that
    // the caption takes room beyond the frame.
    EXPECT_LT(rcClient.bottom, 200 - 6) << "a caption takes room";
    EXPECT_EQ(rcClient.right, 300 - 6);
}

TEST_F(WinPosTest, ChildRectanglesAreRelativeToTheParentsClientArea)
{
    Window parent(CreateWindowExA(WS_EX_DLGMODALFRAME, RecordingClass(), "", WS_POPUP | WS_CAPTION, 100, 50, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr));
    HWND hGroup =
        CreateWindowExA(0, "Button", "", WS_CHILD | BS_GROUPBOX, 10, 20, 150, 100, parent, nullptr, nullptr, nullptr);
    HWND hInner = CreateWindowExA(0, "Static", "", WS_CHILD, 5, 6, 30, 10, hGroup, nullptr, nullptr, nullptr);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    RECT rc{};
    GetWindowRect(hInner, &rc);
    // The offsets of both levels add up: 10 + 5 = 15 and 20 + 6 = 26, then the size of 30 by 10
    // gives 45 and 36.
    EXPECT_EQ(rc, (RECT{origin.x + 15, origin.y + 26, origin.x + 45, origin.y + 36}));

    POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    ScreenToClient(parent, &pts[0]);
    ScreenToClient(parent, &pts[1]);
    EXPECT_EQ(pts[0].x, 15);
    EXPECT_EQ(pts[1].y, 36);
    POINT back[1] = {{15, 26}};
    // From the parent's client area to the group's: 15 - 10 = 5 and 26 - 20 = 6.
    MapWindowPoints(parent, hGroup, back, 1);
    EXPECT_EQ(back[0].x, 5);
    EXPECT_EQ(back[0].y, 6);
    // A null window stands for the screen. The point was converted in place, so it starts here as
    // (5, 6) in the group, the inner window's corner.
    MapWindowPoints(hGroup, nullptr, back, 1);
    EXPECT_EQ(back[0].x, rc.left);
}

TEST_F(WinPosTest, SetWindowPosChangesOnlyWhatItIsAskedTo)
{
    Window wnd(CreateWindowExA(0, RecordingClass(), "", WS_POPUP, 10, 20, 100, 50, nullptr, nullptr, nullptr, nullptr));
    Log().clear();
    // SWP_NOMOVE makes the 999s irrelevant: the corner stays at (10, 20), and the new size puts
    // the other one at (130, 100).
    ASSERT_TRUE(SetWindowPos(wnd, nullptr, 999, 999, 120, 80, SWP_NOMOVE | SWP_NOZORDER));
    RECT rc{};
    GetWindowRect(wnd, &rc);
    EXPECT_EQ(rc, (RECT{10, 20, 130, 100}));
    EXPECT_EQ(WindowsThatGot(WM_WINDOWPOSCHANGING).size(), 1u);
    EXPECT_EQ(WindowsThatGot(WM_WINDOWPOSCHANGED).size(), 1u);
    EXPECT_TRUE(WindowsThatGot(WM_MOVE).empty());
    ASSERT_EQ(WindowsThatGot(WM_SIZE).size(), 1u);
    // DefWindowProcA sends WM_SIZE while it handles WM_WINDOWPOSCHANGED, so WM_SIZE is the last
    // entry; its lParam packs the client size, which equals the window size for a popup without a
    // frame.
    EXPECT_EQ(Log().back().lParam, MAKELPARAM(120, 80));

    Log().clear();
    // The window is already 120 by 80, so this call changes only the position.
    MoveWindow(wnd, 30, 40, 120, 80, TRUE);
    GetWindowRect(wnd, &rc);
    EXPECT_EQ(rc, (RECT{30, 40, 150, 120}));
    EXPECT_EQ(WindowsThatGot(WM_MOVE).size(), 1u);
    EXPECT_TRUE(WindowsThatGot(WM_SIZE).empty()) << "the size did not change";
}

TEST_F(WinPosTest, ThePositionBeingChangedCanBeAdjusted)
{
    Window wnd(CreateWindowExA(0, RecordingClass(), "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr));
    // The hook edits the WINDOWPOS in place and returns false, so the message still reaches
    // DefWindowProcA and the system goes on with the changed height: 200 is asked for, 25 results.
    SetHook([](HWND, UINT uMsg, WPARAM, LPARAM lParam, LRESULT&) {
        if (uMsg == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(lParam)->cy = 25;
        return false;
    });
    SetWindowPos(wnd, nullptr, 0, 0, 100, 200, SWP_NOMOVE | SWP_NOZORDER);
    RECT rc{};
    GetClientRect(wnd, &rc);
    EXPECT_EQ(rc.bottom, 25);
    // The hook is still set and writes cy again, but SWP_NOSIZE keeps the size out of this change.
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(wnd));
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_FALSE(IsWindowVisible(wnd));
}

TEST_F(WinPosTest, RectangleHelpers)
{
    RECT rc{};
    SetRect(&rc, 1, 2, 11, 22);
    OffsetRect(&rc, 5, -2);
    // Both edges of an axis shift alike: 1 + 5 = 6 and 11 + 5 = 16, 2 - 2 = 0 and 22 - 2 = 20.
    EXPECT_EQ(rc, (RECT{6, 0, 16, 20}));
    InflateRect(&rc, 1, 2);
    // Each side moves outwards, so the width grows by 2 and the height by 4.
    EXPECT_EQ(rc, (RECT{5, -2, 17, 22}));
    // The left and top edges belong to the rectangle, the right and bottom ones do not: x = 5 is
    // inside, x = 17 is outside.
    EXPECT_TRUE(PtInRect(&rc, POINT{5, -2}));
    EXPECT_FALSE(PtInRect(&rc, POINT{17, 0}));
    EXPECT_FALSE(IsRectEmpty(&rc));
    SetRectEmpty(&rc);
    EXPECT_TRUE(IsRectEmpty(&rc));
}

}  // namespace
