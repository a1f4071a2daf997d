// Numbered texts of a module: string table blocks of 16 counted UTF-16
// strings, converted to the ANSI code page on loading.
#include <cstring>
#include <string>

#include <windows.h>

namespace
{

// The string's UTF-16 units from its block; false when the block is too short.
bool StringOfBlock(const BYTE* pBlock, DWORD cbBlock, UINT uIndex, std::u16string& str)
{
    // The strings have no index, so string uIndex is reached by stepping over those before it. An
    // empty string still takes the two bytes of its count: with string 0 empty and string 1 of 3
    // units, string 1 starts at offset 2 and string 2 at 2 + 2 + 6 = 10.
    DWORD dwOffset = 0;
    for (UINT i = 0;; ++i)
    {
        WORD cch = 0;
        // The first test keeps the subtraction from wrapping around.
        if (dwOffset > cbBlock || cbBlock - dwOffset < sizeof cch)
            return false;
        // Copied bytewise, since pBlock need not be aligned for a WORD.
        std::memcpy(&cch, pBlock + dwOffset, sizeof cch);
        dwOffset += sizeof cch;
        const DWORD cbString = static_cast<DWORD>(cch) * sizeof(char16_t);
        if (cbBlock - dwOffset < cbString)
            return false;
        if (i == uIndex)
        {
            str.resize(cch);
            std::memcpy(str.data(), pBlock + dwOffset, cbString);
            return true;
        }
        dwOffset += cbString;
    }
}

int AnsiLength(const char16_t* pwc, size_t cch)
{
    // WideCharToMultiByte fails on a length of 0, so no units are answered here.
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
        // A surrogate pair is measured and kept as one character; a surrogate without its partner
        // counts as a single unit.
        const bool bPair = str[cchFit] >= 0xD800 && str[cchFit] <= 0xDBFF && cchFit + 1 < str.size() &&
                           str[cchFit + 1] >= 0xDC00 && str[cchFit + 1] <= 0xDFFF;
        const size_t cchChar = bPair ? 2 : 1;
        const int cbChar = AnsiLength(str.data() + cchFit, cchChar);
        // With cbMax 3 and two characters of 2 bytes each, the first brings cbUsed to 2 and the
        // second would need 4, so the cut falls after the first.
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
    // Each later return of 0 leaves the caller an empty string.
    lpBuffer[0] = 0;
    const WORD wId = LOWORD(uID);
    // Blocks are numbered from 1: id 37 is in block (37 >> 4) + 1 = 3, at index 37 & 15 = 5.
    HRSRC hRes = FindResourceA(hInstance, MAKEINTRESOURCEA((wId >> 4) + 1), RT_STRING);
    if (hRes == nullptr)
        return 0;
    const DWORD cbBlock = SizeofResource(hInstance, hRes);
    const auto* pBlock = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, hRes)));
    std::u16string str;
    if (pBlock == nullptr || !StringOfBlock(pBlock, cbBlock, wId & 15, str))
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    if (str.empty())
        return 0;
    int cb = AnsiLength(str.data(), str.size());
    size_t cch = str.size();
    if (cb <= 0)
        return 0;
    // One byte of the buffer is kept for the terminating null.
    if (cb > cchBufferMax - 1)
    {
        cch = UnitsThatFit(str, cchBufferMax - 1);
        cb = AnsiLength(str.data(), cch);
        // Not even the first character fits, as with a buffer of one byte.
        if (cb <= 0)
            return 0;
    }
    WideCharToMultiByte(CP_ACP, 0, str.data(), static_cast<int>(cch), lpBuffer, cb, nullptr, nullptr);
    lpBuffer[cb] = 0;
    return cb;
}
