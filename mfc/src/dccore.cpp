// Device contexts: selection, colours and filling, one GDI call each.
#include <afxgdi.h>

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CDC::~CDC()
{
    // Only takes the object out of the thread's map; the context itself is not released here. The
    // derived classes have detached already when this runs, which makes it a no-op for them.
    Detach();
}

CFont* CDC::SelectObject(CFont* pFont)
{
    if (pFont == nullptr || m_hDC == nullptr)
        return nullptr;
    HGDIOBJ hOld = ::SelectObject(m_hDC, pFont->m_hObject);
    // The previous object may come back as a temporary, so the pointer is good only until
    // DeleteTempMap runs on this thread.
    return hOld != nullptr ? CFont::FromHandle(static_cast<HFONT>(hOld)) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    if (pBrush == nullptr || m_hDC == nullptr)
        return nullptr;
    HGDIOBJ hOld = ::SelectObject(m_hDC, pBrush->m_hObject);
    return hOld != nullptr ? CBrush::FromHandle(static_cast<HBRUSH>(hOld)) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ hStock = ::GetStockObject(nIndex);
    if (hStock == nullptr || m_hDC == nullptr)
        return nullptr;
    HGDIOBJ hOld = ::SelectObject(m_hDC, hStock);
    return hOld != nullptr ? CGdiObject::FromHandle(hOld) : nullptr;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return ::SetTextColor(m_hDC, crColor);
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hDC);
}

int CDC::SetBkMode(int nBkMode)
{
    return ::SetBkMode(m_hDC, nBkMode);
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hDC);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (pBrush != nullptr)
        ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr)
{
    // Without a window, GetDC(nullptr) gives the context of the whole screen.
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    // Detached before the release, so the map never leads from a released handle, whose value may
    // be used again, to this object.
    HDC hDC = Detach();
    if (hDC != nullptr)
        ::ReleaseDC(m_hWnd, hDC);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr)
{
    if (m_hWnd != nullptr)
        Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    // A null handle means that no painting was begun here, and EndPaint must only follow a
    // BeginPaint.
    if (Detach() != nullptr)
        ::EndPaint(m_hWnd, &m_ps);
}
