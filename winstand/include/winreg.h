// Registry: the current user's branch, kept in one text file in regedit export syntax.
//
// The file is $WEXA_HKCU when that is set, else hkcu.reg in the stand-in's configuration
// folder ${XDG_CONFIG_HOME:-~/.config}/wexa/ (made when the first key is written):
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Vendor\Product]
//   "iCBR"=dword:000000c0
//   "Name"="text with \\ and \" escaped"
//   "Blob"=hex:00,01,ff
//   "Other"=hex(b):00,00,00,00,00,00,00,00
//   @="the key's default value"
//
// The text is UTF-8: names and the data of REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ are
// converted from and to the process code page, as Windows converts them from and to
// UTF-16. A string that a quoted form cannot hold exactly (line breaks, a missing or inner
// zero) is written as hex(1):. Key and value names compare ignoring case and keep the
// spelling they were first written with.
//
// A $WEXA_HKCU (or hkcu.reg) that is a symbolic link stays one: the file at the end of its
// links is the registry file, and its lock and temporary files live beside that file.
// Anything there but a regular file (a folder, a FIFO, a device) is refused with
// ERROR_CANTREAD, before it is opened for reading or replaced.
//
// Every change takes a lock (flock on the file's name plus ".lock"), looks at the file
// afresh, applies the one change and replaces the file atomically (a new file
// "hkcu.reg.XXXXXX.tmp" in the same folder, fsync, rename, fsync of the folder) before it
// returns, so concurrent writers in any process lose nothing, other processes see the
// change at once, and a crash leaves the old or the new file. A lock that another process
// keeps for 5 seconds fails the change with ERROR_SHARING_VIOLATION (later changes then
// wait a moment only, until the lock is had again); reading needs no lock. Temporary files
// whose writer is gone (it was killed) are removed by the next change that writes the
// file. Lines that the stand-in does not understand (comments, other roots, malformed
// values) are kept as they are.
//
// The parsed file is kept while the file's state (device, inode, size, modification and
// status change times) stays the same, so reading costs one look at that state and no
// parsing, and changes by other processes are seen at once. An open key whose key was
// removed from the file meanwhile answers ERROR_KEY_DELETED.
//
// winstand/registry.h has the counts and settings that tests use.
//
// Only HKEY_CURRENT_USER is provided; the other roots answer ERROR_ACCESS_DENIED. The
// functions return a Windows error code and leave GetLastError alone.
#pragma once

#include "minwinbase.h"
#include "windef.h"

typedef LONG LSTATUS;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000004))
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)((LONG)0x80000005))
#define HKEY_DYN_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000006))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_RESOURCE_LIST 8
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x00020019u
#define KEY_WRITE 0x00020006u
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0x000F003Fu
#define MAXIMUM_ALLOWED 0x02000000u

#define REG_OPTION_NON_VOLATILE 0x00000000u
#define REG_OPTION_VOLATILE 0x00000001u

#define REG_CREATED_NEW_KEY 0x00000001u
#define REG_OPENED_EXISTING_KEY 0x00000002u

// Subkey paths are split at backslashes; empty parts are ignored ("Software\A\B\" names
// Software\A\B). A null or empty lpSubKey gives back hKey itself.
WINSTAND_API LSTATUS WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
// A null or empty lpSubKey opens a new handle to hKey's key. A missing key is
// ERROR_FILE_NOT_FOUND. samDesired decides what the handle may do (KEY_QUERY_VALUE,
// KEY_SET_VALUE, KEY_CREATE_SUB_KEY; MAXIMUM_ALLOWED gives all).
WINSTAND_API LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                          PHKEY phkResult);
// Opens the key, creating it and every missing key above it. A null or empty lpSubKey
// gives back hKey itself.
WINSTAND_API LSTATUS WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
// lpSubKey must not be null nor begin with a backslash (ERROR_BAD_PATHNAME). lpClass
// and lpSecurityAttributes have no effect; REG_OPTION_VOLATILE is not provided.
WINSTAND_API LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                                            REGSAM samDesired, const LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                                            PHKEY phkResult, LPDWORD lpdwDisposition);
// A null or empty lpValueName is the key's default value. With lpData null, *lpcbData
// receives the size. A buffer too small gives ERROR_MORE_DATA with the size needed in
// *lpcbData and copies nothing; a missing value is ERROR_FILE_NOT_FOUND.
WINSTAND_API LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                             LPBYTE lpData, LPDWORD lpcbData);
// Any type is stored; REG_DWORD of 4 bytes is written as dword:, REG_SZ as a quoted
// string, REG_BINARY as hex:, every other form as hex(type):.
WINSTAND_API LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                                           const BYTE* lpData, DWORD cbData);
WINSTAND_API LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
// Closing a root key succeeds and leaves it usable.
WINSTAND_API LSTATUS WINAPI RegCloseKey(HKEY hKey);
