// Dialog init data (RT_DLGINIT): the strings that the resource compiler
// stores for a dialog's combo and list boxes, added when the dialog starts.
//
// The data is a list of records: WORD control id, WORD message, DWORD
// length, then that many bytes (a NUL-terminated ANSI string), ended by a
// WORD 0. The messages are the resource compiler's historical numbers of
// LB_ADDSTRING (0x0401) and CB_ADDSTRING (0x0403); records of other
// messages are passed over.
#include <afxwin.h>

#include <cstring>

namespace
{
constexpr WORD k_wRcListAddString = 0x0401;
constexpr WORD k_wRcComboAddString = 0x0403;

template <class T>
T Read(const BYTE* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}
}  // namespace

BOOL CWnd::ExecuteDlgInit(LPCSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_DLGINIT);
    if (hInst == nullptr)
        return TRUE;
    HRSRC hRes = ::FindResourceA(hInst, lpszResourceName, RT_DLGINIT);
    HGLOBAL hData = hRes != nullptr ? ::LoadResource(hInst, hRes) : nullptr;
    const void* pData = hData != nullptr ? ::LockResource(hData) : nullptr;
    if (pData == nullptr)
        return FALSE;
    return ExecuteDlgInit(pData, ::SizeofResource(hInst, hRes));
}

BOOL CWnd::ExecuteDlgInit(const void* pResource, DWORD cbResource)
{
    const BYTE* p = static_cast<const BYTE*>(pResource);
    const BYTE* pEnd = p + cbResource;
    BOOL bSuccess = TRUE;
    while (pEnd - p >= static_cast<ptrdiff_t>(sizeof(WORD)))
    {
        const WORD wID = Read<WORD>(p);
        if (wID == 0)
            return bSuccess;
        constexpr ptrdiff_t cbHeader = 2 * sizeof(WORD) + sizeof(DWORD);
        if (pEnd - p < cbHeader)
            return FALSE;
        const WORD wMessage = Read<WORD>(p + sizeof(WORD));
        const DWORD cbData = Read<DWORD>(p + 2 * sizeof(WORD));
        p += cbHeader;
        if (static_cast<DWORD>(pEnd - p) < cbData)
            return FALSE;
        // The string must end inside its record.
        const bool bTerminated = cbData > 0 && std::memchr(p, 0, cbData) != nullptr;
        UINT uMessage = 0;
        if (wMessage == k_wRcListAddString)
            uMessage = LB_ADDSTRING;
        else if (wMessage == k_wRcComboAddString)
            uMessage = CB_ADDSTRING;
        if (uMessage != 0)
        {
            // CB_ERR and LB_ERR are -1; the ERRSPACE codes are -2.
            HWND hCtl = ::GetDlgItem(m_hWnd, wID);
            if (!bTerminated || hCtl == nullptr || ::SendMessageA(hCtl, uMessage, 0, reinterpret_cast<LPARAM>(p)) < 0)
                bSuccess = FALSE;
        }
        p += cbData;
    }
    return FALSE;
}
