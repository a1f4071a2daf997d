// Resources of the module whose state is current: numbered built-in texts.
#include <afxwin.h>

#include <string>

template <>
BOOL CStringT<char>::LoadString(UINT nId)
{
    // The text's length is not known beforehand: grow the buffer until the
    // text fits with room to spare for a double-byte character that
    // LoadStringA would rather leave out than cut.
    HINSTANCE hInstance = AfxGetResourceHandle();
    std::string buffer(256, '\0');
    for (;;)
    {
        const int cchBuffer = static_cast<int>(buffer.size());
        const int cch = ::LoadStringA(hInstance, nId, buffer.data(), cchBuffer);
        if (cch <= 0)
        {
            m_str.clear();
            return FALSE;
        }
        if (cch < cchBuffer - 2)
        {
            buffer.resize(static_cast<size_t>(cch));
            m_str = std::move(buffer);
            return TRUE;
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
}

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType)
{
    // The module state's resources, the module's own, then the program's.
    HMODULE hProcess = nullptr;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &hProcess))
        hProcess = nullptr;
    for (HINSTANCE hInst : {AfxGetResourceHandle(), AfxGetInstanceHandle(), hProcess})
    {
        if (hInst != nullptr && ::FindResourceA(hInst, lpszName, lpszType) != nullptr)
            return hInst;
    }
    return nullptr;
}
