// Text helpers of the host: UTF-16 from the module's wide interfaces to UTF-8
// for the terminal and back.
#pragma once

#include <string>

#include <wexa/base.h>

std::string Utf8FromWide(const WXCHAR* psz);
std::basic_string<WXCHAR> WideFromUtf8(const std::string& s);
