// Graphics objects: the stock objects and their descriptions, fonts and
// brushes made from descriptions, GetObjectA's size rules, and deletion.
#include <windows.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "standin_differs.h"

namespace
{

// A handle that names no object of this process.
const HGDIOBJ kMadeUpHandle = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x12345));

// Reads a font's description back. The size check is an EXPECT because an ASSERT cannot be used in
// a function that returns a value; after a failure the caller goes on with whatever is in lf,
// which starts as zeros.
LOGFONTA FontOf(HGDIOBJ h)
{
    LOGFONTA lf{};
    EXPECT_EQ(static_cast<int>(sizeof(lf)), GetObjectA(h, sizeof(lf), &lf));
    return lf;
}

// Deletes its object when it goes.
class Object
{
public:
    // Takes ownership of the handle. Null is accepted, so a test can wrap the result of a creating
    // call first and assert on Get() afterwards.
    explicit Object(HGDIOBJ h) : m_h(h) {}
    ~Object()
    {
        if (m_h != nullptr)
            DeleteObject(m_h);
    }
    // A copy would hold the same handle, and the second destructor would delete an object that is
    // already gone.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    HGDIOBJ Get() const { return m_h; }

private:
    HGDIOBJ m_h;
};

// The expected description of one stock font. A positive lHeight is the height of the character
// cell and a negative one the height of the characters themselves, so 12 and -11 are different
// kinds of request, not just different sizes.
struct StockFontCase
{
    int iIndex;
    LONG lHeight;
    LONG lWidth;
    LONG lWeight;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    const char* pszFace;
};

