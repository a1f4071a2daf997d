// Text metrics of the two fonts whose measures the stand-in knows, as Wine
// gives them: the system font and "MS Shell Dlg" 8 (height -11). Widths are
// advance widths of single characters; Wine's extents add them up, without
// kerning, which the measured sample texts confirmed.
#include <strings.h>

#include <array>

#include "gdiobj.h"

using namespace winstand::gdi;

namespace
{
// The first character of the width tables; every byte below it has the
// width of the default glyph.
constexpr int kFirstTabled = 0x20;

struct MeasuredFont
{
    const char* pszFace;
    LONG lHeight;
    LONG lWeight;
    LONG lStockWidth;  // the width of the stock font's description (0 for none)
    TEXTMETRICA tm;
    BYTE bControlWidth;
    std::array<BYTE, 256 - kFirstTabled> abWidths;  // in code page 1252
};

constexpr BYTE kVariableTrueType = TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS;

// Measured under Wine 8 at 96 dots per inch, ANSI code page 1252.
const MeasuredFont kMeasuredFonts[] = {
    {"System",
     16,
     FW_BOLD,
     7,
     {16, 13, 3, 2, 0, 7, 13, FW_BOLD, 0, 96, 96, 31, 255, 32, 33, 0, 0, 0, kVariableTrueType, ANSI_CHARSET},
     4,
     {
         4,  4, 6, 7, 7, 10, 8,  3,  4, 4,  4, 7, 4,  4,  4,  4,  // 0x20
         7,  7, 7, 7, 7, 7,  7,  7,  7, 7,  4, 4, 7,  7,  7,  7,  // 0x30
         11, 8, 8, 8, 8, 7,  7,  9,  8, 4,  7, 8, 7,  10, 8,  9,  // 0x40
         7,  9, 8, 7, 7, 8,  7,  11, 7, 7,  7, 4, 4,  4,  7,  7,  // 0x50
         4,  7, 7, 7, 7, 7,  4,  7,  7, 4,  4, 7, 4,  10, 7,  7,  // 0x60
         7,  7, 4, 7, 4, 7,  7,  9,  7, 7,  6, 4, 4,  4,  7,  4,  // 0x70
         7,  4, 4, 7, 6, 11, 7,  7,  4, 11, 7, 4, 11, 4,  7,  4,  // 0x80
         4,  4, 4, 6, 6, 4,  7,  11, 4, 11, 7, 4, 11, 4,  6,  7,  // 0x90
         4,  4, 7, 7, 7, 7,  4,  7,  4, 8,  4, 7, 7,  4,  8,  7,  // 0xA0
         5,  7, 4, 4, 4, 7,  7,  4,  4, 4,  4, 7, 10, 10, 10, 7,  // 0xB0
         8,  8, 8, 8, 8, 8,  11, 8,  7, 7,  7, 7, 4,  4,  4,  4,  // 0xC0
         8,  8, 9, 9, 9, 9,  9,  7,  9, 8,  8, 8, 8,  7,  7,  7,  // 0xD0
         7,  7, 7, 7, 7, 7,  10, 7,  7, 7,  7, 7, 4,  4,  4,  4,  // 0xE0
         7,  7, 7, 7, 7, 7,  7,  7,  7, 7,  7, 7, 7,  7,  7,  7,  // 0xF0
     }},
    {"MS Shell Dlg",
     -11,
     FW_NORMAL,
     0,
     {12, 10, 2, 1, 0, 6, 14, FW_NORMAL, 0, 96, 96, 31, 255, 32, 33, 0, 0, 0, kVariableTrueType, ANSI_CHARSET},
     4,
     {
         3,  3, 4, 6, 6, 10, 7,  2,  4, 4,  4, 6, 3,  4, 3, 3,  // 0x20
         6,  6, 6, 6, 6, 6,  6,  6,  6, 6,  3, 3, 6,  6, 6, 6,  // 0x30
         11, 7, 7, 8, 8, 7,  7,  9,  8, 3,  6, 7, 6,  9, 8, 9,  // 0x40
         7,  9, 8, 7, 7, 8,  7,  10, 7, 7,  7, 3, 3,  3, 5, 6,  // 0x50
         4,  6, 6, 6, 6, 6,  3,  6,  6, 2,  2, 6, 2,  9, 6, 6,  // 0x60
         6,  6, 4, 6, 3, 6,  6,  8,  6, 6,  6, 4, 3,  4, 6, 4,  // 0x70
         6,  4, 2, 6, 4, 11, 6,  6,  4, 11, 7, 4, 11, 4, 7, 4,  // 0x80
         4,  2, 2, 4, 4, 4,  6,  11, 4, 11, 6, 4, 10, 4, 6, 7,  // 0x90
         3,  4, 6, 6, 6, 6,  3,  6,  4, 8,  4, 6, 6,  4, 8, 6,  // 0xA0
         4,  6, 4, 4, 4, 6,  6,  3,  4, 4,  4, 6, 9,  9, 9, 7,  // 0xB0
         7,  7, 7, 7, 7, 7,  11, 8,  7, 7,  7, 7, 3,  3, 3, 3,  // 0xC0
         8,  8, 9, 9, 9, 9,  9,  6,  9, 8,  8, 8, 8,  7, 7, 7,  // 0xD0
         6,  6, 6, 6, 6, 6,  10, 6,  6, 6,  6, 6, 3,  3, 3, 3,  // 0xE0
         6,  6, 6, 6, 6, 6,  6,  6,  7, 6,  6, 6, 6,  6, 6, 6,  // 0xF0
     }},
};

// The measured font that the description names, or null.
const MeasuredFont* MeasuredFontOf(const LOGFONTA& lf)
{
    if (lf.lfItalic != 0 || lf.lfEscapement != 0 || lf.lfOrientation != 0 ||
        (lf.lfCharSet != ANSI_CHARSET && lf.lfCharSet != DEFAULT_CHARSET))
        return nullptr;
    const LONG lWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    for (const MeasuredFont& font : kMeasuredFonts)
    {
        if (strcasecmp(lf.lfFaceName, font.pszFace) == 0 && lf.lfHeight == font.lHeight && lWeight == font.lWeight &&
            (lf.lfWidth == 0 || lf.lfWidth == font.lStockWidth))
            return &font;
    }
    return nullptr;
}

// The font selected into the context and its description; false (with the
// last error) for a bad context or a font whose measures are unknown.
bool SelectedFont(HDC hdc, const MeasuredFont*& pFont, LOGFONTA& lf)
{
    ObjectTable& table = ObjectTable::Get();
    auto lock = table.Lock();
    GdiObject* pObj = table.Find(hdc);
    const DcState* pDc = pObj != nullptr ? std::get_if<DcState>(&pObj->desc) : nullptr;
    GdiObject* pFontObj = pDc != nullptr ? table.Find(pDc->hFont) : nullptr;
    const LOGFONTA* pLf = pFontObj != nullptr ? std::get_if<LOGFONTA>(&pFontObj->desc) : nullptr;
    if (pLf == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    lf = *pLf;
    pFont = MeasuredFontOf(lf);
    if (pFont == nullptr)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    return true;
}
}  // namespace

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm)
{
    if (lptm == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const MeasuredFont* pFont = nullptr;
    LOGFONTA lf{};
    if (!SelectedFont(hdc, pFont, lf))
        return FALSE;
    *lptm = pFont->tm;
    lptm->tmUnderlined = lf.lfUnderline != 0 ? 255 : 0;
    lptm->tmStruckOut = lf.lfStrikeOut != 0 ? 255 : 0;
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    if (psizl == nullptr || c < 0 || (lpString == nullptr && c > 0))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const MeasuredFont* pFont = nullptr;
    LOGFONTA lf{};
    if (!SelectedFont(hdc, pFont, lf))
        return FALSE;
    if (c == 0)
    {
        *psizl = SIZE{0, 0};
        return TRUE;
    }
    const bool bCodePage1252 = GetACP() == 1252;
    LONG cx = 0;
    for (int i = 0; i < c; ++i)
    {
        const auto b = static_cast<unsigned char>(lpString[i]);
        if (b >= 0x80 && !bCodePage1252)
        {
            SetLastError(ERROR_NOT_SUPPORTED);
            return FALSE;
        }
        cx += b < kFirstTabled ? pFont->bControlWidth : pFont->abWidths[b - kFirstTabled];
    }
    *psizl = SIZE{cx, pFont->tm.tmHeight};
    return TRUE;
}
