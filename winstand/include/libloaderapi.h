// Resources of a module: found by type and name, then loaded and locked.
#pragma once

#include "windef.h"

// lpName and lpType are numbers (MAKEINTRESOURCEA), "#<decimal number>", or
// names compared ignoring case. A null hModule means the program's own module.
WINSTAND_API HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
WINSTAND_API DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
WINSTAND_API HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
// Resources are part of the module's image: locking gives their bytes, which
// stay valid while the module is loaded; there is nothing to free.
WINSTAND_API LPVOID WINAPI LockResource(HGLOBAL hResData);
