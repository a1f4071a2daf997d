// Text metrics: the measures of the system font (every new context's) and
// of "MS Shell Dlg" 8 (the dialogs' font), and the extents of texts in them,
// from which a dialog's base units follow.
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "standin_differs.h"

namespace
{

// One row per font. The descent has no field, because the test derives it as height less ascent:
// 16 - 13 = 3 for the system font, 12 - 10 = 2 for the dialog font.
struct FontCase
{
    const char* pszFont;
    std::function<HFONT()> make;  // null: the context's own font
    LONG lHeight;
    LONG lAscent;
    LONG lAveCharWidth;
    LONG lMaxCharWidth;
    LONG lWeight;
    BYTE bUnderlined;
    LONG cxAlphabet;  // "A".."Z" and "a".."z"
    LONG cxHello;     // "Hello, World"
    LONG cxUmlauts;   // "Grüße" in code page 1252
};

// The caller owns the font and has to give it to DeleteObject, after the context it was selected
// into is gone.
HFONT ShellDlg8(BYTE bUnderline)
{
    LOGFONTA lf{};
    // A negative height asks for the height of the characters and not of the cell: 8 points at 96
    // dpi are 8 * 96 / 72 = 10.67, so 11 pixels. The cell then measures 12.
    lf.lfHeight = -11;
    lf.lfUnderline = bUnderline;
    std::strcpy(lf.lfFaceName, "MS Shell Dlg");
    return CreateFontIndirectA(&lf);
}

// An underline changes no width, only tmUnderlined, which reads 255 although the font was asked
// for with TRUE.
const FontCase kFontCases[] = {
    {"the system font", nullptr, 16, 13, 7, 13, FW_BOLD, 0, 369, 71, 34},
    {"MS Shell Dlg 8", [] { return ShellDlg8(FALSE); }, 12, 10, 6, 14, FW_NORMAL, 0, 334, 58, 32},
    {"MS Shell Dlg 8 underlined", [] { return ShellDlg8(TRUE); }, 12, 10, 6, 14, FW_NORMAL, 255, 334, 58, 32},
    {"DEFAULT_GUI_FONT", [] { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }, 12, 10, 6, 14, FW_NORMAL,
     0, 334, 58, 32},
};

// The size is passed as a count, so control characters are measured too. If the call fails, the
// check is recorded and the zeroed size gives 0.
LONG Width(HDC hdc, const std::string& s)
{
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(hdc, s.data(), static_cast<int>(s.size()), &size)) << s;
    return size.cx;
}

TEST(TextMetrics, AreWinesForTheSystemAndTheDialogFont)
{
    for (const FontCase& c : kFontCases)
    {
        SCOPED_TRACE(c.pszFont);
        // Each row gets a new context, so the font of the row before cannot leak into a row that
        // selects none.
        const HDC hdc = CreateCompatibleDC(nullptr);
        const HFONT hFont = c.make ? c.make() : nullptr;
        if (hFont != nullptr)
            SelectObject(hdc, hFont);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(hdc, &tm));
        EXPECT_EQ(c.lHeight, tm.tmHeight);
        EXPECT_EQ(c.lAscent, tm.tmAscent);
        EXPECT_EQ(c.lHeight - c.lAscent, tm.tmDescent);
        EXPECT_EQ(c.lAveCharWidth, tm.tmAveCharWidth);
        EXPECT_EQ(c.lMaxCharWidth, tm.tmMaxCharWidth);
        EXPECT_EQ(c.lWeight, tm.tmWeight);
        EXPECT_EQ(c.bUnderlined, tm.tmUnderlined);
        EXPECT_EQ(0, tm.tmItalic);

        const std::string sAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32A(hdc, sAlphabet.c_str(), static_cast<int>(sAlphabet.size()), &size));
        EXPECT_EQ(c.cxAlphabet, size.cx);
        EXPECT_EQ(c.lHeight, size.cy);
        EXPECT_EQ(c.cxHello, Width(hdc, "Hello, World"));
        // Without kerning: a text is as wide as its characters.
        EXPECT_EQ(Width(hdc, "AV") + Width(hdc, "A") + Width(hdc, "y"), Width(hdc, "AVAy"));
        // The two bytes are "ü" and "ß" only in code page 1252; in another one the expected width
        // would not apply.
        if (GetACP() == 1252)
        {
            // The literal is split because 'e' is a hexadecimal digit and would otherwise be read
            // as part of the escape \xdf.
            EXPECT_EQ(c.cxUmlauts, Width(hdc,
                                         "Gr\xfc\xdf"
                                         "e"));
        }
        // A control character has the width of the default glyph.
        EXPECT_EQ(4, Width(hdc, std::string(1, '\x01')));
        // The context goes first: a font should not be deleted while it is still selected into
        // one.
        DeleteDC(hdc);
        if (hFont != nullptr)
            DeleteObject(hFont);
    }
}

TEST(TextMetrics, GiveTheDialogBaseUnitsOfMsShellDlg8)
{
    // The base units of a dialog in its font, as the dialog manager derives
    // them: the average width of the alphabet, rounded, and the height.
    const HDC hdc = CreateCompatibleDC(nullptr);
    const HFONT hFont = ShellDlg8(FALSE);
    SelectObject(hdc, hFont);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    const LONG cxAlphabet = Width(hdc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Rounds half of the average up in integers: 334 / 26 = 12, and (12 + 1) / 2 = 6.
    EXPECT_EQ(6, (cxAlphabet / 26 + 1) / 2);
    EXPECT_EQ(12, tm.tmHeight);
    DeleteDC(hdc);
    DeleteObject(hFont);
}

TEST(TextMetrics, AnEmptyTextIsNothingByNothing)
{
    const HDC hdc = CreateCompatibleDC(nullptr);
    // Starts at 1 by 1, so that the zeros below prove that the call wrote the size.
    SIZE size{1, 1};
    EXPECT_TRUE(GetTextExtentPoint32A(hdc, "abc", 0, &size));
    EXPECT_EQ(0, size.cx);
    EXPECT_EQ(0, size.cy);
    EXPECT_FALSE(GetTextExtentPoint32A(hdc, "abc", -1, &size));
    DeleteDC(hdc);
}

TEST(TextMetrics, BadContextsAreRefused)
{
    const HDC hMadeUp = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x12345));
    TEXTMETRICA tm{};
    SIZE size{};
    EXPECT_FALSE(GetTextMetricsA(hMadeUp, &tm));
    // Cleared so that the code read below can only come from the extent call.
    SetLastError(0);
    EXPECT_FALSE(GetTextExtentPoint32A(hMadeUp, "a", 1, &size));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(TextMetrics, AFontOfUnknownMeasuresIsRefused)
{
    const HDC hdc = CreateCompatibleDC(nullptr);
    const HFONT hFont = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(hdc, hFont);
    TEXTMETRICA tm{};
    SIZE size{};
    SetLastError(0);
    WX_STANDIN_DIFFERS("the stand-in knows the measures of two fonts only")
    {
        EXPECT_FALSE(GetTextMetricsA(hdc, &tm));
        EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_SUPPORTED), GetLastError());
        EXPECT_FALSE(GetTextExtentPoint32A(hdc, "a", 1, &size));
    }
    else
    {
        EXPECT_TRUE(GetTextMetricsA(hdc, &tm));
        EXPECT_TRUE(GetTextExtentPoint32A(hdc, "a", 1, &size));
    }
    DeleteDC(hdc);
    DeleteObject(hFont);
}

}  // namespace
