// A hyperlink made of a static control, driven the way an about box drives
// one: the control is subclassed for its cursor and background, its parent
// colours it and underlines its font, and a click (with SS_NOTIFY set after
// creation) makes the parent repaint it. Every step runs on the functions of
// this suite, together.
#include <windows.h>

#include <gtest/gtest.h>

#include "window_test_util.h"

namespace
{

using wintest::Window;

// Messages to the link reach LinkProc first, which answers WM_SETCURSOR and WM_ERASEBKGND itself
// and hands the rest to the static control's saved procedure. The fixture's hook plays the parent:
// it answers WM_CTLCOLORSTATIC through CtlColor and turns a click's WM_COMMAND into a repaint.
// LinkProc has no object to work on, so it shares State() with the tests; the fixture resets that
// before it subclasses the control.
constexpr WORD kLinkCursor = 2005;
constexpr int kLinkId = 1201;
// A COLORREF holds blue in its third byte, so this is pure blue and not red.
constexpr COLORREF kLinkColour = 0x00FF0000;

// Finds the module that contains this function by the function's own address, so the cursor is
// looked up in the module where this code lives. The reference count is left unchanged and nothing
// has to be freed.
HMODULE ThisProgram()
{
    HMODULE hModule = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisProgram), &hModule);
    return hModule;
}

// What the subclassed control did.
struct LinkState
{
    WNDPROC pfnStatic = nullptr;
    // Holds the value of a handle that is already deleted. It serves to ask whether the brush is
    // gone and must not be drawn with.
    HBRUSH hLastEraseBrush = nullptr;
    int nErased = 0;
};

LinkState& State()
{
    static LinkState s_state;
    return s_state;
}

LRESULT CALLBACK LinkProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    // Returning TRUE ends the handling here; passing the message on would let the static control
    // choose its own cursor.
    case WM_SETCURSOR: SetCursor(LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kLinkCursor))); return TRUE;
    case WM_ERASEBKGND:
    {
        RECT rc{};
        GetClientRect(hWnd, &rc);
        const HBRUSH hBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(reinterpret_cast<HDC>(wParam), &rc, hBrush);
        DeleteObject(hBrush);
        State().hLastEraseBrush = hBrush;
        State().nErased++;
        return TRUE;
    }
    // The saved value has to go through CallWindowProcA, because what SetWindowLongPtrA returns
    // may be a special handle and not a callable address.
    default: return CallWindowProcA(State().pfnStatic, hWnd, uMsg, wParam, lParam);
    }
}

// The parent's part: colours and an underlined copy of the control's font
// for WM_CTLCOLORSTATIC, a repaint for a click.
class Hyperlink : public testing::Test
{
protected:
    Hyperlink()
    {
        State() = LinkState{};
        // The old procedure must be stored before the next message: WM_SETFONT just below is
        // already passed on through it.
        State().pfnStatic =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrA(m_link, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LinkProc)));
        SendMessageA(m_link, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        // The hook is in place before the parent is shown, so the first paint finds it. It
        // captures this, which is why the destructor removes it before anything else.
        wintest::SetHook([this](HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
            if (uMsg == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == m_link.Get())
            {
                lResult = CtlColor(reinterpret_cast<HDC>(wParam));
                return true;
            }
            if (uMsg == WM_COMMAND && wParam == MAKEWPARAM(kLinkId, STN_CLICKED))
            {
                m_nClicks++;
                // TRUE asks for the background to be erased as well, which leads to the
                // WM_ERASEBKGND that LinkProc counts.
                InvalidateRect(m_link, nullptr, TRUE);
                return true;
            }
            return false;
        });
        ShowWindow(m_parent, SW_SHOW);
        UpdateWindow(m_parent);
    }
    ~Hyperlink() override
    {
        wintest::SetHook(nullptr);
        m_link.Reset();
        m_parent.Reset();
        // The font goes after the windows, since their painting selects it.
        if (m_hUnderlined != nullptr)
            DeleteObject(m_hUnderlined);
        SetCursor(m_hCursorBefore);
    }

    // The underlined font is made at the first request and kept, because it is still selected in
    // the control's device context after this returns and the message comes again with later
    // paints. The returned brush is a stock object, so nobody has to delete it.
    LRESULT CtlColor(HDC hdc)
    {
        if (m_hUnderlined == nullptr)
        {
            LOGFONTA lf{};
            GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(m_link, WM_GETFONT, 0, 0)), sizeof(lf), &lf);
            lf.lfUnderline = TRUE;
            m_hUnderlined = CreateFontIndirectA(&lf);
        }
        SelectObject(hdc, m_hUnderlined);
        SetTextColor(hdc, kLinkColour);
        SetBkMode(hdc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }

    // Members are initialised in the order of their declaration: the cursor is saved before any
    // window exists, and the parent is there when the link is made as its child.
    const HCURSOR m_hCursorBefore = GetCursor();
    Window m_parent{wintest::MakeTopLevel("about")};
    Window m_link{wintest::MakeChild(m_parent, "Static", "https://example.org/", kLinkId, WS_VISIBLE)};
    HFONT m_hUnderlined = nullptr;
    int m_nClicks = 0;
};

