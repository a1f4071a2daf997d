// Device contexts: the state a new one starts with, selecting objects into
// them, colours and background mode, how long a deleted object that is still
// selected lives, FillRect's checks, and the system colours.
#include <windows.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "standin_differs.h"
#include "window_test_util.h"

namespace
{

using wintest::Window;

// Names no device context; the calls given it are expected to fail, each with its own failure
// value.
const HDC kMadeUpDc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x12345));

// The ways to get a device context, each with the way to give it back.
struct DcKind
{
    const char* pszName;
    // Gets the fixture's window; the kinds that need none ignore it.
    std::function<HDC(HWND)> open;
    // Has to match the way the context was got: ReleaseDC with the same window after GetDC or
    // GetWindowDC, DeleteDC after CreateCompatibleDC.
    std::function<BOOL(HWND, HDC)> close;
    // What GetObjectType answers, which tells a memory context from the others.
    DWORD dwType;
};

const DcKind kDcKinds[] = {
    {"GetDC(NULL)", [](HWND) { return GetDC(nullptr); }, [](HWND, HDC hdc) { return ReleaseDC(nullptr, hdc); }, OBJ_DC},
    {"GetDC(window)", [](HWND hWnd) { return GetDC(hWnd); }, [](HWND hWnd, HDC hdc) { return ReleaseDC(hWnd, hdc); },
     OBJ_DC},
    {"GetWindowDC(window)", [](HWND hWnd) { return GetWindowDC(hWnd); },
     [](HWND hWnd, HDC hdc) { return ReleaseDC(hWnd, hdc); }, OBJ_DC},
    {"CreateCompatibleDC(NULL)", [](HWND) { return CreateCompatibleDC(nullptr); },
     [](HWND, HDC hdc) { return DeleteDC(hdc); }, OBJ_MEMDC},
};

class DeviceContext : public testing::Test
{
protected:
    // Built anew for each test, so no state of a context can come over from another test's window.
    Window m_window{wintest::MakeTopLevel("dc")};
};

TEST_F(DeviceContext, StartsWithTheStockObjectsAndDefaultColours)
{
    for (const DcKind& kind : kDcKinds)
    {
        SCOPED_TRACE(kind.pszName);
        const HDC hdc = kind.open(m_window);
        ASSERT_NE(nullptr, hdc);
        EXPECT_EQ(kind.dwType, GetObjectType(hdc));
        // Stock objects have fixed handles, so comparing handles is enough to know the object.
        EXPECT_EQ(GetStockObject(SYSTEM_FONT), GetCurrentObject(hdc, OBJ_FONT));
        EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetCurrentObject(hdc, OBJ_BRUSH));
        EXPECT_EQ(GetStockObject(BLACK_PEN), GetCurrentObject(hdc, OBJ_PEN));
        EXPECT_EQ(RGB(0, 0, 0), GetTextColor(hdc));
        EXPECT_EQ(RGB(255, 255, 255), GetBkColor(hdc));
        EXPECT_EQ(OPAQUE, GetBkMode(hdc));
        // Each one is given back once.
        EXPECT_NE(FALSE, kind.close(m_window, hdc));
        // The first close ended the handle, so giving it back again must fail.
        EXPECT_EQ(FALSE, kind.close(m_window, hdc));
    }
}

TEST_F(DeviceContext, SelectObjectReplacesOnlyTheObjectOfItsKind)
{
    const HDC hdc = GetDC(m_window);
    // The 1 is the underline argument. It makes the font recognisable when its LOGFONT is read
    // back further down.
    const HFONT hFont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 1, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    const HBRUSH hBrush = CreateSolidBrush(RGB(1, 2, 3));

    // SelectObject returns the object it replaces, so each of these lines also checks what was
    // selected before it.
    EXPECT_EQ(GetStockObject(SYSTEM_FONT), SelectObject(hdc, hFont));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), SelectObject(hdc, hBrush));
    EXPECT_EQ(GetStockObject(BLACK_PEN), SelectObject(hdc, GetStockObject(NULL_PEN)));
    EXPECT_EQ(hFont, GetCurrentObject(hdc, OBJ_FONT));
    EXPECT_EQ(hBrush, GetCurrentObject(hdc, OBJ_BRUSH));
    EXPECT_EQ(GetStockObject(NULL_PEN), GetCurrentObject(hdc, OBJ_PEN));
    // Selecting stock objects takes the test's own brush and font out of the context. This has to
    // come before they are deleted, since a selected object is not freed at once.
    EXPECT_EQ(hBrush, SelectObject(hdc, GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(hFont, SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT)));

    // Objects that are not selected any more are whole.
    LOGFONTA lf{};
    EXPECT_EQ(static_cast<int>(sizeof(lf)), GetObjectA(hFont, sizeof(lf), &lf));
    EXPECT_EQ(1, lf.lfUnderline);
    EXPECT_EQ(TRUE, DeleteObject(hFont));
    EXPECT_EQ(TRUE, DeleteObject(hBrush));
    ReleaseDC(m_window, hdc);
}

