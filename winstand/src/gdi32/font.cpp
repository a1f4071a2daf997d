// Fonts: a font is its logical description; the stand-in draws no text.
#include <algorithm>
#include <cstring>

#include "gdiobj.h"

using namespace winstand::gdi;

// Turns font requests into stored LOGFONTA records: CreateFontA packs its arguments into that
// structure and passes it to CreateFontIndirectA, which makes the object.
HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf)
{
    if (lplf == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONTA lf = *lplf;
    // The caller's array may be filled to its last byte. Ending the name in the local copy lets
    // later readers, such as the strcasecmp in the text metrics, treat it as a string.
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(MakeObject(lf));
}

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                         DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                         DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName)
{
    LOGFONTA lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = static_cast<BYTE>(bItalic);
    lf.lfUnderline = static_cast<BYTE>(bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    // At most 31 characters are copied, so the zeroed structure supplies the terminator; a null
    // name leaves the face name empty.
    if (pszFaceName != nullptr)
        std::memcpy(lf.lfFaceName, pszFaceName, std::min<size_t>(std::strlen(pszFaceName), LF_FACESIZE - 1));
    return CreateFontIndirectA(&lf);
}
