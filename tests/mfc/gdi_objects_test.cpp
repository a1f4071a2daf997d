// GDI objects and device contexts: ownership of the GDI object, permanent
// and temporary objects of handles, selection into a device context, and
// the handlers that take a device context (WM_CTLCOLOR* reflected to the
// control, WM_ERASEBKGND) and WM_SETCURSOR.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Whether GDI still knows the handle's object.
bool IsLiveBrush(HGDIOBJ hObject)
{
    // GetObject returns the number of bytes it wrote, which is the full structure for a brush and
    // 0 for a handle that is no longer valid.
    LOGBRUSH lb = {};
    return ::GetObjectA(hObject, sizeof lb, &lb) == sizeof lb;
}

LOGFONTA SampleLogFont(BYTE bUnderline)
{
    // Zeroed first, so that the fields not set below have defined values for the comparison of the
    // font read back.
    LOGFONTA lf = {};
    // A negative height asks for the character height, a positive one would mean the whole cell.
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = bUnderline;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(lf.lfFaceName, "Tahoma");
    return lf;
}

TEST(GdiObject, RunTimeClassesOfTheGdiClasses)
{
    const CGdiObject object;
    const CFont font;
    const CBrush brush;
    const CDC dc;
    const struct
    {
        // Held as base pointers, so that the names come from the virtual GetRuntimeClass and not
        // from the static types.
        const CObject* pObject;
        const char* pszName;
        const CRuntimeClass* pBase;
    } cases[] = {
        {&object, "CGdiObject", RUNTIME_CLASS(CObject)},
        {&font, "CFont", RUNTIME_CLASS(CGdiObject)},
        {&brush, "CBrush", RUNTIME_CLASS(CGdiObject)},
        {&dc, "CDC", RUNTIME_CLASS(CObject)},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.pObject->GetRuntimeClass()->m_lpszClassName, c.pszName);
        EXPECT_EQ(c.pObject->GetRuntimeClass()->m_pBaseClass, c.pBase) << c.pszName;
    }
    // A CClientDC needs a window to be constructed, so its class is checked without an object.
    EXPECT_STREQ(RUNTIME_CLASS(CClientDC)->m_pBaseClass->m_lpszClassName, "CDC");
    EXPECT_FALSE(font.IsKindOf(RUNTIME_CLASS(CBrush)));
}

TEST(GdiObject, OwnedObjectIsDeletedWithItsObjectAndNotAfterDetach)
{
    // Declared outside the block, because the handle is asked about after its owner is gone.
    HGDIOBJ hOwned = nullptr;
    {
        CBrush brush(RGB(10, 20, 30));
        hOwned = brush.m_hObject;
        ASSERT_NE(hOwned, nullptr);
        LOGBRUSH lb = {};
        ASSERT_EQ(brush.GetObject(sizeof lb, &lb), static_cast<int>(sizeof lb));
        EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));
        EXPECT_EQ(static_cast<HBRUSH>(brush), hOwned);
        EXPECT_EQ(CBrush::FromHandle(static_cast<HBRUSH>(hOwned)), &brush) << "the permanent object";
    }
    EXPECT_FALSE(IsLiveBrush(hOwned)) << "the destructor deletes the brush";

    // Created by the test itself. The handle then goes through Attach, Detach and a second Attach,
    // which shows who has to delete it at each stage.
    HBRUSH hLent = ::CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_NE(hLent, nullptr);
    {
        CBrush brush;
        ASSERT_TRUE(brush.Attach(hLent));
        EXPECT_FALSE(brush.Attach(hLent)) << "holds one already";
        CBrush other;
        EXPECT_FALSE(other.Attach(hLent)) << "another object's handle";
        // The refused Attach must leave the object empty and usable.
        EXPECT_TRUE(other.CreateSolidBrush(RGB(0, 0, 0))) << "a fresh brush for the other";
        // Ends the ownership before the destructor runs; otherwise the brush would be deleted at
        // the end of the block.
        EXPECT_EQ(brush.Detach(), hLent);
        EXPECT_EQ(brush.m_hObject, nullptr);
        EXPECT_FALSE(brush.DeleteObject()) << "nothing to delete";
        // After the Detach the handle no longer leads to the former owner, so the lookup gives
        // some other object.
        EXPECT_NE(CBrush::FromHandle(hLent), &brush);
    }
    EXPECT_TRUE(IsLiveBrush(hLent)) << "a detached brush stays";

    // Takes the brush over once more, so that DeleteObject both tests the deletion and frees what
    // the test created.
    CBrush again;
    ASSERT_TRUE(again.Attach(hLent));
    EXPECT_TRUE(again.DeleteObject());
    EXPECT_EQ(again.m_hObject, nullptr);
    EXPECT_FALSE(IsLiveBrush(hLent));
}

