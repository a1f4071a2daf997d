#include "ExtEnum.h"

#include <cwctype>
#include <utility>

namespace
{

bool IsLetterOrDigit(WXCHAR ch)
{
    return std::iswalnum(static_cast<std::wint_t>(ch)) != 0;
}

}  // namespace

CExtEnum::CExtEnum(const WXCHAR* pszList)
{
    if (pszList == nullptr || *pszList == 0)
        return;
    size_t nLength = 0;
    while (pszList[nLength] != 0)
        ++nLength;
    if (!IsLetterOrDigit(pszList[nLength - 1]))
        return;

    try
    {
        // The list is walked as if one more comma followed it, so the last
        // entry ends like every other.
        CStringW wsToken;
        for (size_t i = 0; i <= nLength; ++i)
        {
            const WXCHAR ch = i < nLength ? pszList[i] : static_cast<WXCHAR>(',');
            if (IsLetterOrDigit(ch))
            {
                wsToken += ch;
            }
            else if (ch == ',')
            {
                if (wsToken.IsEmpty())
                    break;
                SExt ext;
                ext.sExt = wsToken;
                ext.wsExt = std::move(wsToken);
                m_aExt.Add(ext);
                wsToken.Empty();
            }
            else
            {
                break;
            }
        }
    }
    catch (...)
    {
        // Out of memory: the entries made so far stay, as when the walk stops early.
    }
}

int32_t WXCALL CExtEnum::GetExtCount()
{
    return static_cast<int32_t>(m_aExt.GetSize());
}

const char* WXCALL CExtEnum::GetExt(int32_t iIndex)
{
    if (!IsValidIndex(iIndex))
        return nullptr;
    return m_aExt[iIndex].sExt;
}

const WXCHAR* WXCALL CExtEnum::GetExtW(int32_t iIndex)
{
    if (!IsValidIndex(iIndex))
        return nullptr;
    return m_aExt[iIndex].wsExt;
}
