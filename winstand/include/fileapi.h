// Files: creating, reading, writing, positioning and deleting.
//
// Paths are ANSI text in the process code page (GetACP), in Windows form:
//   Z:\dir\file          the Linux path /dir/file
//   C:\dir\file          through the symbolic link dosdevices/c: (letters compare ignoring case)
//   \\server\share\file  through dosdevices/unc/<server>/<share>: <server> is a folder and
//                        <share> a symbolic link to the shared folder (names compare ignoring case)
//   \dir\file            root of the current drive; the current drive is Z:
//   dir\file, Z:file     relative to the current directory; C:file is relative to the root of C:
// dosdevices/ lives in the stand-in's configuration folder ${XDG_CONFIG_HOME:-~/.config}/wexa/.
// Backslashes and slashes both separate, empty components and "." are dropped and ".."
// goes up without leaving the drive or share. As Windows does, a trailing dot is taken from
// every component and all trailing dots and blanks from the last one. A component with
// a character that Windows forbids in names (<>:"|?* and codes 1 to 31) fails with
// ERROR_INVALID_NAME, so text that did not survive the code page ('?') never names a file.
//
// Sharing follows Windows between all handles of all processes that use the stand-in:
// a file opened with share mode 0 cannot be opened again until it is closed
// (ERROR_SHARING_VIOLATION), and a share mode without FILE_SHARE_WRITE keeps others from
// opening it for writing. A handle opened with no read, write or delete access takes
// part in no sharing check, as on Windows.
#pragma once

#include "handleapi.h"
#include "minwinbase.h"
#include "windef.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_READ_DATA 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u
#define DELETE 0x00010000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

// Security attributes are accepted and have no effect (handles are never inherited);
// a template file, FILE_FLAG_OVERLAPPED (asynchronous handles), FILE_FLAG_DELETE_ON_CLOSE
// and FILE_FLAG_BACKUP_SEMANTICS are not provided (ERROR_NOT_SUPPORTED).
// FILE_ATTRIBUTE_READONLY makes a new file read-only; other attributes and the caching
// hints are accepted and have no effect.
// CREATE_ALWAYS and OPEN_ALWAYS on an existing file succeed with ERROR_ALREADY_EXISTS.
WINSTAND_API HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                       LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                                       DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);

// Writes all bytes or fails. A failure after part of the bytes reached the file (the disk
// filled up) reports FALSE with the part written in *lpNumberOfBytesWritten: ERROR_DISK_FULL
// when the disk is full, ERROR_FILE_TOO_LARGE beyond the largest file the system allows.
// With lpOverlapped (handles are synchronous) the write starts at its 64-bit Offset,
// completes before the call returns and leaves the file pointer after the bytes written;
// an offset of all ones writes at the end of the file, 0xFFFFFFFF:0xFFFFFFFE at the file
// pointer. Internal and InternalHigh receive the status (0) and the count; hEvent must be
// null (the stand-in has no events; another value fails with ERROR_INVALID_HANDLE).
WINSTAND_API BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                                   LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);

// Reads until the count is reached or the file ends; at the end of the file it reads 0
// bytes and succeeds. With lpOverlapped the read is positioned as a write is (an offset
// of all ones fails with ERROR_INVALID_PARAMETER); a read of some bytes at or past the
// end of the file then fails with ERROR_HANDLE_EOF and Internal 0xC0000011 (end of file),
// the file pointer moved to the offset all the same.
WINSTAND_API BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                                  LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped);

// Without lpDistanceToMoveHigh the distance is a signed 32-bit value and a new position
// beyond 4 GiB - 1 fails (ERROR_INVALID_PARAMETER); with it the two form a signed 64-bit
// distance and receive the high part of the new position. A negative position fails with
// ERROR_NEGATIVE_SEEK. On failure the position does not move and the result is
// INVALID_SET_FILE_POINTER; a successful move to a position whose low part is
// INVALID_SET_FILE_POINTER sets the last error to NO_ERROR.
WINSTAND_API DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                         DWORD dwMoveMethod);

// Low part of the size; the high part goes to *lpFileSizeHigh when it is given. A size
// whose low part is INVALID_FILE_SIZE sets the last error to NO_ERROR.
WINSTAND_API DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);

// Fails with ERROR_SHARING_VIOLATION while the file is open without FILE_SHARE_DELETE,
// and with ERROR_ACCESS_DENIED for a folder.
WINSTAND_API BOOL WINAPI DeleteFileA(LPCSTR lpFileName);
