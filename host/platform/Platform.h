// What the reference host needs of the operating system, in one place; the
// rest of the host is the same on every platform. Platform.cpp has what both
// platforms share, Platform_posix.cpp and Platform_win32.cpp the rest.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <wexa/base.h>

// The program's arguments as UTF-8 texts (on Windows from the wide command
// line, so that names outside the ANSI code page survive).
std::vector<std::string> ArgumentsUtf8(int argc, char** argv);

std::filesystem::path PathFromUtf8(const std::string& s);
std::string Utf8FromPath(const std::filesystem::path& path);
// The path of a file that may not exist (yet): absolute, with the symbolic
// links of the part that exists resolved.
std::filesystem::path ResolvedPath(const std::filesystem::path& path);

// The folder of the running program, with its separator at the end; empty
// when the system does not tell it.
std::string ProgramFolder();
// Where a file that is installed with the module (the module itself, the
// decoders' part) is for this program: in the module's folder as installed,
// relative to the program's own, where it is there; else beside the program,
// as in a build tree.
std::string InstalledFilePath(const std::string& sName);

// The error code that the system left for this thread: errno, GetLastError
// on Windows. The host clears it before a call of the module and reads it
// after a failed one, to tell the user why the module's file call failed.
int LastSystemError();
void ClearSystemError();
// A system error as a user reads it: "the disk is full", "the file system is
// read-only", "no permission", ... (the system's own text for the rest).
std::string DescribeSystemError(int iError);

// What identifies a file: for an existing file its device and file number,
// so that two names of one file (links, "a/../b", another spelling of the
// same folder) give the same text; else its absolute path with every
// symbolic link resolved, compared without case on Windows.
std::string FileIdentity(const std::filesystem::path& path);
// True for an existing path that names no file or folder but a device or a
// pipe (/dev/null, a named pipe; NUL or CON on Windows).
bool IsDeviceOrPipe(const std::filesystem::path& path);
// The identity of the file behind standard output; empty for none (a pipe
// has one too: the identity is the pipe's).
std::string StandardOutputIdentity();

// True when the stream is an interactive terminal; on Windows this also makes
// the console understand the cursor controls of the progress display.
bool IsTerminal(std::FILE* pStream);
// The terminal's width in columns, 80 when it cannot be told.
int TerminalColumns(std::FILE* pStream);

// The location text that a target takes for a local file. On Windows the full
// path; elsewhere the path on the Win32 stand-in's drive Z:, which is the root
// of the file system (/music/a.mp3 becomes Z:\music\a.mp3). False with a
// reason when the path has no such form.
bool TargetLocationOf(const std::filesystem::path& absolute, std::basic_string<WXCHAR>& sLocation, std::string& sWhy);
