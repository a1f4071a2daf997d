// CWnd's operations on its font.
#include <afxgdi.h>

// Gets and sets the window's font by message; a null font handle, which stands for the system
// font, maps to a null CFont pointer.
CFont* CWnd::GetFont() const
{
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    return hFont != nullptr ? CFont::FromHandle(hFont) : nullptr;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->m_hObject : nullptr),
                   MAKELPARAM(bRedraw, 0));
}
