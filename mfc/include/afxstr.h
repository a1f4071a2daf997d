// CStringA and CStringW: owned, growable texts in ANSI (the thread's ANSI code
// page) and UTF-16 form, converting into each other through the code page.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

// Keeps the text in one std::basic_string and presents it with int lengths and indexes. Text of
// the same width is copied by Assign, and text of the other width goes through AssignConverted, so
// both construction and assignment end in one of these two. The members written here serve both
// widths alike. What depends on the width is declared as specialisations after the class.
template <class TChar>
class CStringT
{
public:
    using XCHAR = TChar;
    using PCXSTR = const TChar*;
    using YCHAR = std::conditional_t<std::is_same_v<TChar, char>, WCHAR, char>;
    using PCYSTR = const YCHAR*;

    CStringT() = default;
    CStringT(PCXSTR psz) { Assign(psz); }
    // Copies exactly nLength characters, zeros among them included, so psz must point to at least
    // that many. A negative length counts as 0.
    CStringT(PCXSTR psz, int nLength) : m_str(psz, static_cast<size_t>(nLength < 0 ? 0 : nLength)) {}
    // Converting construction from the other character width.
    explicit CStringT(PCYSTR psz) { AssignConverted(psz, -1); }
    // Hands over the known length; the pointer forms have none and pass -1.
    explicit CStringT(const CStringT<YCHAR>& other) { AssignConverted(other.GetString(), other.GetLength()); }
    CStringT(XCHAR ch, int nRepeat) : m_str(static_cast<size_t>(nRepeat < 0 ? 0 : nRepeat), ch) {}

    CStringT& operator=(PCXSTR psz)
    {
        Assign(psz);
        return *this;
    }
    CStringT& operator=(PCYSTR psz)
    {
        AssignConverted(psz, -1);
        return *this;
    }
    CStringT& operator=(const CStringT<YCHAR>& other)
    {
        AssignConverted(other.GetString(), other.GetLength());
        return *this;
    }

    // The pointer belongs to this object and holds only until the text is next changed or
    // destroyed.
    operator PCXSTR() const { return m_str.c_str(); }
    PCXSTR GetString() const { return m_str.c_str(); }
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // The index is not checked: a negative one turns into a huge size_t, so callers keep it within
    // the text.
    XCHAR GetAt(int i) const { return m_str[static_cast<size_t>(i)]; }
    XCHAR operator[](int i) const { return GetAt(i); }
    void SetAt(int i, XCHAR ch) { m_str[static_cast<size_t>(i)] = ch; }

    CStringT& operator+=(PCXSTR psz)
    {
        if (psz != nullptr)
            m_str += psz;
        return *this;
    }
    CStringT& operator+=(const CStringT& other)
    {
        m_str += other.m_str;
        return *this;
    }
    CStringT& operator+=(XCHAR ch)
    {
        m_str += ch;
        return *this;
    }
    void Append(PCXSTR psz, int nLength) { m_str.append(psz, static_cast<size_t>(nLength < 0 ? 0 : nLength)); }
    friend CStringT operator+(const CStringT& a, const CStringT& b)
    {
        CStringT result(a);
        result += b;
        return result;
    }
    friend CStringT operator+(const CStringT& a, PCXSTR b)
    {
        CStringT result(a);
        result += b;
        return result;
    }

