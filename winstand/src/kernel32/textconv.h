// Text between a Windows code page and UTF-8, the encoding of Linux file names and of
// the stand-in's own files, by way of UTF-16 as Windows converts.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace winstand
{

// Bytes that are no character of the code page become '?'. False for an unknown code page.
bool CodePageToUtf8(UINT uCodePage, std::string_view text, std::string& utf8);
// Characters that the code page cannot hold become '?'.
bool Utf8ToCodePage(UINT uCodePage, std::string_view utf8, std::string& text);
// UTF-16 to UTF-8 as WideCharToMultiByte converts it: an unpaired surrogate
// becomes U+FFFD.
bool Utf16ToUtf8(const std::u16string& wide, std::string& utf8);

}  // namespace winstand