TEST(GdiObject, TemporaryObjectsAreTheLibrarysAndDeleteNothing)
{
    HBRUSH hBrush = ::CreateSolidBrush(RGB(4, 5, 6));
    ASSERT_NE(hBrush, nullptr);
    CBrush* pTemp = CBrush::FromHandle(hBrush);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(pTemp->m_hObject, hBrush);
    EXPECT_EQ(CBrush::FromHandle(hBrush), pTemp) << "one temporary per handle";
    EXPECT_TRUE(pTemp->IsKindOf(RUNTIME_CLASS(CBrush)));
    // Asked for through the base class, so only the handle is compared and not the pointer with
    // pTemp.
    CGdiObject* pPlain = CGdiObject::FromHandle(hBrush);
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(pPlain->m_hObject, hBrush);
    EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);
    EXPECT_EQ(CFont::FromHandle(nullptr), nullptr);

    // Both pointers obtained above are invalid from here on. The brush still belongs to the test,
    // which deletes it at the end.
    CGdiObject::DeleteTempMap();
    EXPECT_TRUE(IsLiveBrush(hBrush)) << "freeing a temporary keeps its handle";
    ::DeleteObject(hBrush);
}

TEST(GdiObject, FontFromLogFontAndBack)
{
    const LOGFONTA lf = SampleLogFont(TRUE);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    EXPECT_FALSE(font.CreateFontIndirect(&lf)) << "holds one already";
    // A null description must be refused without being read.
    EXPECT_FALSE(CFont().CreateFontIndirect(nullptr));
    LOGFONTA back = {};
    // Returns the number of bytes filled in, so the full size means that all fields are usable.
    ASSERT_EQ(font.GetLogFont(&back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lfHeight, lf.lfHeight);
    EXPECT_EQ(back.lfUnderline, lf.lfUnderline);
    EXPECT_STREQ(back.lfFaceName, lf.lfFaceName);
    EXPECT_EQ(static_cast<HFONT>(font), font.m_hObject);
    EXPECT_EQ(CFont::FromHandle(static_cast<HFONT>(font)), &font);
}

class WindowGdiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hParent = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                      nullptr);
        ASSERT_NE(m_hParent, nullptr);
        // The client area is 100 by 20, which the invalidation test expects as the whole area.
        // Both windows are visible because a hidden one gets no WM_PAINT.
        m_hStatic = ::CreateWindowExA(0, "Static", "link", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 5, 5, 100, 20, m_hParent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(40)), nullptr, nullptr);
        ASSERT_NE(m_hStatic, nullptr);
    }
    void TearDown() override
    {
        // The window can be gone already if an object of the test owned and destroyed it.
        if (::IsWindow(m_hParent))
            ::DestroyWindow(m_hParent);
        CWnd::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }

    HWND m_hParent = nullptr;
    HWND m_hStatic = nullptr;
};

TEST_F(WindowGdiTest, DeviceContextSelectsAndGivesBackWhatWasSelected)
{
    CWnd* pWnd = CWnd::FromHandle(m_hStatic);
    // Declared before the font and the brush, so it is destroyed after them. Both must be selected
    // out again before they go, since GDI does not properly delete an object that a device context
    // still uses.
    CClientDC dc(pWnd);
    ASSERT_NE(dc.m_hDC, nullptr);
    EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);

    CFont font;
    const LOGFONTA lf = SampleLogFont(FALSE);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* pOld = dc.SelectObject(&font);
    ASSERT_NE(pOld, nullptr);
    EXPECT_NE(pOld, &font);
    // Puts the old font back and checks the return value in one step: what was selected comes back
    // as the very object that owns it.
    EXPECT_EQ(dc.SelectObject(pOld), &font) << "the permanent object comes back";

    CBrush brush(RGB(200, 0, 0));
    CBrush* pOldBrush = dc.SelectObject(&brush);
    ASSERT_NE(pOldBrush, nullptr);
    CGdiObject* pBefore = dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(pBefore, &brush);
    // Restores the first brush. The stock brush it displaces has no permanent object here, so the
    // handles are compared.
    EXPECT_EQ(dc.SelectObject(pOldBrush)->m_hObject, ::GetStockObject(NULL_BRUSH));

    // Each setter returns the value before it, so a second call is needed to see what the first
    // one stored.
    dc.SetTextColor(RGB(0, 0, 255));
    EXPECT_EQ(dc.SetTextColor(RGB(1, 2, 3)), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    dc.SetBkMode(OPAQUE);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}

