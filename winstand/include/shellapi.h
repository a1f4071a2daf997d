// Shell functions of the Win32 subset: opening a document or an address with
// the program the desktop chooses for it.
#pragma once

#include "windef.h"
#include "winerror.h"

// Results of ShellExecuteA that are no success (values up to 32).
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

// Opens lpFile (a document or an address) with the desktop's program for it:
// on the stand-in, `xdg-open` with lpFile as its one argument, found on PATH
// and started without a shell, in lpDirectory (a Windows path) when that is
// given. Only the verb "open" (or NULL) is known; lpParameters must be NULL or
// empty, as xdg-open takes none. hwnd and nShowCmd are not used.
// Returns a value greater than 32 once the program has started (it is not
// waited for); else ERROR_FILE_NOT_FOUND when there is no lpFile or no
// xdg-open, SE_ERR_PNF for a directory that names nothing, SE_ERR_NOASSOC for
// another verb or for parameters, SE_ERR_ACCESSDENIED or SE_ERR_OOM; the last
// error says the same.
WINSTAND_API HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                            LPCSTR lpDirectory, INT nShowCmd);

#define ShellExecute ShellExecuteA