TEST_F(DeviceContext, KeepsItsColoursAndMode)
{
    const HDC hdc = GetDC(m_window);
    EXPECT_EQ(RGB(0, 0, 0), SetTextColor(hdc, RGB(0, 0, 255)));
    // The setter returns the previous colour even when the new one is the same, so the second call
    // answers with blue and not black.
    EXPECT_EQ(RGB(0, 0, 255), SetTextColor(hdc, RGB(0, 0, 255)));
    EXPECT_EQ(RGB(0, 0, 255), GetTextColor(hdc));
    EXPECT_EQ(RGB(255, 255, 255), SetBkColor(hdc, RGB(1, 2, 3)));
    EXPECT_EQ(RGB(1, 2, 3), GetBkColor(hdc));
    EXPECT_EQ(OPAQUE, SetBkMode(hdc, TRANSPARENT));
    EXPECT_EQ(TRANSPARENT, GetBkMode(hdc));
    // The valid modes are TRANSPARENT, 1, and OPAQUE, 2. The values tried are 0 and 3, just
    // outside that range on both sides, and a negative one.
    for (int iBad : {0, 3, -1})
    {
        EXPECT_EQ(0, SetBkMode(hdc, iBad)) << iBad;
    }
    // The refused values must not have changed the mode that was set before them.
    EXPECT_EQ(TRANSPARENT, GetBkMode(hdc));
    ReleaseDC(m_window, hdc);

    // A context from GetDC does not carry another one's state.
    const HDC hOther = GetDC(m_window);
    // The colour and mode set above went with the released context; this one starts from the
    // defaults again.
    EXPECT_EQ(RGB(0, 0, 0), GetTextColor(hOther));
    EXPECT_EQ(OPAQUE, GetBkMode(hOther));
    ReleaseDC(m_window, hOther);
}

TEST_F(DeviceContext, EachGetDCGivesAContextOfItsOwn)
{
    const HDC hFirst = GetDC(m_window);
    const HDC hSecond = GetDC(m_window);
    // Both are held at the same time, so equal handles would mean that the two share their state.
    EXPECT_NE(hFirst, hSecond);
    SetTextColor(hFirst, RGB(9, 9, 9));
    EXPECT_EQ(RGB(0, 0, 0), GetTextColor(hSecond));
    ReleaseDC(m_window, hSecond);
    ReleaseDC(m_window, hFirst);
}

// A font deleted while a context has it selected stays until the context
// lets it go, whichever way that happens.
struct LetGoCase
{
    const char* pszHow;
    // Picks how the context is made, and must suit letGo: a memory context is ended by DeleteDC, a
    // screen one by ReleaseDC.
    bool bMemory;
    std::function<void(HDC)> letGo;
    // True when letGo only swaps the font, which leaves the context for the test to release.
    bool bContextRemains;
};

const LetGoCase kLetGoCases[] = {
    {"another font selected", false, [](HDC hdc) { SelectObject(hdc, GetStockObject(SYSTEM_FONT)); }, true},
    {"the context released", false, [](HDC hdc) { ReleaseDC(nullptr, hdc); }, false},
    {"the memory context deleted", true, [](HDC hdc) { DeleteDC(hdc); }, false},
};

TEST_F(DeviceContext, ADeletedFontLivesWhileItIsSelected)
{
    for (const LetGoCase& c : kLetGoCases)
    {
        SCOPED_TRACE(c.pszHow);
        const HDC hdc = c.bMemory ? CreateCompatibleDC(nullptr) : GetDC(nullptr);
        const HFONT hFont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
        SelectObject(hdc, hFont);
        // Deleting answers TRUE at once, although the font is still in use and only goes later.
        EXPECT_EQ(TRUE, DeleteObject(hFont));
        // Until the context lets go, the handle still counts as a font and is still the selected
        // one.
        EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(hFont));
        EXPECT_EQ(hFont, GetCurrentObject(hdc, OBJ_FONT));
        c.letGo(hdc);
        // Zero means that the handle names no object any more, so the delayed deletion has taken
        // place.
        EXPECT_EQ(0u, GetObjectType(hFont));
        if (c.bContextRemains)
        {
            EXPECT_EQ(1, ReleaseDC(nullptr, hdc));
        }
    }
}

