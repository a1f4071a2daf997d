// Basic Win32 types in their Windows widths (LONG and DWORD are 32 bits).
#pragma once

#include <cstddef>
#include <cstdint>

#include "winstand_api.h"

#define WINAPI
#define CALLBACK
#define APIENTRY
#define STDMETHODCALLTYPE
#define CONST const

// An int, so any nonzero value counts as true; compare with FALSE rather than TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef BYTE BOOLEAN;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// A plain long has 64 bits on 64-bit Linux, which would change the layout of every record that
// holds a LONG.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
// wchar_t has 32 bits on Linux, so literals for this type are written u"..." and not L"...".
typedef char16_t WCHAR;
typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef const BYTE* LPCBYTE;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;
typedef BOOL* LPBOOL;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
typedef intptr_t SSIZE_T;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef WORD LANGID;
typedef DWORD LCID;
typedef DWORD COLORREF;
typedef UINT_PTR WPARAM;
// As wide as a pointer, so a message can carry a record's address; storing it in a LONG would cut
// it on 64-bit systems.
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef int32_t HRESULT;

typedef void* HANDLE;
typedef HANDLE* LPHANDLE;

// Handles of distinct kinds are distinct pointer types, as on Windows.
#define WINSTAND_DECLARE_HANDLE(name) \
    struct name##__                   \
    {                                 \
        int unused;                   \
    };                                \
    typedef struct name##__* name

WINSTAND_DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
WINSTAND_DECLARE_HANDLE(HKEY);
typedef HKEY* PHKEY;
WINSTAND_DECLARE_HANDLE(HWND);
WINSTAND_DECLARE_HANDLE(HRSRC);
typedef HANDLE HGLOBAL;
WINSTAND_DECLARE_HANDLE(HFONT);
WINSTAND_DECLARE_HANDLE(HBRUSH);
WINSTAND_DECLARE_HANDLE(HDC);
WINSTAND_DECLARE_HANDLE(HICON);
typedef HICON HCURSOR;
WINSTAND_DECLARE_HANDLE(HMENU);
WINSTAND_DECLARE_HANDLE(HBITMAP);
WINSTAND_DECLARE_HANDLE(HRGN);
// A plain void pointer: an HFONT or HBRUSH converts to it implicitly, but C++ needs a cast for the
// way back.
typedef HANDLE HGDIOBJ;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAX_PATH 260

typedef WORD ATOM;

// By Windows convention right and bottom lie just outside, so the width is right - left.
typedef struct tagRECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT
{
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE
{
    LONG cx;
    LONG cy;
} SIZE, *PSIZE, *LPSIZE;

#define MAKEWORD(a, b) ((WORD)(((BYTE)((DWORD_PTR)(a)&0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b)&0xff))) << 8))
// The low word comes first: MAKELONG(0x5678, 0x1234) is 0x12345678. A high word from 0x8000 on
// gives a negative LONG.
#define MAKELONG(a, b) ((LONG)(((WORD)((DWORD_PTR)(a)&0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b)&0xffff))) << 16))
// The result is unsigned: a packed coordinate of -1 comes out as 65535 until it is cast to SHORT.
#define LOWORD(l) ((WORD)((DWORD_PTR)(l)&0xffff))
#define HIWORD(l) ((WORD)((DWORD_PTR)(l) >> 16))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w)&0xff))
#define HIBYTE(w) ((BYTE)((DWORD_PTR)(w) >> 8))

#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
// Tells a number from a name by the bits above the low 16. MAKEINTRESOURCEA(101) is the address
// 0x65, which must not be dereferenced; a null pointer also counts as a number.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
