// Graphics objects of the Win32 subset: fonts, brushes and pens with their
// logical descriptions, the stock objects, and device contexts.
//
// The stand-in has no display: a device context is the record of its state
// (the objects selected into it, its colours and background mode), and
// nothing is drawn. Only the ANSI forms exist; the unsuffixed names map to
// them, as they do on Windows in a build without UNICODE.
#pragma once

#include "windef.h"
#include "winerror.h"

// ---------------------------------------------------------------------------
// Colours

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
#define CLR_INVALID 0xFFFFFFFF

// ---------------------------------------------------------------------------
// Objects

// What GetObjectType reports.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_MEMDC 10

// The stock objects of GetStockObject.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// A stock object, or NULL for an index that names none. Stock objects are
// shared by the whole process; DeleteObject leaves them alone.
WINSTAND_API HGDIOBJ WINAPI GetStockObject(int i);
// One of the OBJ_ values; 0 for a handle that names no object.
WINSTAND_API DWORD WINAPI GetObjectType(HGDIOBJ h);
// Copies the object's description (LOGFONTA, LOGBRUSH, LOGPEN) into pv: at
// most c bytes, and returns the number copied; with pv NULL, returns the size
// of the whole description. 0 for a device context or a bad handle.
WINSTAND_API int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv);
// Frees a font, brush or pen. A stock object is left alone and the call
// succeeds. An object that is selected into a device context goes when the
// last such context lets it go (another object is selected in its place, or
// the context is released or deleted); the handle stays valid until then.
WINSTAND_API BOOL WINAPI DeleteObject(HGDIOBJ ho);

// ---------------------------------------------------------------------------
// Fonts

#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

typedef struct tagLOGFONTA
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;

// A font of that description. The face name keeps at most LF_FACESIZE - 1
// bytes: a name that fills the array without a NUL loses its last byte.
WINSTAND_API HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf);
// The same from the description's fields; a NULL face name is an empty one.
WINSTAND_API HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                                      DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                                      DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                                      LPCSTR pszFaceName);

// ---------------------------------------------------------------------------
// Brushes and pens

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

typedef struct tagLOGBRUSH
{
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

// A solid brush of that colour (kept as given, with its high byte).
WINSTAND_API HBRUSH WINAPI CreateSolidBrush(COLORREF color);

#define PS_SOLID 0
#define PS_NULL 5

typedef struct tagLOGPEN
{
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

// ---------------------------------------------------------------------------
// Device contexts

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// A memory device context: hdc NULL or a device context. It starts as every
// context does, with SYSTEM_FONT, WHITE_BRUSH and BLACK_PEN selected, black
// text on a white, opaque background.
WINSTAND_API HDC WINAPI CreateCompatibleDC(HDC hdc);
// Frees a memory device context; the objects selected into it are let go. A
// window's context (GetDC, BeginPaint) is refused: ReleaseDC or EndPaint
// gives it back.
WINSTAND_API BOOL WINAPI DeleteDC(HDC hdc);
// Selects a font, brush or pen into the context and returns the one of the
// same kind that it replaces; NULL for a bad context or object.
WINSTAND_API HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
// The selected object of that kind (OBJ_FONT, OBJ_BRUSH, OBJ_PEN).
WINSTAND_API HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type);
// Each setter returns the previous value; CLR_INVALID (colours) or 0 (mode)
// for a bad context or mode.
WINSTAND_API COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
WINSTAND_API COLORREF WINAPI GetTextColor(HDC hdc);
WINSTAND_API COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
WINSTAND_API COLORREF WINAPI GetBkColor(HDC hdc);
WINSTAND_API int WINAPI SetBkMode(HDC hdc, int mode);
WINSTAND_API int WINAPI GetBkMode(HDC hdc);

// ---------------------------------------------------------------------------
// Text metrics
//
// The stand-in draws no text, but it knows the measures that Wine gives two
// fonts: the system font (SYSTEM_FONT, in every new context) and "MS Shell
// Dlg" of height -11 (8 points, DEFAULT_GUI_FONT, the dialogs' font), each
// of normal slant and its own weight, also underlined or struck out. For any
// other font the functions fail with ERROR_NOT_SUPPORTED.

// Bits of tmPitchAndFamily.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

typedef struct tagTEXTMETRICA
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *PTEXTMETRICA, *LPTEXTMETRICA;

// The measures of the font selected into the context.
WINSTAND_API BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
// The width and height of the c bytes of lpString in that font, without
// kerning (as Wine measures; an empty text is 0 by 0). Bytes from 0x80 on
// are known in code page 1252 only: under another ANSI code page a text
// with them fails with ERROR_NOT_SUPPORTED.
WINSTAND_API BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);

// ---------------------------------------------------------------------------
// ANSI forms under their unsuffixed names.

#define LOGFONT LOGFONTA
#define PLOGFONT PLOGFONTA
#define LPLOGFONT LPLOGFONTA
#define CreateFontIndirect CreateFontIndirectA
#define CreateFont CreateFontA
#define GetObject GetObjectA
#define TEXTMETRIC TEXTMETRICA
#define GetTextMetrics GetTextMetricsA
#define GetTextExtentPoint32 GetTextExtentPoint32A