// As Wine describes its stock fonts.
const StockFontCase kStockFonts[] = {
    {OEM_FIXED_FONT, 12, 0, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, ""},
    {ANSI_FIXED_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
    {ANSI_VAR_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"},
    {SYSTEM_FONT, 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
    {DEVICE_DEFAULT_FONT, 16, 0, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
    {SYSTEM_FIXED_FONT, 16, 0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
    {DEFAULT_GUI_FONT, -11, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"},
};

TEST(GetStockObject, FontsHaveTheirDescriptions)
{
    for (const StockFontCase& c : kStockFonts)
    {
        SCOPED_TRACE("stock object " + std::to_string(c.iIndex));
        const HGDIOBJ h = GetStockObject(c.iIndex);
        ASSERT_NE(nullptr, h);
        // Asking twice must give the same handle: a stock object is handed out, not made anew.
        EXPECT_EQ(h, GetStockObject(c.iIndex));
        EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(h));
        const LOGFONTA lf = FontOf(h);
        EXPECT_EQ(c.lHeight, lf.lfHeight);
        EXPECT_EQ(c.lWidth, lf.lfWidth);
        EXPECT_EQ(c.lWeight, lf.lfWeight);
        EXPECT_EQ(c.bCharSet, lf.lfCharSet);
        EXPECT_EQ(c.bPitchAndFamily, lf.lfPitchAndFamily);
        EXPECT_EQ(0, lf.lfItalic + lf.lfUnderline + lf.lfStrikeOut + lf.lfEscapement + lf.lfOrientation);
        EXPECT_STREQ(c.pszFace, lf.lfFaceName);
    }
}

// One row serves brushes and pens. dwType decides whether uStyle is a BS_ or a PS_ value and which
// structure the test reads the object into.
struct StockDrawingCase
{
    int iIndex;
    DWORD dwType;
    UINT uStyle;
    COLORREF cr;
};

const StockDrawingCase kStockBrushesAndPens[] = {
    {WHITE_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(255, 255, 255)},
    {LTGRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(192, 192, 192)},
    {GRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(128, 128, 128)},
    {DKGRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(64, 64, 64)},
    {BLACK_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(0, 0, 0)},
    {NULL_BRUSH, OBJ_BRUSH, BS_NULL, RGB(0, 0, 0)},
    {WHITE_PEN, OBJ_PEN, PS_SOLID, RGB(255, 255, 255)},
    {BLACK_PEN, OBJ_PEN, PS_SOLID, RGB(0, 0, 0)},
    {NULL_PEN, OBJ_PEN, PS_NULL, RGB(0, 0, 0)},
};

TEST(GetStockObject, BrushesAndPensHaveTheirDescriptions)
{
    // Both names stand for one stock index, which is why the table has no row for HOLLOW_BRUSH.
    EXPECT_EQ(GetStockObject(NULL_BRUSH), GetStockObject(HOLLOW_BRUSH));
    for (const StockDrawingCase& c : kStockBrushesAndPens)
    {
        SCOPED_TRACE("stock object " + std::to_string(c.iIndex));
        const HGDIOBJ h = GetStockObject(c.iIndex);
        ASSERT_NE(nullptr, h);
        // This stops the test on a mismatch because the type picks the structure below; reading a
        // pen as a LOGBRUSH would make the later checks meaningless.
        ASSERT_EQ(c.dwType, GetObjectType(h));
        if (c.dwType == OBJ_BRUSH)
        {
            LOGBRUSH lb{};
            ASSERT_EQ(static_cast<int>(sizeof(lb)), GetObjectA(h, sizeof(lb), &lb));
            EXPECT_EQ(c.uStyle, lb.lbStyle);
            EXPECT_EQ(c.cr, lb.lbColor);
        }
        else
        {
            LOGPEN lp{};
            ASSERT_EQ(static_cast<int>(sizeof(lp)), GetObjectA(h, sizeof(lp), &lp));
            EXPECT_EQ(c.uStyle, lp.lopnStyle);
            EXPECT_EQ(c.cr, lp.lopnColor);
        }
    }
}

TEST(GetStockObject, IndexesWithoutAnObjectGiveNull)
{
    // 9 is the gap in the stock indexes between NULL_PEN (8) and OEM_FIXED_FONT (10). The others
    // lie below and above the range.
    for (int i : {-1, 9, 100, 1000})
    {
        EXPECT_EQ(nullptr, GetStockObject(i)) << i;
    }
}

TEST(CreateFontIndirectA, KeepsEveryFieldOfTheDescription)
{
    // What a hyperlink does with its dialog's font: the same font, underlined.
    LOGFONTA lf = FontOf(GetStockObject(DEFAULT_GUI_FONT));
    lf.lfUnderline = TRUE;
    lf.lfItalic = TRUE;
    // Escapement is counted in tenths of a degree, so 900 is text turned by 90 degrees.
    lf.lfEscapement = 900;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lf.lfCharSet = DEFAULT_CHARSET;
    const Object font(CreateFontIndirectA(&lf));
    ASSERT_NE(nullptr, font.Get());
    // The new font has to be an object of its own, since the Object wrapper deletes it and the
    // stock font must outlive that.
    EXPECT_NE(GetStockObject(DEFAULT_GUI_FONT), font.Get());
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(font.Get()));
    const LOGFONTA back = FontOf(font.Get());
    // LOGFONTA has no padding between its fields, so comparing bytes covers every field, including
    // what follows the NUL inside lfFaceName.
    EXPECT_EQ(0, std::memcmp(&lf, &back, sizeof(lf)));
    // The stock font it came from is unchanged.
    EXPECT_EQ(FALSE, FontOf(GetStockObject(DEFAULT_GUI_FONT)).lfUnderline);
}

TEST(CreateFontIndirectA, CutsAFaceNameWithoutItsNul)
{
    LOGFONTA lf{};
    // Fills all LF_FACESIZE (32) characters and leaves no room for a NUL. The font must keep the
    // first 31 and end the name itself, which is what the expected string of LF_FACESIZE - 1
    // letters says.
    std::memset(lf.lfFaceName, 'A', sizeof(lf.lfFaceName));
    const Object font(CreateFontIndirectA(&lf));
    ASSERT_NE(nullptr, font.Get());
    EXPECT_EQ(std::string(LF_FACESIZE - 1, 'A'), FontOf(font.Get()).lfFaceName);
}

TEST(CreateFontIndirectA, RefusesNoDescription)
{
    EXPECT_EQ(nullptr, CreateFontIndirectA(nullptr));
}

TEST(CreateFontA, PutsItsArgumentsIntoTheDescription)
{
    // Italic, underline and strikeout are TRUE, FALSE, TRUE, so an argument that slips by one
    // place shows up in the checks below.
    const Object font(CreateFontA(-13, 5, 0, 0, FW_BOLD, TRUE, FALSE, TRUE, SYMBOL_CHARSET, OUT_TT_PRECIS,
                                  CLIP_STROKE_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_ROMAN, "Tahoma"));
    const LOGFONTA lf = FontOf(font.Get());
    EXPECT_EQ(-13, lf.lfHeight);
    EXPECT_EQ(5, lf.lfWidth);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_EQ(TRUE, lf.lfItalic);
    EXPECT_EQ(FALSE, lf.lfUnderline);
    EXPECT_EQ(TRUE, lf.lfStrikeOut);
    EXPECT_EQ(SYMBOL_CHARSET, lf.lfCharSet);
    EXPECT_EQ(OUT_TT_PRECIS, lf.lfOutPrecision);
    EXPECT_EQ(CLIP_STROKE_PRECIS, lf.lfClipPrecision);
    EXPECT_EQ(PROOF_QUALITY, lf.lfQuality);
    EXPECT_EQ(FIXED_PITCH | FF_ROMAN, lf.lfPitchAndFamily);
    EXPECT_STREQ("Tahoma", lf.lfFaceName);

    // A null face name is a valid argument and reads back as an empty name.
    const Object unnamed(CreateFontA(8, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, nullptr));
    ASSERT_NE(nullptr, unnamed.Get());
    EXPECT_STREQ("", FontOf(unnamed.Get()).lfFaceName);
}

TEST(CreateSolidBrush, KeepsItsColourAsGiven)
{
    // RGB(0x56, 0x34, 0x12) is 0x00123456, and the second value is the same colour with its high
    // byte set. An implementation that masked off that byte would pass the first round and fail
    // the second.
    for (COLORREF cr : {RGB(0x56, 0x34, 0x12), COLORREF{0xFF123456}})
    {
        const Object brush(CreateSolidBrush(cr));
        ASSERT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(brush.Get()));
        LOGBRUSH lb{};
        ASSERT_EQ(static_cast<int>(sizeof(lb)), GetObjectA(brush.Get(), sizeof(lb), &lb));
        EXPECT_EQ(static_cast<UINT>(BS_SOLID), lb.lbStyle);
        EXPECT_EQ(cr, lb.lbColor);
        EXPECT_EQ(0u, lb.lbHatch);
    }
}

// One call of GetObjectA: c is the count passed to it, bBuffer says whether a buffer or null goes
// with it, and iExpected is the return value.
struct GetObjectCase
{
    const char* pszWhat;
    bool bFont;  // else a brush
    int c;
    bool bBuffer;
    int iExpected;
};

// GetObjectA copies at most c bytes of the description and says how many;
// without a buffer it gives the description's size.
const GetObjectCase kGetObjectCases[] = {
    {"font, no buffer", true, 0, false, static_cast<int>(sizeof(LOGFONTA))},
    {"font, count 0", true, 0, true, 0},
    {"font, part of it", true, 10, true, 10},
    {"font, exactly", true, static_cast<int>(sizeof(LOGFONTA)), true, static_cast<int>(sizeof(LOGFONTA))},
    {"font, larger buffer", true, 200, true, static_cast<int>(sizeof(LOGFONTA))},
    {"brush, no buffer", false, 0, false, static_cast<int>(sizeof(LOGBRUSH))},
    {"brush, part of it", false, 4, true, 4},
    {"brush, larger buffer", false, 100, true, static_cast<int>(sizeof(LOGBRUSH))},
};

TEST(GetObjectA, CopiesAtMostTheBufferAndSaysHowMuch)
{
    // Underline is set to 1 so that the loop can recognise a field from the middle of the copied
    // description.
    const Object font(CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 1, 0, 0, 0, 0, 0, 0, "MS Shell Dlg"));
    const Object brush(CreateSolidBrush(RGB(1, 2, 3)));
    for (const GetObjectCase& c : kGetObjectCases)
    {
        SCOPED_TRACE(c.pszWhat);
        const HGDIOBJ h = c.bFont ? font.Get() : brush.Get();
        unsigned char ab[256];
        // A fill that differs from the copied data shows where the copy stopped. The array is
        // larger than the largest count in the table (200), so writing past the description is
        // noticed as well.
        std::memset(ab, 0xCD, sizeof(ab));
        const int iGot = GetObjectA(h, c.c, c.bBuffer ? ab : nullptr);
        EXPECT_EQ(c.iExpected, iGot);
        // Without a buffer the result is a size and not a number of bytes written, so there is
        // nothing in ab to look at.
        if (!c.bBuffer)
            continue;
        // The bytes after the copied ones are untouched.
        for (size_t i = static_cast<size_t>(iGot); i < sizeof(ab); ++i)
        {
            ASSERT_EQ(0xCD, ab[i]) << "byte " << i;
        }
        // lfUnderline sits at offset 21, after five 4-byte fields and lfItalic, so at least 22
        // bytes must have been copied before it can be read. The row that copies 10 bytes is
        // skipped here.
        if (c.bFont && iGot >= static_cast<int>(offsetof(LOGFONTA, lfUnderline) + 1))
        {
            EXPECT_EQ(1, reinterpret_cast<const LOGFONTA*>(ab)->lfUnderline);
        }
    }
}

TEST(DeleteObject, AnObjectIsGoneAfterwards)
{
    const HFONT hFont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    const HBRUSH hBrush = CreateSolidBrush(RGB(9, 9, 9));
    for (HGDIOBJ h : {static_cast<HGDIOBJ>(hFont), static_cast<HGDIOBJ>(hBrush)})
    {
        ASSERT_NE(0u, GetObjectType(h));
        EXPECT_EQ(TRUE, DeleteObject(h));
        EXPECT_EQ(0u, GetObjectType(h));
        LOGFONTA lf{};
        // The buffer is big enough for a font and for a brush, so a result of 0 can only mean that
        // the handle was refused.
        EXPECT_EQ(0, GetObjectA(h, sizeof(lf), &lf));
        EXPECT_EQ(FALSE, DeleteObject(h));
    }
}

// Deleting a stock object reports success but has no effect: the handle, its type and its
// description stay as they were.
TEST(DeleteObject, StockObjectsStay)
{
    for (int i : {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT})
    {
        const HGDIOBJ h = GetStockObject(i);
        const DWORD dwType = GetObjectType(h);
        EXPECT_EQ(TRUE, DeleteObject(h)) << i;
        EXPECT_EQ(h, GetStockObject(i));
        EXPECT_EQ(dwType, GetObjectType(h));
    }
    EXPECT_STREQ("MS Shell Dlg", FontOf(GetStockObject(DEFAULT_GUI_FONT)).lfFaceName);
}

TEST(GdiObjects, BadHandlesAreRefused)
{
    // Nothing creates another object between this deletion and the checks, so the old handle value
    // has not been given to a new object.
    const HGDIOBJ hDeleted = CreateSolidBrush(RGB(1, 1, 1));
    DeleteObject(hDeleted);
    for (HGDIOBJ h : {HGDIOBJ{nullptr}, kMadeUpHandle, hDeleted})
    {
        LOGFONTA lf{};
        // Cleared for each handle, so an error left by the round before cannot satisfy the check
        // below.
        SetLastError(0);
        EXPECT_EQ(0u, GetObjectType(h));
        EXPECT_EQ(0, GetObjectA(h, sizeof(lf), &lf));
        EXPECT_EQ(FALSE, DeleteObject(h));
        WX_STANDIN_DIFFERS("Wine leaves the last error alone for a handle that names no object")
        {
            EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
        }
    }
}

TEST(GdiObjects, ConcurrentThreadsMakeAndDeleteTheirOwnFonts)
{
    constexpr int kThreads = 4;
    constexpr int kFontsPerThread = 200;
    // Both vectors get their full size before a thread starts. Thread t then touches only made[t]
    // and failures[t], so no lock is needed, and the main thread reads them after the joins.
    std::vector<std::vector<HGDIOBJ>> made(kThreads);
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // t is captured by value because the loop changes it while the thread runs. The rest is
        // captured by reference, which holds as long as the threads are joined before these locals
        // go.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kFontsPerThread; ++i)
            {
                // Each font says whose it is in its height and width.
                const HFONT hFont = CreateFontA(-(t + 1), i, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
                LOGFONTA lf{};
                if (hFont == nullptr || GetObjectA(hFont, sizeof(lf), &lf) != static_cast<int>(sizeof(lf)) ||
                    lf.lfHeight != -(t + 1) || lf.lfWidth != i)
                    ++failures[static_cast<size_t>(t)];
                // The handle is stored even when creation failed, so that position i in the vector
                // is font i. The loop after the joins depends on that.
                made[static_cast<size_t>(t)].push_back(hFont);
                // Every other one goes at once; the rest stay until the end.
                if (i % 2 == 0 && DeleteObject(hFont) != TRUE)
                    ++failures[static_cast<size_t>(t)];
            }
        });
    }
    // Joining first also means that no font is made or deleted by another thread during the checks
    // that follow.
    for (std::thread& thread : threads)
        thread.join();
    std::set<HGDIOBJ> live;
    for (int t = 0; t < kThreads; ++t)
    {
        EXPECT_EQ(0, failures[static_cast<size_t>(t)]) << "thread " << t;
        // The odd fonts are the ones the threads kept: 100 from each thread, 400 in all. They were
        // alive at the same time, so a repeated handle means that two live fonts shared it.
        for (int i = 1; i < kFontsPerThread; i += 2)
        {
            const HGDIOBJ h = made[static_cast<size_t>(t)][static_cast<size_t>(i)];
            EXPECT_TRUE(live.insert(h).second) << "a handle given twice";
            // The height names the owner: the fonts of thread 2 have height -3. Another value
            // means that a different thread's font took the place of this one.
            EXPECT_EQ(-(t + 1), FontOf(h).lfHeight);
            EXPECT_EQ(TRUE, DeleteObject(h));
        }
    }
}

}  // namespace
