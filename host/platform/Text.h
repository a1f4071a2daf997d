// Text helpers of the host: UTF-16 from the module's wide interfaces to UTF-8
// for the terminal and back.
#pragma once

#include <string>

#include <wexa/base.h>

std::string Utf8FromWide(const WXCHAR* psz);
std::basic_string<WXCHAR> WideFromUtf8(const std::string& s);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const std::string& s);
// Texts of unknown encoding (as some file formats store them): UTF-8 stays,
// anything else is read as Latin-1.
std::string Utf8FromUnknown(const std::string& s);

// Text from outside (file names, tag texts, libraries' messages) as the host
// prints it: no byte of it can act on the terminal. ESC is shown as \e, line
// feed, carriage return and tab as \n, \r and \t, the other C0 controls and
// DEL as \x07-style escapes, the C1 controls (U+0080 to U+009F) as
// \u0080-style escapes and bytes that are not UTF-8 as \xNN. Printable
// UTF-8 stays as it is, backslashes too (Windows' paths have them).
std::string ShownText(const std::string& s);
