// Subclassing: a window's messages routed through its permanent object.
#include <afxwin.h>

// Routes a window's messages through its object. Attaching comes first, so that AfxWndProc finds
// the object from the first message on; the replaced procedure is kept in m_pfnSuper for default
// handling, and unsubclassing puts it back before detaching.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    ::SetLastError(ERROR_SUCCESS);
    const LONG_PTR lOld = ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    // Zero alone may be a valid old value, so the error code, cleared beforehand, decides.
    if (lOld == 0 && ::GetLastError() != ERROR_SUCCESS)
    {
        Detach();
        return FALSE;
    }
    m_pfnSuper = reinterpret_cast<WNDPROC>(lOld);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr)
        return FALSE;
    HWND hWnd = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return hWnd != nullptr && SubclassWindow(hWnd);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd == nullptr)
        return nullptr;
    if (m_pfnSuper != nullptr)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::PreSubclassWindow() {}
