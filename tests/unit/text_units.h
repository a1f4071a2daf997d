// Helpers for tests of wide texts: WXCHAR strings in a printable form, and
// wide texts built from ASCII ones (no wide literal works on every platform).
#pragma once

#include <cstdio>
#include <string>

#include <wexa/base.h>

// The text with ASCII shown as itself and every other code unit as \uXXXX;
// "(null)" for a null pointer.
inline std::string Units(const WXCHAR* psz)
{
    if (psz == nullptr)
        return "(null)";
    std::string s;
    for (; *psz != 0; ++psz)
    {
        const unsigned u = static_cast<unsigned>(*psz);
        if (u >= 0x20 && u < 0x7F)
        {
            s += static_cast<char>(u);
        }
        else
        {
            char acUnit[8];
            std::snprintf(acUnit, sizeof acUnit, "\\u%04x", u);
            s += acUnit;
        }
    }
    return s;
}

// An ASCII text widened unit by unit.
inline std::basic_string<WXCHAR> Wide(const char* pszAscii)
{
    std::basic_string<WXCHAR> s;
    for (; *pszAscii != 0; ++pszAscii)
        s += static_cast<WXCHAR>(static_cast<unsigned char>(*pszAscii));
    return s;
}
