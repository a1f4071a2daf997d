// Painting: the update region (as its bounding rectangle), which windows an
// invalidation reaches, WM_ERASEBKGND and WM_PAINT from BeginPaint,
// UpdateWindow and RedrawWindow, DefWindowProcA's background and control
// colours, and the static control's painting, hit test and click.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin_differs.h"
#include "window_test_util.h"

namespace
{

using wintest::Window;

// Gives a rectangle as text in the order left, top, right, bottom. RECT has no equality operator,
// so the tests compare these strings, and a failed check prints both rectangles legibly.
std::string Describe(const RECT& rc)
{
    return "{" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + "}";
}

// The update rectangle, "" when there is nothing to paint.
std::string UpdateOf(HWND hWnd)
{
    RECT rc{};
    // FALSE as the last argument keeps GetUpdateRect from sending WM_ERASEBKGND, so looking at the
    // update rectangle neither adds to the log nor uses up a pending erase.
    return GetUpdateRect(hWnd, &rc, FALSE) ? Describe(rc) : "";
}

// The painting messages that recording windows got, in order, as "window:message".
std::vector<std::string> PaintingMessages(const std::vector<std::pair<HWND, const char*>>& names)
{
    std::vector<std::string> result;
    for (const wintest::Message& m : wintest::Log())
    {
        if (m.uMsg != WM_PAINT && m.uMsg != WM_ERASEBKGND)
            continue;
        // A window that is not in names is reported as "?", not left out. That is why
        // PaintingMessages({}).empty() proves that no recording window got a painting message at
        // all.
        std::string sWho = "?";
        for (const auto& [hWnd, pszName] : names)
            if (hWnd == m.hWnd)
                sWho = pszName;
        result.push_back(sWho + (m.uMsg == WM_PAINT ? ":paint" : ":erase"));
    }
    return result;
}

// A visible 200x100 popup of the recording class with nothing to paint.
class Painting : public testing::Test
{
protected:
    // Showing the window marks its whole client area for painting and logs messages. Both are
    // cleared here, so a test body starts with an empty update region and an empty log.
    Painting()
    {
        ShowWindow(m_window, SW_SHOW);
        ValidateRect(m_window, nullptr);
        wintest::Log().clear();
    }
    // Hooks set by the tests refer to locals of the test body, which are gone by now. This body
    // runs before m_window is destroyed, so messages from that destruction no longer reach such a
    // hook.
    ~Painting() override { wintest::SetHook(nullptr); }

