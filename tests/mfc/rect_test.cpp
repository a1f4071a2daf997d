// CRect: sizes, moves, and its use where Win32 calls take a RECT.
#include <afxwin.h>

#include <gtest/gtest.h>

namespace
{

TEST(Rect, SizesAndEmptiness)
{
    // Sizes are plain signed differences, so a reversed rectangle gives 10 - 50 = -40. One side of
    // zero or less is enough to make it empty, as the third case shows with width 0 and height 50.
    const struct
    {
        CRect rc;
        int cx;
        int cy;
        bool bEmpty;
    } cases[] = {
        {CRect(), 0, 0, true},
        {CRect(10, 20, 110, 70), 100, 50, false},
        {CRect(10, 20, 10, 70), 0, 50, true},
        {CRect(50, 50, 10, 10), -40, -40, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.rc.Width(), c.cx) << c.rc.left;
        EXPECT_EQ(c.rc.Height(), c.cy) << c.rc.left;
        EXPECT_EQ(c.rc.IsRectEmpty() != FALSE, c.bEmpty) << c.rc.left;
    }
}

TEST(Rect, MovesAndComparesAsItsFourSides)
{
    CRect rc(1, 2, 3, 4);
    // Adds 10 to left and right and takes 2 from top and bottom: (1, 2, 3, 4) becomes (11, 0, 13,
    // 2).
    rc.OffsetRect(10, -2);
    EXPECT_EQ(rc, CRect(11, 0, 13, 2));
    rc.SetRect(5, 6, 7, 8);
    EXPECT_NE(rc, CRect(5, 6, 7, 9));
    const RECT plain = {5, 6, 7, 8};
    EXPECT_EQ(CRect(plain), rc);
}

TEST(Rect, TakesAWindowsRectangleThroughItsAddress)
{
    HWND hWnd = ::CreateWindowExA(0, "Static", "", WS_POPUP, 30, 40, 120, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    CRect rcWindow;
    pWnd->GetWindowRect(&rcWindow);
    // Right and bottom are edges, not sizes: 30 + 120 = 150 and 40 + 60 = 100.
    EXPECT_EQ(rcWindow, CRect(30, 40, 150, 100));
    CRect rcClient;
    ::GetClientRect(hWnd, rcClient);
    EXPECT_EQ(rcClient.Width(), 120);
    EXPECT_EQ(rcClient.Height(), 60);
    ::DestroyWindow(hWnd);
    CWnd::DeleteTempMap();
}

}  // namespace
