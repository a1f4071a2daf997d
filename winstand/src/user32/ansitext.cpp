// Byte strings with the rules of the window manager's ANSI functions.
#include "ansitext.h"

#include <algorithm>

namespace winstand::user
{

int CopyTruncated(const std::string& s, LPSTR pszDest, int cchMax)
{
    if (pszDest == nullptr || cchMax <= 0)
        return 0;
    // One byte is kept back for the NUL: "hello" with cchMax 4 gives min(5, 3) = 3, so "hel" is
    // stored. cchMax is at least 1 here, so the subtraction cannot wrap.
    const size_t n = std::min(s.size(), static_cast<size_t>(cchMax) - 1);
    std::copy_n(s.data(), n, pszDest);
    pszDest[n] = '\0';
    return static_cast<int>(n);
}

namespace
{
unsigned FoldAscii(char c)
{
    // Going through unsigned char keeps bytes from 0x80 up positive, so they sort after ASCII.
    const unsigned u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
}
}  // namespace

int CompareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned ca = FoldAscii(a[i]);
        const unsigned cb = FoldAscii(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualsNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        if (FoldAscii(*a) != FoldAscii(*b))
            return false;
        // The folded bytes matched, so a NUL in a is a NUL in b too.
        if (*a == '\0')
            return true;
    }
}

}  // namespace winstand::user