    Window m_window{wintest::MakeTopLevel("painting")};
};

TEST(PaintingShow, AWindowThatBecomesVisibleIsErasedAndNeedsPaintingWhole)
{
    const Window window(wintest::MakeTopLevel("shown"));
    // The window is not visible yet, and a hidden window has nothing to paint. The update
    // rectangle seen further down therefore comes from ShowWindow.
    EXPECT_EQ("", UpdateOf(window));
    wintest::Log().clear();
    ShowWindow(window, SW_SHOW);
    // The background is erased at once; the painting waits.
    EXPECT_EQ((std::vector<std::string>{"w:erase"}), PaintingMessages({{window, "w"}}));
    EXPECT_EQ("{0,0,200,100}", UpdateOf(window));
    wintest::Log().clear();
    // The erase was already done when the window was shown, so the painting that follows contains
    // no second WM_ERASEBKGND.
    EXPECT_TRUE(UpdateWindow(window));
    EXPECT_EQ((std::vector<std::string>{"w:paint"}), PaintingMessages({{window, "w"}}));
    EXPECT_EQ("", UpdateOf(window));
}

TEST_F(Painting, InvalidatedRectanglesAddUpWithinTheClientArea)
{
    const RECT rcFirst{10, 10, 20, 20};
    const RECT rcSecond{30, 5, 40, 15};
    const RECT rcBeyond{190, 90, 300, 300};
    EXPECT_TRUE(InvalidateRect(m_window, &rcFirst, FALSE));
    EXPECT_EQ("{10,10,20,20}", UpdateOf(m_window));
    // The region now has two separate parts, and its bounding rectangle takes the outermost sides:
    // left 10 and bottom 20 from the first, top 5 and right 40 from the second.
    InvalidateRect(m_window, &rcSecond, FALSE);
    EXPECT_EQ("{10,5,40,20}", UpdateOf(m_window));
    // The 200x100 client area cuts this rectangle down to {190,90,200,100}. Joined with
    // {10,5,40,20} it gives {10,5,200,100}.
    InvalidateRect(m_window, &rcBeyond, FALSE);
    EXPECT_EQ("{10,5,200,100}", UpdateOf(m_window));
    // Invalidating only what lies outside leaves it as it is.
    const RECT rcOutside{300, 300, 400, 400};
    InvalidateRect(m_window, &rcOutside, FALSE);
    EXPECT_EQ("{10,5,200,100}", UpdateOf(m_window));
    // Invalidating sends nothing by itself.
    EXPECT_TRUE(PaintingMessages({}).empty());
}

TEST_F(Painting, ValidatingShrinksTheRectangleOnlyByWholeSides)
{
    // TRUE also marks the background for erasing, which gives the check at the end of this test
    // something that validating has to drop.
    InvalidateRect(m_window, nullptr, TRUE);
    const RECT rcTopBand{0, 0, 200, 40};
    // The band spans the full width, so taking it away from {0,0,200,100} moves the top side down
    // to 40. A rectangle that left part of the top strip invalid would not move it.
    ValidateRect(m_window, &rcTopBand);
    EXPECT_EQ("{0,40,200,100}", UpdateOf(m_window));
    // A hole leaves the bounding rectangle as it is.
    const RECT rcHole{50, 50, 60, 60};
    ValidateRect(m_window, &rcHole);
    EXPECT_EQ("{0,40,200,100}", UpdateOf(m_window));
    EXPECT_TRUE(ValidateRect(m_window, nullptr));
    EXPECT_EQ("", UpdateOf(m_window));
    // Nothing is left to erase either.
    wintest::Log().clear();
    // UpdateWindow sends nothing when the update region is empty. A leftover erase mark would not
    // bring a message on its own either.
    UpdateWindow(m_window);
    EXPECT_TRUE(PaintingMessages({}).empty());
}

// What a case expects follows from its first two flags: the erase message is sent if
// InvalidateRect asked for it, and fErase stays TRUE if it was sent but the window did not answer
// that it had erased.
struct BeginPaintCase
{
    const char* pszWhat;
    BOOL bErase;         // InvalidateRect's
    bool bWindowErases;  // the procedure answers WM_ERASEBKGND with 1
    bool bEraseSent;
    BOOL fErase;  // what PAINTSTRUCT says is left to erase
};

const BeginPaintCase kBeginPaintCases[] = {
    {"erase due, the window erases", TRUE, true, true, FALSE},
    {"erase due, the window leaves it", TRUE, false, true, TRUE},
    {"no erase due", FALSE, true, false, FALSE},
};

TEST_F(Painting, BeginPaintErasesFirstAndValidates)
{
    for (const BeginPaintCase& c : kBeginPaintCases)
    {
        SCOPED_TRACE(c.pszWhat);
        // Returning true answers the message with lResult; returning false leaves it to the
        // recording window's usual handling, and lResult then plays no part. So lResult can be set
        // to 1 for all messages, while the return value picks out the erase.
        wintest::SetHook([&](HWND, UINT uMsg, WPARAM, LPARAM, LRESULT& lResult) {
            lResult = 1;
            return uMsg == WM_ERASEBKGND && c.bWindowErases;
        });
        const RECT rc{5, 6, 50, 60};
        InvalidateRect(m_window, &rc, c.bErase);
        wintest::Log().clear();
        PAINTSTRUCT ps{};
        // BeginPaint is called directly, not from a WM_PAINT handler, so the log cleared just
        // before holds what BeginPaint itself sends.
        const HDC hdc = BeginPaint(m_window, &ps);
        ASSERT_NE(nullptr, hdc);
        EXPECT_EQ(hdc, ps.hdc);
        EXPECT_EQ("{5,6,50,60}", Describe(ps.rcPaint));
        EXPECT_EQ(c.fErase, ps.fErase);
        const std::vector<HWND> erased = wintest::WindowsThatGot(WM_ERASEBKGND);
        EXPECT_EQ(c.bEraseSent ? 1u : 0u, erased.size());
        // A failed EXPECT does not end the test, so the log is checked for being empty before
        // back() is called on it.
        if (c.bEraseSent && !wintest::Log().empty())
        {
            // WM_ERASEBKGND carries the device context in wParam, and it must be the same one that
            // BeginPaint returns for the painting.
            EXPECT_EQ(reinterpret_cast<WPARAM>(hdc), wintest::Log().back().wParam);
        }
        // Checked before EndPaint, because it is BeginPaint that empties the update region.
        EXPECT_EQ("", UpdateOf(m_window));
        EXPECT_TRUE(EndPaint(m_window, &ps));
    }
}

TEST_F(Painting, AWindowThatIsNotVisibleIsNotInvalidated)
{
    ShowWindow(m_window, SW_HIDE);
    // The call succeeds although it has no effect: the return value does not tell whether anything
    // was marked for painting.
    EXPECT_TRUE(InvalidateRect(m_window, nullptr, TRUE));
    EXPECT_EQ("", UpdateOf(m_window));
}

struct ChildrenCase
{
    const char* pszWhat;
    DWORD dwParentStyle;
    UINT flags;
    RECT rc;  // in the parent's client area; empty: all of it
    bool bChildReached;
};

// The child lies at (0,0)-(50,20) of the parent's client area.
const ChildrenCase kChildrenCases[] = {
    {"parent without WS_CLIPCHILDREN", 0, RDW_INVALIDATE, {}, true},
    {"parent with WS_CLIPCHILDREN", WS_CLIPCHILDREN, RDW_INVALIDATE, {}, false},
    {"RDW_ALLCHILDREN", WS_CLIPCHILDREN, RDW_INVALIDATE | RDW_ALLCHILDREN, {}, true},
    {"RDW_NOCHILDREN", 0, RDW_INVALIDATE | RDW_NOCHILDREN, {}, false},
    {"a rectangle beside the child", 0, RDW_INVALIDATE, {100, 50, 150, 90}, false},
    {"a rectangle over part of the child", 0, RDW_INVALIDATE, {40, 10, 150, 90}, true},
};

TEST_F(Painting, AnInvalidationReachesTheChildrenItCovers)
{
    for (const ChildrenCase& c : kChildrenCases)
    {
        SCOPED_TRACE(c.pszWhat);
        // GWL_STYLE is replaced as a whole, so WS_POPUP and WS_VISIBLE have to be given again.
        // Without WS_VISIBLE the parent would count as hidden and no invalidation would register.
        SetWindowLongA(m_window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | c.dwParentStyle));
        // Each round makes a child of its own, which goes at the end of the round, so no update
        // region carries over from one case to the next.
        const Window child(wintest::MakeChild(m_window, wintest::RecordingClass(), "", 1, WS_VISIBLE));
        // Creating a visible child can itself leave areas to paint. Validating the parent with its
        // children makes sure that what is found afterwards comes from the flags under test.
        RedrawWindow(m_window, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
        ASSERT_EQ("", UpdateOf(child));
        // A case with {} has an all-zero rectangle, which IsRectEmpty reports as empty. It becomes
        // a null pointer, meaning the whole client area.
        EXPECT_TRUE(RedrawWindow(m_window, IsRectEmpty(&c.rc) ? nullptr : &c.rc, nullptr, c.flags));
        EXPECT_NE("", UpdateOf(m_window));
        EXPECT_EQ(c.bChildReached, UpdateOf(child) != "") << UpdateOf(child);
    }
    // The part of the child that was covered, in the child's coordinates.
    const Window child(wintest::MakeChild(m_window, wintest::RecordingClass(), "", 2, WS_VISIBLE));
    RedrawWindow(m_window, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
    const RECT rc{40, 10, 150, 90};
    RedrawWindow(m_window, &rc, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // The child covers {0,0,50,20} of the parent, and its overlap with {40,10,150,90} is
    // {40,10,50,20}. As the child sits at the parent's origin, the numbers are the same in both
    // coordinate systems.
    EXPECT_EQ("{40,10,50,20}", UpdateOf(child));
}

TEST_F(Painting, RedrawWindowUpdatesNowParentsFirst)
{
    const Window child(wintest::MakeChild(m_window, wintest::RecordingClass(), "", 1, WS_VISIBLE));
    RedrawWindow(m_window, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
    wintest::Log().clear();
    // RDW_UPDATENOW has WM_PAINT sent before the call returns, so the log can be read without
    // running a message loop.
    EXPECT_TRUE(RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN));
    // Each window erases within its painting, from BeginPaint.
    EXPECT_EQ((std::vector<std::string>{"parent:paint", "parent:erase", "child:paint", "child:erase"}),
              PaintingMessages({{m_window, "parent"}, {child, "child"}}));
    EXPECT_EQ("", UpdateOf(m_window));
    EXPECT_EQ("", UpdateOf(child));

    // With nothing to paint, no message.
    wintest::Log().clear();
    EXPECT_TRUE(UpdateWindow(m_window));
    EXPECT_TRUE(PaintingMessages({}).empty());
}

TEST_F(Painting, RdwEraseNowErasesWithoutPainting)
{
    InvalidateRect(m_window, nullptr, TRUE);
    wintest::Log().clear();
    // Carries out the pending erase alone. The update region stays whole, so a later WM_PAINT
    // still covers the full client area.
    EXPECT_TRUE(RedrawWindow(m_window, nullptr, nullptr, RDW_ERASENOW));
    EXPECT_EQ((std::vector<std::string>{"w:erase"}), PaintingMessages({{m_window, "w"}}));
    EXPECT_EQ("{0,0,200,100}", UpdateOf(m_window));
}

TEST(DefWindowProcA_, ErasesWithTheClassBackground)
{
    struct
    {
        const char* pszClass;
        HBRUSH hbrBackground;
        bool bErases;
    } const cases[] = {
        {"WinStandFaceBackground", reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)), true},
        {"WinStandBrushBackground", GetSysColorBrush(COLOR_WINDOW), true},
        {"WinStandNoBackground", nullptr, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszClass);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        // A class background is either a real brush or a system colour index plus one, cast to
        // HBRUSH. The one is added so that colour index 0 can be told from a null background.
        wc.hbrBackground = c.hbrBackground;
        wc.lpszClassName = c.pszClass;
        RegisterClassA(&wc);
        const Window window(
            CreateWindowExA(0, c.pszClass, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr));
        const HDC hdc = GetDC(window);
        // A nonzero answer means the background was erased. Without a class brush the answer is 0,
        // which is also what makes BeginPaint report fErase as TRUE.
        EXPECT_EQ(c.bErases, DefWindowProcA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0);
        ReleaseDC(window, hdc);
    }
}

struct ControlColourCase
{
    UINT uMsg;
    int nBackground;
};

// Edit and list box messages get the window colour, the others the face colour of buttons. The
// text colour is the same for all of them.
const ControlColourCase kControlColourCases[] = {
    {WM_CTLCOLORSTATIC, COLOR_BTNFACE}, {WM_CTLCOLORBTN, COLOR_BTNFACE}, {WM_CTLCOLORDLG, COLOR_BTNFACE},
    {WM_CTLCOLORMSGBOX, COLOR_BTNFACE}, {WM_CTLCOLOREDIT, COLOR_WINDOW}, {WM_CTLCOLORLISTBOX, COLOR_WINDOW},
};

TEST(DefWindowProcA_, GivesTheSystemsControlColours)
{
    const Window window(wintest::MakeTopLevel("colours"));
    for (const ControlColourCase& c : kControlColourCases)
    {
        SCOPED_TRACE("message " + std::to_string(c.uMsg));
        const HDC hdc = GetDC(window);
        // Starts from colours that are unlikely to be the system's, so that the checks below show
        // that DefWindowProcA really set both in the context.
        SetTextColor(hdc, RGB(1, 2, 3));
        SetBkColor(hdc, RGB(4, 5, 6));
        const LRESULT lResult =
            DefWindowProcA(window, c.uMsg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(window.Get()));
        // The answer to a control colour message is the brush for the control's background. System
        // colour brushes are shared, so asking again gives the same handle and comparing handles
        // is enough.
        EXPECT_EQ(reinterpret_cast<LRESULT>(GetSysColorBrush(c.nBackground)), lResult);
        EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), GetTextColor(hdc));
        EXPECT_EQ(GetSysColor(c.nBackground), GetBkColor(hdc));
        ReleaseDC(window, hdc);
    }
}

