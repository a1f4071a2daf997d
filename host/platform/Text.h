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
