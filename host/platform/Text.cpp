/*
 * Converts between UTF-16 and UTF-8 and prepares text for printing. The two converters are
 * lenient: what they cannot decode becomes U+FFFD and the rest goes on. Utf8SequenceAt is the
 * strict decoder, shared by IsValidUtf8, which stops at the first bad sequence, and ShownText,
 * which escapes the bad byte and continues. Utf8FromUnknown uses the strict check to choose
 * between keeping a text and reading it as Latin-1.
 */
#include "platform/Text.h"

std::string Utf8FromWide(const WXCHAR* psz)
{
    std::string out;
    if (psz == nullptr)
        return out;
    for (size_t i = 0; psz[i] != 0; ++i)
    {
        uint32_t cp = static_cast<uint16_t>(psz[i]);
        // Looking one unit ahead stays inside the text, since at the end it meets the terminating
        // 0, which is no low surrogate. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && psz[i + 1] >= 0xDC00 && psz[i + 1] <= 0xDFFF)
        {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint16_t>(psz[i + 1]) - 0xDC00);
            ++i;
        }
        else if (cp >= 0xD800 && cp <= 0xDFFF)
        {
            // A surrogate without its partner has no UTF-8 form.
            cp = 0xFFFD;
        }
        if (cp < 0x80)
        {
            out += static_cast<char>(cp);
        }
        else if (cp < 0x800)
        {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::basic_string<WXCHAR> WideFromUtf8(const std::string& s)
{
    std::basic_string<WXCHAR> out;
    for (size_t i = 0; i < s.size();)
    {
        const auto b = static_cast<unsigned char>(s[i]);
        // These defaults stay for bytes that can begin no sequence, 80 to BF and F8 to FF: one
        // replacement character, one byte consumed.
        uint32_t cp = 0xFFFD;
        size_t n = 1;
        if (b < 0x80)
            cp = b;
        else if ((b & 0xE0) == 0xC0)
            cp = b & 0x1F, n = 2;
        else if ((b & 0xF0) == 0xE0)
            cp = b & 0x0F, n = 3;
        else if ((b & 0xF8) == 0xF0)
            cp = b & 0x07, n = 4;
        if (n > 1)
        {
            // A sequence cut off by the end of the text gives up only its lead byte; the bytes
            // left are decoded on their own.
            if (i + n > s.size())
            {
                cp = 0xFFFD;
                n = 1;
            }
            else
            {
                for (size_t k = 1; k < n; ++k)
                {
                    const auto c = static_cast<unsigned char>(s[i + k]);
                    if ((c & 0xC0) != 0x80)
                    {
                        cp = 0xFFFD;
                        // Only the bytes that fitted are skipped, so the one that broke the
                        // sequence is decoded afresh: E2 41 gives U+FFFD and "A".
                        n = k;
                        break;
                    }
                    cp = (cp << 6) | (c & 0x3F);
                }
            }
        }
        i += n;
        if (cp >= 0x10000 && cp <= 0x10FFFF)
        {
            // Splits the value into two halves of 10 bits: U+1F600 leaves 0xF600, whose halves
            // 0x3D and 0x200 make D83D DE00.
            cp -= 0x10000;
            out += static_cast<WXCHAR>(0xD800 + (cp >> 10));
            out += static_cast<WXCHAR>(0xDC00 + (cp & 0x3FF));
        }
        else
        {
            // Surrogates spelled out in UTF-8 and four-byte values past U+10FFFF are replaced
            // here.
            out += static_cast<WXCHAR>(cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? 0xFFFD : cp);
        }
    }
    return out;
}

namespace
{

// The length of the well-formed UTF-8 sequence at s[i] and its code point;
// 0 when the bytes there are no such sequence.
size_t Utf8SequenceAt(const std::string& s, size_t i, uint32_t& cp)
{
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    // C0 and C1 could begin only overlong two-byte forms and F5 upwards only values past U+10FFFF,
    // so the range check at the end needs no case for two bytes.
    if (b < 0x80)
        n = 1, cp = b;
    else if (b >= 0xC2 && b <= 0xDF)
        n = 2, cp = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, cp = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, cp = b & 0x07;
    else
        return 0;
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
    {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

// An empty text is valid. The step n is set by the condition before the loop adds it.
bool IsValidUtf8(const std::string& s)
{
    uint32_t cp = 0;
    for (size_t i = 0, n = 0; i < s.size(); i += n)
        if ((n = Utf8SequenceAt(s, i, cp)) == 0)
            return false;
    return true;
}

std::string ShownText(const std::string& s)
{
    static constexpr char k_szHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
    {
        uint32_t cp = 0;
        const size_t n = Utf8SequenceAt(s, i, cp);
        if (n == 0)
        {
            // Only one byte is consumed, so decoding resumes right behind it and a following good
            // character survives: E2 41 is shown as \xe2A.
            const auto b = static_cast<unsigned char>(s[i++]);
            out += "\\x";
            out += k_szHex[b >> 4];
            out += k_szHex[b & 0xF];
            continue;
        }
        i += n;
        // The named escapes come before the general test for controls, which would otherwise take
        // them as \x1b or \x0a.
        if (cp == 0x1B)
            out += "\\e";
        else if (cp == '\n')
            out += "\\n";
        else if (cp == '\r')
            out += "\\r";
        else if (cp == '\t')
            out += "\\t";
        else if (cp < 0x20 || cp == 0x7F)
            out += std::string("\\x") + k_szHex[cp >> 4] + k_szHex[cp & 0xF];
        else if (cp >= 0x80 && cp <= 0x9F)
            out += std::string("\\u00") + k_szHex[cp >> 4] + k_szHex[cp & 0xF];
        else
            out.append(s, i - n, n);
    }
    return out;
}

std::string Utf8FromUnknown(const std::string& s)
{
    // The choice covers the whole text: a single malformed byte makes all of it Latin-1,
    // well-formed sequences included.
    if (IsValidUtf8(s))
        return s;
    std::string out;
    for (const char ch : s)
    {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
        {
            out += ch;
        }
        else
        {
            // A Latin-1 byte equals its code point, so two bytes always suffice: E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}
