// Resources of a module: found by type, name and language, then loaded and
// locked.
#pragma once

#include "windef.h"

// Language identifiers: a primary language and a sublanguage.
#define MAKELANGID(p, s) ((WORD)((((WORD)(s)) << 10) | (WORD)(p)))
#define PRIMARYLANGID(lgid) ((WORD)(lgid)&0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_FRENCH 0x0c
#define LANG_GERMAN 0x07
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_ENGLISH_UK 0x02

// lpName and lpType are numbers (MAKEINTRESOURCEA), "#<decimal number>", or
// names, which match ignoring case. A null hModule means the program's own
// module. FindResourceA takes a neutral resource, else one in the thread's
// user-interface language (from LC_ALL, LC_MESSAGES or LANG) or its primary
// language, else one in US English, else the resource's first (lowest)
// language.
WINSTAND_API HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
// As FindResourceA for a neutral wLanguage; for any other, the resource in
// that language, its primary language or neutral, or none
// (ERROR_RESOURCE_LANG_NOT_FOUND). Note the order: type before name.
WINSTAND_API HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage);
WINSTAND_API DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
WINSTAND_API HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
// Resources are part of the module's image: locking gives their bytes, which
// stay valid while the module is loaded; there is nothing to free.
WINSTAND_API LPVOID WINAPI LockResource(HGLOBAL hResData);
