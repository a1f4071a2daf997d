/*
 * Fills strings from text of the other character width and from printf-style formats. Each
 * function first asks for the size of the result, has it written into a local string and moves
 * that into m_str last. An argument of FormatV may therefore point into the very text being
 * replaced.
 */
#include <afx.h>

#include <cstdio>
#include <vector>

template <>
void CStringT<char>::AssignConverted(const WCHAR* psz, int nLength)
{
    // Converted into a new string first, so that a failure leaves the old text.
    std::string converted;
    if (psz != nullptr)
    {
        if (nLength < 0)
        {
            nLength = 0;
            while (psz[nLength] != 0)
                ++nLength;
        }
        // A length of 0 is kept from the call, which treats it as an error.
        const int cb =
            nLength == 0 ? 0 : WideCharToMultiByte(CP_THREAD_ACP, 0, psz, nLength, nullptr, 0, nullptr, nullptr);
        if (cb > 0)
        {
            converted.resize(static_cast<size_t>(cb));
            WideCharToMultiByte(CP_THREAD_ACP, 0, psz, nLength, converted.data(), cb, nullptr, nullptr);
        }
    }
    m_str = std::move(converted);
}

template <>
void CStringT<WCHAR>::AssignConverted(const char* psz, int nLength)
{
    std::basic_string<WCHAR> converted;
    if (psz != nullptr)
    {
        if (nLength < 0)
            nLength = static_cast<int>(std::char_traits<char>::length(psz));
        const int cch = nLength == 0 ? 0 : MultiByteToWideChar(CP_THREAD_ACP, 0, psz, nLength, nullptr, 0);
        if (cch > 0)
        {
            converted.resize(static_cast<size_t>(cch));
            MultiByteToWideChar(CP_THREAD_ACP, 0, psz, nLength, converted.data(), cch);
        }
    }
    m_str = std::move(converted);
}

template <>
void CStringT<char>::FormatV(const char* pszFormat, va_list args)
{
    // Measuring uses up a va_list, so it gets a copy and args stays fresh for the second pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (n < 0)
    {
        m_str.clear();
        return;
    }
    // One more for the NUL: the text "42" gives n = 2, a buffer of 3 and a final length of 2.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), pszFormat, args);
    out.resize(static_cast<size_t>(n));
    m_str = std::move(out);
}
