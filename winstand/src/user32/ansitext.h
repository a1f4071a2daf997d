// Byte strings with the rules of the window manager's ANSI functions.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace winstand::user
{

// Copies at most cchMax - 1 bytes and a NUL; returns the bytes copied.
int CopyTruncated(const std::string& s, LPSTR pszDest, int cchMax);
// Compares ignoring the case of ASCII letters: <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(const char* a, const char* b);

}  // namespace winstand::user