TEST_F(Hyperlink, IsColouredAndUnderlinedByItsParent)
{
    const HDC hdc = GetDC(m_link);
    const LRESULT lBrush = SendMessageA(m_parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                        reinterpret_cast<LPARAM>(m_link.Get()));
    EXPECT_EQ(reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)), lBrush);
    EXPECT_EQ(kLinkColour, GetTextColor(hdc));
    EXPECT_EQ(TRANSPARENT, GetBkMode(hdc));
    LOGFONTA lf{};
    ASSERT_EQ(static_cast<int>(sizeof(lf)), GetObjectA(GetCurrentObject(hdc, OBJ_FONT), sizeof(lf), &lf));
    EXPECT_EQ(TRUE, lf.lfUnderline);
    EXPECT_STREQ("MS Shell Dlg", lf.lfFaceName);
    ReleaseDC(m_link, hdc);
}

TEST_F(Hyperlink, ShowsItsOwnCursor)
{
    SendMessageA(m_link, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_link.Get()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    const HCURSOR hCursor = GetCursor();
    // Loading the same cursor resource again gives the same shared handle, so comparing handles is
    // enough.
    EXPECT_EQ(LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kLinkCursor)), hCursor);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(hCursor, &ii));
    EXPECT_EQ(7u, ii.xHotspot);
    EXPECT_EQ(6u, ii.yHotspot);
    // GetIconInfo creates these bitmaps for the caller, who has to delete them.
    if (ii.hbmMask != nullptr)
        DeleteObject(ii.hbmMask);
    if (ii.hbmColor != nullptr)
        DeleteObject(ii.hbmColor);
}

TEST_F(Hyperlink, AClickRepaintsItOnceItNotifies)
{
    // Without SS_NOTIFY a static control sends its parent no STN_CLICKED, and m_nClicks would stay
    // 0.
    SetWindowLongA(m_link, GWL_STYLE, GetWindowLongA(m_link, GWL_STYLE) | SS_NOTIFY);
    SendMessageA(m_link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(m_link, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(1, m_nClicks);
    RECT rcUpdate{};
    RECT rcClient{};
    GetClientRect(m_link, &rcClient);
    // FALSE leaves the erasing undone, so it still waits for the UpdateWindow below and can be
    // counted there.
    ASSERT_TRUE(GetUpdateRect(m_link, &rcUpdate, FALSE));
    EXPECT_TRUE(EqualRect(&rcClient, &rcUpdate));

    const int nErasedBefore = State().nErased;
    UpdateWindow(m_link);
    // Painting erased with a brush of the dialog's colour, which is gone again.
    EXPECT_EQ(nErasedBefore + 1, State().nErased);
    EXPECT_EQ(0u, GetObjectType(State().hLastEraseBrush));
    EXPECT_FALSE(GetUpdateRect(m_link, nullptr, FALSE));
}

}  // namespace