    friend bool operator==(const CStringT& a, const CStringT& b) { return a.m_str == b.m_str; }
    // A null pointer equals no text, not even an empty one, although assigning null empties the
    // string.
    friend bool operator==(const CStringT& a, PCXSTR b) { return b != nullptr && a.m_str == b; }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, PCXSTR b) { return !(a == b); }

    // Byte-for-byte comparison: <0, 0, >0.
    int Compare(PCXSTR psz) const { return std::basic_string_view<TChar>(m_str).compare(psz); }
    // Ignores the case of ASCII letters only.
    int CompareNoCase(PCXSTR psz) const
    {
        const TChar* a = m_str.c_str();
        const TChar* b = psz;
        for (;; ++a, ++b)
        {
            const auto ca = FoldAscii(*a);
            const auto cb = FoldAscii(*b);
            // The shorter text meets its closing zero first and so counts as smaller: "Ab" against
            // "aBc" matches twice, then compares 0 with 'c' and gives -1.
            if (ca != cb)
                return ca < cb ? -1 : 1;
            // Both characters are equal here, so one zero means that both texts have ended.
            if (ca == 0)
                return 0;
        }
    }

    // Removes every occurrence of the character; returns how many were removed.
    int Remove(XCHAR ch)
    {
        const size_t before = m_str.size();
        std::erase(m_str, ch);
        return static_cast<int>(before - m_str.size());
    }
    CStringT& TrimRight(XCHAR ch)
    {
        // The empty test must come first, since back() is undefined on an empty string.
        while (!m_str.empty() && m_str.back() == ch)
            m_str.pop_back();
        return *this;
    }
    CStringT& Truncate(int nLength)
    {
        // Only ever shortens: resize would pad a longer length with zero characters. A negative
        // length leaves the text as it is.
        if (nLength >= 0 && static_cast<size_t>(nLength) < m_str.size())
            m_str.resize(static_cast<size_t>(nLength));
        return *this;
    }
    int Find(XCHAR ch, int iStart = 0) const
    {
        // A start beyond the end finds nothing and gives -1.
        const size_t pos = m_str.find(ch, static_cast<size_t>(iStart < 0 ? 0 : iStart));
        return pos == std::basic_string<TChar>::npos ? -1 : static_cast<int>(pos);
    }
    // substr cuts the count to what is there, so Left(10) of "abc" is "abc".
    CStringT Left(int nCount) const { return CStringT(m_str.substr(0, static_cast<size_t>(nCount < 0 ? 0 : nCount))); }
    CStringT Mid(int iFirst) const
    {
        if (iFirst < 0)
            iFirst = 0;
        // substr throws when the start lies past the end, so such a start is answered with an
        // empty text here.
        if (static_cast<size_t>(iFirst) >= m_str.size())
            return CStringT();
        return CStringT(m_str.substr(static_cast<size_t>(iFirst)));
    }

    // printf-style formatting into the string; no fixed buffer. ANSI strings only.
    void Format(PCXSTR pszFormat, ...)
    {
        va_list args;
        va_start(args, pszFormat);
        FormatV(pszFormat, args);
        va_end(args);
    }
    void FormatV(PCXSTR pszFormat, va_list args);

    // Numbered built-in text of the module's string table; false when it has none.
    BOOL LoadString(UINT nId);

    const std::basic_string<TChar>& Str() const { return m_str; }

private:
    explicit CStringT(std::basic_string<TChar>&& str) : m_str(std::move(str)) {}

    static unsigned FoldAscii(TChar c)
    {
        // Goes through the unsigned type of the same width first; a signed char holding 0xE9 would
        // otherwise widen to 0xFFFFFFE9 and sort after every ASCII character.
        const unsigned u = static_cast<std::make_unsigned_t<TChar>>(c);
        return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
    }
    void Assign(PCXSTR psz)
    {
        if (psz == nullptr)
            m_str.clear();
        else
            m_str.assign(psz);
    }
    void AssignConverted(PCYSTR psz, int nLength);

    std::basic_string<TChar> m_str;
};

using CStringA = CStringT<char>;
using CStringW = CStringT<WCHAR>;
using CString = CStringA;

// Defined in the library for both widths.
template <>
void CStringT<char>::AssignConverted(const WCHAR* psz, int nLength);
// A specialisation must be declared before any use that would instantiate it, hence its place
// beside the template.
template <>
void CStringT<WCHAR>::AssignConverted(const char* psz, int nLength);
template <>
void CStringT<char>::FormatV(const char* pszFormat, va_list args);
template <>
BOOL CStringT<char>::LoadString(UINT nId);