TEST_F(WindowGdiTest, WindowFontIsThePermanentObjectSetBefore)
{
    CWnd* pWnd = CWnd::FromHandle(m_hStatic);
    // A control that was never given a font answers with a null handle, which becomes a null
    // pointer.
    EXPECT_EQ(pWnd->GetFont(), nullptr) << "the system's font";
    CFont font;
    const LOGFONTA lf = SampleLogFont(TRUE);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    pWnd->SetFont(&font, FALSE);
    // The window knows only the handle, so getting &font back shows that the handle is looked up
    // among the permanent objects.
    EXPECT_EQ(pWnd->GetFont(), &font);
    // The window keeps using the handle it was given, so it has to let go of it before font is
    // destroyed.
    pWnd->SetFont(nullptr, FALSE);
}

// A static that paints itself as a link: its own colour and cursor.
class CLinkStatic : public CStatic
{
public:
    // When false, the handler returns null, which means no answer and passes the question on to
    // the parent.
    bool m_bColour = true;
    HDC m_hDCSeen = nullptr;
    UINT m_nCtlColorSeen = 0xFFFF;
    int m_nErased = 0;
    CBrush m_brush{RGB(0, 128, 0)};
    CWnd* m_pCursorWnd = nullptr;
    UINT m_nHitTest = 0;
    UINT m_nMouseMessage = 0;

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        // Recorded before the decision, so the test can see that the control was asked first even
        // when it declines.
        m_hDCSeen = pDC != nullptr ? pDC->m_hDC : nullptr;
        m_nCtlColorSeen = nCtlColor;
        if (!m_bColour)
            return nullptr;
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(m_brush);
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        ++m_nErased;
        RECT rc;
        GetClientRect(&rc);
        pDC->FillRect(&rc, &m_brush);
        // Tells the caller that the background is done, so no default erasing follows.
        return TRUE;
    }
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        m_pCursorWnd = pWnd;
        m_nHitTest = nHitTest;
        m_nMouseMessage = message;
        // Nonzero ends the handling of the cursor message here.
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLinkStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

// A parent that colours its controls itself.
class CColouringWnd : public CWnd
{
public:
    int m_nCalls = 0;
    CBrush m_brush{RGB(0, 0, 128)};

protected:
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT)
    {
        // Counts the questions that reach the parent; there must be none when the control has
        // answered.
        ++m_nCalls;
        return static_cast<HBRUSH>(m_brush);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CColouringWnd, CWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(WindowGdiTest, ControlColourGoesToTheControlFirstThenToTheParent)
{
    // All four combinations of who answers. With {false, true}, for example, the link is asked and
    // returns null, then the parent's brush comes back and its count is 1.
    const struct
    {
        bool bChildColours;
        bool bParentColours;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases)
    {
        CColouringWnd colouring;
        CWnd plain;
        CWnd& parent = c.bParentColours ? static_cast<CWnd&>(colouring) : plain;
        // The parent has to be subclassed as well, since the message is sent to it and its map
        // does the reflecting.
        ASSERT_TRUE(parent.SubclassWindow(m_hParent));
        CLinkStatic link;
        link.m_bColour = c.bChildColours;
        ASSERT_TRUE(link.SubclassDlgItem(40, &parent));

        HDC hDC = ::GetDC(m_hStatic);
        // The brush Windows gives by itself, which is the expected result when neither side
        // answers.
        const LRESULT lDefault = ::DefWindowProcA(m_hParent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                                                  reinterpret_cast<LPARAM>(m_hStatic));
        const LRESULT lResult =
            parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(m_hStatic));
        EXPECT_EQ(link.m_hDCSeen, hDC);
        // The kind is CTLCOLOR_STATIC, the message's place among the WM_CTLCOLOR* ones.
        EXPECT_EQ(link.m_nCtlColorSeen, static_cast<UINT>(WM_CTLCOLORSTATIC - WM_CTLCOLORMSGBOX));
        // The order of the conditions is the order of precedence: control, parent, default.
        HBRUSH hExpected = c.bChildColours    ? static_cast<HBRUSH>(link.m_brush)
                           : c.bParentColours ? static_cast<HBRUSH>(colouring.m_brush)
                                              : reinterpret_cast<HBRUSH>(lDefault);
        EXPECT_EQ(reinterpret_cast<HBRUSH>(lResult), hExpected)
            << "child " << c.bChildColours << " parent " << c.bParentColours;
        EXPECT_EQ(colouring.m_nCalls, c.bParentColours && !c.bChildColours ? 1 : 0);
        if (c.bChildColours)
        {
            EXPECT_EQ(::GetBkMode(hDC), TRANSPARENT);
        }
        ::ReleaseDC(m_hStatic, hDC);
        // Both objects are local to the loop. They let go of the windows here, so that the windows
        // survive for the next case and TearDown.
        link.UnsubclassWindow();
        parent.UnsubclassWindow();
    }
}

