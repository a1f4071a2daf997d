// Case-blind comparison of UTF-8 names.
#include "regnames.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace winstand::reg
{

namespace
{

// Decodes one UTF-8 character at text[i]; a byte that starts no valid character is
// returned as 0x110000 plus its value, which no character equals.
char32_t NextCharacter(std::string_view text, size_t& i)
{
    const unsigned char u0 = static_cast<unsigned char>(text[i]);
    if (u0 < 0x80)
    {
        ++i;
        return u0;
    }
    const size_t cbSequence = u0 >= 0xF0 && u0 <= 0xF4 ? 4 : u0 >= 0xE0 ? 3 : u0 >= 0xC2 && u0 < 0xE0 ? 2 : 0;
    if (cbSequence != 0 && i + cbSequence <= text.size())
    {
        char32_t c = u0 & (0x7F >> cbSequence);
        bool bValid = true;
        for (size_t k = 1; k < cbSequence; ++k)
        {
            const unsigned char u = static_cast<unsigned char>(text[i + k]);
            bValid = bValid && (u & 0xC0) == 0x80;
            c = (c << 6) | (u & 0x3F);
        }
        const char32_t cMinimum = cbSequence == 2 ? 0x80 : cbSequence == 3 ? 0x800 : 0x10000;
        if (bValid && c >= cMinimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF))
        {
            i += cbSequence;
            return c;
        }
    }
    ++i;
    return 0x110000 + u0;
}

char32_t UpperCase(char32_t c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    if (c > 0x10FFFF)
        return c;
    // The case mapping of Unicode, whatever locale the process runs in.
    static const locale_t s_locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (s_locale == static_cast<locale_t>(nullptr))
        return c;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), s_locale));
}

}  // namespace

bool NamesEqual(std::string_view a, std::string_view b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        const unsigned char ua = static_cast<unsigned char>(a[i]);
        const unsigned char ub = static_cast<unsigned char>(b[j]);
        if (ua < 0x80 && ub < 0x80)
        {
            if (UpperCase(ua) != UpperCase(ub))
                return false;
            ++i;
            ++j;
            continue;
        }
        if (UpperCase(NextCharacter(a, i)) != UpperCase(NextCharacter(b, j)))
            return false;
    }
    return i == a.size() && j == b.size();
}

}  // namespace winstand::reg
