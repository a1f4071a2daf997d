// Code page to UTF-8 and back through MultiByteToWideChar and WideCharToMultiByte.
#include "textconv.h"

#include <climits>
#include <string>

namespace winstand
{

namespace
{

// Converts text in two steps: ToUtf16 decodes the source encoding to UTF-16 and FromUtf16 encodes
// that for the target. The functions that take bytes chain the two with &&, so when the first step
// fails the second does not run and the caller's output string keeps its old content. Both helpers
// call the API twice, once without a buffer for the length and once to fill a string of that size.
bool ToUtf16(UINT uCodePage, std::string_view text, std::u16string& wide)
{
    wide.clear();
    // MultiByteToWideChar fails on a length of 0, so empty text has to succeed here.
    if (text.empty())
        return true;
    // The API counts in int, where -1 would mean null-terminated text, so a size that does not fit
    // is refused before the cast.
    if (text.size() > INT_MAX)
        return false;
    const int cbText = static_cast<int>(text.size());
    const int cchNeeded = MultiByteToWideChar(uCodePage, 0, text.data(), cbText, nullptr, 0);
    if (cchNeeded <= 0)
        return false;
    wide.resize(static_cast<size_t>(cchNeeded));
    return MultiByteToWideChar(uCodePage, 0, text.data(), cbText, wide.data(), cchNeeded) == cchNeeded;
}

bool FromUtf16(UINT uCodePage, const std::u16string& wide, std::string& text)
{
    text.clear();
    if (wide.empty())
        return true;
    if (wide.size() > INT_MAX)
        return false;
    const int cchWide = static_cast<int>(wide.size());
    const int cbNeeded = WideCharToMultiByte(uCodePage, 0, wide.data(), cchWide, nullptr, 0, nullptr, nullptr);
    if (cbNeeded <= 0)
        return false;
    text.resize(static_cast<size_t>(cbNeeded));
    return WideCharToMultiByte(uCodePage, 0, wide.data(), cchWide, text.data(), cbNeeded, nullptr, nullptr) == cbNeeded;
}

}  // namespace

bool CodePageToUtf8(UINT uCodePage, std::string_view text, std::string& utf8)
{
    std::u16string wide;
    return ToUtf16(uCodePage, text, wide) && FromUtf16(CP_UTF8, wide, utf8);
}

bool Utf16ToUtf8(const std::u16string& wide, std::string& utf8)
{
    return FromUtf16(CP_UTF8, wide, utf8);
}

bool Utf8ToCodePage(UINT uCodePage, std::string_view utf8, std::string& text)
{
    std::u16string wide;
    return ToUtf16(CP_UTF8, utf8, wide) && FromUtf16(uCodePage, wide, text);
}

}  // namespace winstand
