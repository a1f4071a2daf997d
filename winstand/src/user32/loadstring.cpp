// Numbered texts of a module: string table blocks of 16 counted UTF-16
// strings (block n holds the ids 16 * (n - 1) to 16 * (n - 1) + 15), loaded
// as they are or converted to the ANSI code page.
#include <cstring>
#include <string>

#include <windows.h>

namespace
{

// Where string uID lies in the module's resources: its UTF-16 units and
// their number. False (with the error set) when the module has no block for
// it or the block ends before the string does.
bool FindString(HINSTANCE hInstance, UINT uID, const BYTE*& pUnits, WORD& cch)
{
    const WORD wId = LOWORD(uID);
    HRSRC hRes = FindResourceA(hInstance, MAKEINTRESOURCEA((wId >> 4) + 1), RT_STRING);
    if (hRes == nullptr)
        return false;
    const DWORD cbBlock = SizeofResource(hInstance, hRes);
    const auto* pBlock = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, hRes)));
    if (pBlock == nullptr)
        return false;
    DWORD dwOffset = 0;
    for (UINT i = 0;; ++i)
    {
        WORD cchString = 0;
        if (cbBlock - dwOffset < sizeof cchString)
            break;
        std::memcpy(&cchString, pBlock + dwOffset, sizeof cchString);
        dwOffset += sizeof cchString;
        const DWORD cbString = static_cast<DWORD>(cchString) * sizeof(WCHAR);
        if (cbBlock - dwOffset < cbString)
            break;
        if (i == (wId & 15u))
        {
            pUnits = pBlock + dwOffset;
            cch = cchString;
            return true;
        }
        dwOffset += cbString;
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
}

int AnsiLength(const char16_t* pwc, size_t cch)
{
    return cch == 0 ? 0 : WideCharToMultiByte(CP_ACP, 0, pwc, static_cast<int>(cch), nullptr, 0, nullptr, nullptr);
}

// The number of UTF-16 units of the longest run of whole characters whose
// ANSI form fits in cbMax bytes.
size_t UnitsThatFit(const std::u16string& str, int cbMax)
{
    size_t cchFit = 0;
    int cbUsed = 0;
    while (cchFit < str.size())
    {
        const bool bPair = str[cchFit] >= 0xD800 && str[cchFit] <= 0xDBFF && cchFit + 1 < str.size() &&
                           str[cchFit + 1] >= 0xDC00 && str[cchFit + 1] <= 0xDFFF;
        const size_t cchChar = bPair ? 2 : 1;
        const int cbChar = AnsiLength(str.data() + cchFit, cchChar);
        if (cbChar <= 0 || cbUsed + cbChar > cbMax)
            break;
        cbUsed += cbChar;
        cchFit += cchChar;
    }
    return cchFit;
}

}  // namespace

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (lpBuffer == nullptr || cchBufferMax <= 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    lpBuffer[0] = 0;
    const BYTE* pUnits = nullptr;
    WORD cchString = 0;
    if (!FindString(hInstance, uID, pUnits, cchString) || cchString == 0)
        return 0;
    std::u16string str(cchString, u'\0');
    std::memcpy(str.data(), pUnits, cchString * sizeof(WCHAR));
    int cb = AnsiLength(str.data(), str.size());
    size_t cch = str.size();
    if (cb <= 0)
        return 0;
    if (cb > cchBufferMax - 1)
    {
        cch = UnitsThatFit(str, cchBufferMax - 1);
        cb = AnsiLength(str.data(), cch);
        if (cb <= 0)
            return 0;
    }
    WideCharToMultiByte(CP_ACP, 0, str.data(), static_cast<int>(cch), lpBuffer, cb, nullptr, nullptr);
    lpBuffer[cb] = 0;
    return cb;
}

int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax)
{
    // Unlike LoadStringA, the buffer is left as it is when there is no such
    // string block, and when it has room for the NUL only; Windows' user32
    // (as Wine's) does the same.
    if (lpBuffer == nullptr || cchBufferMax < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const BYTE* pUnits = nullptr;
    WORD cchString = 0;
    if (!FindString(hInstance, uID, pUnits, cchString))
        return 0;
    if (cchBufferMax == 0)
    {
        // The caller's buffer holds a pointer. String blocks begin on a
        // 4-byte boundary of the module's .res bytes, so the units are
        // aligned as WCHARs.
        const WCHAR* pString = reinterpret_cast<const WCHAR*>(pUnits);
        std::memcpy(lpBuffer, &pString, sizeof pString);
        return cchString;
    }
    // Units are copied as they are, so the last one may be half of a pair.
    const int cch = cchString < cchBufferMax ? cchString : cchBufferMax - 1;
    if (cch > 0)
    {
        std::memcpy(lpBuffer, pUnits, static_cast<size_t>(cch) * sizeof(WCHAR));
        lpBuffer[cch] = 0;
    }
    else if (cchBufferMax > 1)
    {
        lpBuffer[0] = 0;
    }
    return cch;
}