TEST_F(DeviceContext, BadHandlesAreRefused)
{
    const HDC hdc = GetDC(m_window);
    const HGDIOBJ hMadeUp = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x12345));
    EXPECT_EQ(nullptr, SelectObject(kMadeUpDc, GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(nullptr, SelectObject(hdc, hMadeUp));
    EXPECT_EQ(nullptr, SelectObject(hdc, nullptr));
    // The three refused selections must leave the default brush where it was.
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetCurrentObject(hdc, OBJ_BRUSH));
    // 99 is no object type, so there is nothing current of that kind.
    EXPECT_EQ(nullptr, GetCurrentObject(hdc, 99));
    EXPECT_EQ(0, SetBkMode(kMadeUpDc, TRANSPARENT));
    // Each function has a failure value of its own: CLR_INVALID here, 0 for SetBkMode and null for
    // SelectObject.
    EXPECT_EQ(CLR_INVALID, SetTextColor(kMadeUpDc, RGB(1, 1, 1)));
    EXPECT_EQ(nullptr, GetDC(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x12345))));
    EXPECT_EQ(FALSE, DeleteDC(kMadeUpDc));
    EXPECT_EQ(0, ReleaseDC(nullptr, kMadeUpDc));
    ReleaseDC(m_window, hdc);
}

TEST_F(DeviceContext, FillRectTakesBrushesAndSystemColourIndexes)
{
    const HDC hdc = GetDC(m_window);
    const HBRUSH hBrush = CreateSolidBrush(RGB(10, 20, 30));
    const RECT rc{0, 0, 10, 10};
    EXPECT_NE(0, FillRect(hdc, &rc, hBrush));
    EXPECT_NE(0, FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE)));
    // FillRect also takes a system colour index plus one in place of a brush. The one keeps index
    // 0 from looking like a null handle; COLOR_WINDOW is 5, so 6 is passed.
    EXPECT_NE(0, FillRect(hdc, &rc, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1))));
    WX_STANDIN_DIFFERS("Wine's FillRect fills with a handle that names no brush and succeeds")
    {
        EXPECT_EQ(0, FillRect(hdc, &rc, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x12345))));
        EXPECT_EQ(0, FillRect(kMadeUpDc, &rc, hBrush));
    }
    DeleteObject(hBrush);
    ReleaseDC(m_window, hdc);
}

struct SysColorCase
{
    int nIndex;
    // A COLORREF holds blue, green and red from the high byte to the low: the highlight 0xfa9630
    // is red 0x30, green 0x96 and blue 0xfa.
    COLORREF cr;
};

// Wine's default scheme.
const SysColorCase kSysColors[] = {
    {COLOR_BTNFACE, 0xf5f5f5},    {COLOR_BTNTEXT, 0x000000},   {COLOR_WINDOW, 0xffffff},
    {COLOR_WINDOWTEXT, 0x000000}, {COLOR_HIGHLIGHT, 0xfa9630}, {COLOR_HIGHLIGHTTEXT, 0xffffff},
    {COLOR_GRAYTEXT, 0xa6a6a6},   {COLOR_HOTLIGHT, 0xe0e0e0},  {COLOR_BTNSHADOW, 0xa6a6a6},
    {COLOR_3DLIGHT, 0xe3e3e3},    {COLOR_INFOBK, 0xffffff},    {COLOR_MENUBAR, 0xffffff},
};

TEST(GetSysColor, GivesWinesDefaultSchemeWithOneBrushPerColour)
{
    for (const SysColorCase& c : kSysColors)
    {
        SCOPED_TRACE("colour " + std::to_string(c.nIndex));
        EXPECT_EQ(c.cr, GetSysColor(c.nIndex));
        const HBRUSH hBrush = GetSysColorBrush(c.nIndex);
        ASSERT_NE(nullptr, hBrush);
        EXPECT_EQ(hBrush, GetSysColorBrush(c.nIndex));
        // The system owns these brushes. Deleting one answers TRUE but leaves it whole, which the
        // GetObjectA call below confirms.
        EXPECT_EQ(TRUE, DeleteObject(hBrush));
        LOGBRUSH lb{};
        ASSERT_EQ(static_cast<int>(sizeof(lb)), GetObjectA(hBrush, sizeof(lb), &lb));
        EXPECT_EQ(static_cast<UINT>(BS_SOLID), lb.lbStyle);
        EXPECT_EQ(c.cr, lb.lbColor);
    }
    // COLOR_MENUBAR is the last index, so one more is the first value past the end.
    for (int nIndex : {-1, COLOR_MENUBAR + 1, 200})
    {
        // Zero is also plain black, the true colour of COLOR_BTNTEXT, so only the null brush marks
        // an index as unknown.
        EXPECT_EQ(0u, GetSysColor(nIndex)) << nIndex;
        EXPECT_EQ(nullptr, GetSysColorBrush(nIndex)) << nIndex;
    }
}

}  // namespace
