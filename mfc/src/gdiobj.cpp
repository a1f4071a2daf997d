// GDI objects: ownership of one object each, fonts and brushes.
#include <afxgdi.h>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

CGdiObject::~CGdiObject()
{
    // Whatever is still attached is deleted with the object; call Detach first to keep the handle
    // alive.
    DeleteObject();
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    // Detach runs first, so the map entry is gone before Windows can give the same handle value to
    // a new object.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return m_hObject != nullptr ? ::GetObjectA(m_hObject, nCount, lpObject) : 0;
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* lpLogFont)
{
    if (lpLogFont == nullptr || m_hObject != nullptr)
        return FALSE;
    HFONT hFont = ::CreateFontIndirectA(lpLogFont);
    if (hFont == nullptr)
        return FALSE;
    // Without its map entry the object does not take the font over, so the font is deleted here or
    // it would leak.
    if (!Attach(hFont))
    {
        ::DeleteObject(hFont);
        return FALSE;
    }
    return TRUE;
}

int CFont::GetLogFont(LOGFONTA* pLogFont) const
{
    return GetObject(static_cast<int>(sizeof(LOGFONTA)), pLogFont);
}

CBrush::CBrush(COLORREF crColor)
{
    // The result is dropped: after a failure m_hObject is still null.
    CreateSolidBrush(crColor);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    if (m_hObject != nullptr)
        return FALSE;
    HBRUSH hBrush = ::CreateSolidBrush(crColor);
    if (hBrush == nullptr)
        return FALSE;
    if (!Attach(hBrush))
    {
        ::DeleteObject(hBrush);
        return FALSE;
    }
    return TRUE;
}
