// Code pages: the process ANSI code page follows the locale (LC_ALL, LC_CTYPE,
// LANG) as Windows follows the system locale; 1252 when nothing says otherwise.
#pragma once

#include "windef.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080

WINSTAND_API UINT WINAPI GetACP(void);
WINSTAND_API UINT WINAPI GetOEMCP(void);
WINSTAND_API BOOL WINAPI IsValidCodePage(UINT CodePage);

// As on Windows: cbMultiByte -1 converts up to and including the NUL;
// cchWideChar 0 returns the size needed. Bytes that are no character of the
// code page become '?' (MB_ERR_INVALID_CHARS makes them an error instead).
WINSTAND_API int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                            LPWSTR lpWideCharStr, int cchWideChar);

// Characters the code page cannot hold become the default character ('?' or
// *lpDefaultChar); there is no best-fit mapping.
WINSTAND_API int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                            LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                            LPBOOL lpUsedDefaultChar);
