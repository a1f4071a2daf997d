#include "ClassifyURL.h"

#include <cwctype>

namespace
{

unsigned FoldAscii(unsigned u)
{
    return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
}

// True when the text begins with the prefix, ignoring the case of ASCII
// letters, and goes on after it.
bool HasPrefixAndMore(const WXCHAR* pszText, const char* pszPrefix)
{
    for (; *pszPrefix != 0; ++pszText, ++pszPrefix)
    {
        if (FoldAscii(static_cast<unsigned>(*pszText)) != FoldAscii(static_cast<unsigned char>(*pszPrefix)))
            return false;  // the text's end differs from every prefix character too
    }
    return *pszText != 0;
}

struct SPrefixKind
{
    const char* pszPrefix;
    EURLKind eKind;
};

// Tried in this order; the first that matches decides.
constexpr SPrefixKind k_aPrefixes[] = {
    {"http://", eURLHttp}, {"ftp://", eURLFtp}, {"\\\\", eURLFile},  // network share path
};

}  // namespace

EURLKind ClassifyURL(const WXCHAR* pszURL)
{
    if (pszURL == nullptr || *pszURL == 0)
        return eURLNone;

    for (const SPrefixKind& prefix : k_aPrefixes)
    {
        if (HasPrefixAndMore(pszURL, prefix.pszPrefix))
            return prefix.eKind;
    }

    // Three characters or fewer: not even a drive, a colon, a backslash and a name.
    for (int i = 0; i <= 3; ++i)
    {
        if (pszURL[i] == 0)
            return eURLNone;
    }

    if (pszURL[1] == ':' && pszURL[2] == '\\' && std::iswalpha(static_cast<std::wint_t>(pszURL[0])) != 0)
        return eURLFile;
    return eURLNone;
}