TEST_F(WindowGdiTest, EraseAndCursorHandlersGetTheirArguments)
{
    CLinkStatic link;
    ASSERT_TRUE(link.SubclassWindow(m_hStatic));
    HDC hDC = ::GetDC(m_hStatic);
    EXPECT_EQ(link.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC)), TRUE);
    EXPECT_EQ(link.m_nErased, 1);
    ::ReleaseDC(m_hStatic, hDC);

    // The first parameter is the window under the cursor. The second packs the hit test into the
    // low word and the mouse message into the high one: 1 and 0x200 make 0x02000001.
    EXPECT_EQ(link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hStatic), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    // The handle in the message belongs to a permanent object, so the handler must get link itself
    // and not a temporary.
    EXPECT_EQ(link.m_pCursorWnd, &link);
    EXPECT_EQ(link.m_nHitTest, static_cast<UINT>(HTCLIENT));
    EXPECT_EQ(link.m_nMouseMessage, static_cast<UINT>(WM_MOUSEMOVE));
}

// Paints through CPaintDC and counts it.
class CPaintingStatic : public CStatic
{
public:
    int m_nPainted = 0;
    RECT m_rcPaint = {};
    bool m_bHadDC = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_PAINT ends in this method; the other messages take their usual way through the base
        // class.
        if (message != WM_PAINT)
            return CStatic::WindowProc(message, wParam, lParam);
        // Its constructor begins the painting and its destructor ends it, which validates the
        // area. Without that, Windows would keep asking for the same paint.
        CPaintDC dc(this);
        ++m_nPainted;
        m_bHadDC = dc.m_hDC != nullptr && CDC::FromHandle(dc.m_hDC) == &dc;
        // Copied out, as dc and its paint structure are gone when the method returns.
        m_rcPaint = dc.m_ps.rcPaint;
        return 0;
    }
};

TEST_F(WindowGdiTest, InvalidatedAreaIsWhatTheNextPaintingGets)
{
    CPaintingStatic wnd;
    ASSERT_TRUE(wnd.SubclassWindow(m_hStatic));
    // Lies wholly inside the 100 by 20 client area. A larger one would be clipped and come back
    // different.
    const RECT rcPart = {2, 3, 40, 15};
    const struct
    {
        const RECT* pRect;
        RECT expected;
    } cases[] = {
        {nullptr, {0, 0, 100, 20}},
        {&rcPart, rcPart},
    };
    for (const auto& c : cases)
    {
        ::UpdateWindow(m_hStatic);
        // Together with the update above it clears whatever is still waiting to be painted, so
        // that only the invalidation under test counts.
        ASSERT_TRUE(::ValidateRect(m_hStatic, nullptr));
        RECT rcUpdate = {};
        EXPECT_FALSE(::GetUpdateRect(m_hStatic, &rcUpdate, FALSE)) << "nothing to paint";
        if (c.pRect == nullptr)
            wnd.Invalidate(FALSE);
        else
            wnd.InvalidateRect(c.pRect, FALSE);
        // Asked before the painting, which empties the update area.
        ASSERT_TRUE(::GetUpdateRect(m_hStatic, &rcUpdate, FALSE));
        EXPECT_TRUE(::EqualRect(&rcUpdate, &c.expected));

        // Taken after the first UpdateWindow, which may have painted too; only the difference
        // counts.
        const int nBefore = wnd.m_nPainted;
        ::UpdateWindow(m_hStatic);
        EXPECT_EQ(wnd.m_nPainted, nBefore + 1);
        EXPECT_TRUE(wnd.m_bHadDC);
        EXPECT_TRUE(::EqualRect(&wnd.m_rcPaint, &c.expected));
        EXPECT_FALSE(::GetUpdateRect(m_hStatic, &rcUpdate, FALSE)) << "EndPaint validated it";
    }
}

}  // namespace
