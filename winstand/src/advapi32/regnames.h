// Comparison of registry key and value names, which Windows makes ignoring case.
#pragma once

#include <string_view>

namespace winstand::reg
{

// Names in UTF-8, equal when their characters are equal in upper case (Unicode simple
// case mapping, locale-independent). Bytes that are not UTF-8 compare as they are.
bool NamesEqual(std::string_view a, std::string_view b);

}  // namespace winstand::reg