// A static control in a visible recording parent.
class StaticControl : public Painting
{
protected:
    static constexpr int kId = 1005;

    // WM_NCHITTEST takes screen coordinates, hence the window rectangle; the point lies two pixels
    // in from its top left corner.
    LRESULT HitTestInside()
    {
        RECT rc{};
        GetWindowRect(m_static, &rc);
        return SendMessageA(m_static, WM_NCHITTEST, 0, MAKELPARAM(rc.left + 2, rc.top + 2));
    }

    // Sends the button messages straight to the control, in its client coordinates. No hit test
    // takes place on the way, so the control gets them even while it answers HTTRANSPARENT, and
    // its own style decides whether it notifies.
    void Click(int x, int y)
    {
        SendMessageA(m_static, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(m_static, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    // Counts the notifications logged since the log was last cleared. The id and the code are
    // packed into wParam and the control's handle is in lParam; all must match.
    size_t ClicksNotified()
    {
        size_t n = 0;
        for (const wintest::Message& m : wintest::Log())
            if (m.hWnd == m_window && m.uMsg == WM_COMMAND && m.wParam == MAKEWPARAM(kId, STN_CLICKED) &&
                m.lParam == reinterpret_cast<LPARAM>(m_static.Get()))
                ++n;
        return n;
    }

    Window m_static{wintest::MakeChild(m_window, "Static", "link", kId, WS_VISIBLE)};
};

TEST_F(StaticControl, PaintsWithTheColoursItsParentGives)
{
    const HFONT hFont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    SendMessageA(m_static, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    HDC hdcSeen = nullptr;
    HGDIOBJ hFontSeen = nullptr;
    wintest::SetHook([&](HWND, UINT uMsg, WPARAM wParam, LPARAM, LRESULT& lResult) {
        if (uMsg != WM_CTLCOLORSTATIC)
            return false;
        hdcSeen = reinterpret_cast<HDC>(wParam);
        // The font is read while the message is being handled, because the context is valid just
        // for the painting in progress.
        hFontSeen = GetCurrentObject(hdcSeen, OBJ_FONT);
        SetTextColor(hdcSeen, RGB(0, 0, 255));
        SetBkMode(hdcSeen, TRANSPARENT);
        lResult = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
    });
    InvalidateRect(m_static, nullptr, TRUE);
    wintest::Log().clear();
    UpdateWindow(m_static);
    // The static control is not of the recording class, so the log shows the parent's side:
    // exactly one request for colours, naming the control in lParam.
    ASSERT_EQ(std::vector<HWND>{m_window.Get()}, wintest::WindowsThatGot(WM_CTLCOLORSTATIC));
    EXPECT_EQ(reinterpret_cast<LPARAM>(m_static.Get()), wintest::Log().back().lParam);
    EXPECT_NE(nullptr, hdcSeen);
    // The parent gets the context as every one starts; the control's font
    // comes after.
    EXPECT_EQ(GetStockObject(SYSTEM_FONT), hFontSeen);
    EXPECT_EQ("", UpdateOf(m_static));
    // WM_SETFONT does not hand over ownership of the font. The control has to let go of it before
    // it is deleted.
    SendMessageA(m_static, WM_SETFONT, 0, FALSE);
    DeleteObject(hFont);
}

TEST_F(StaticControl, WithSsNotifyReportsAClickToItsParent)
{
    // Without SS_NOTIFY the control is transparent to the mouse, so real input would go to the
    // window beneath it.
    EXPECT_EQ(HTTRANSPARENT, HitTestInside());
    Click(5, 5);
    EXPECT_EQ(0u, ClicksNotified());

    // Adds the one bit to the style read back, so that WS_CHILD, WS_VISIBLE and the rest are kept.
    SetWindowLongA(m_static, GWL_STYLE, GetWindowLongA(m_static, GWL_STYLE) | SS_NOTIFY);
    EXPECT_EQ(HTCLIENT, HitTestInside());
    wintest::Log().clear();
    Click(5, 5);
    EXPECT_EQ(1u, ClicksNotified());
    Click(6, 7);
    // The log was not cleared between the two clicks, so the count includes the first one.
    EXPECT_EQ(2u, ClicksNotified());
}

}  // namespace
