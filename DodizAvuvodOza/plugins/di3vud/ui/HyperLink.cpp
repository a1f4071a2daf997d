/*
 * Gives a static control the look and behaviour of a link. Subclassing loads the cursor and builds
 * the underlined font from the font the control has at that moment. From then on the reflected
 * colour message applies font and colour whenever the control is drawn, and a click starts the
 * address and asks for a repaint.
 */
#include "HyperLink.h"

#include <shellapi.h>

#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CHyperLink, CStatic)

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
    ON_WM_SETCURSOR()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_CONTROL_REFLECT(STN_CLICKED, &CHyperLink::OnClicked)
END_MESSAGE_MAP()

bool CHyperLink::IsTextStatic() const
{
    // SS_NOTIFY is 0x100 and lies outside the mask, so adding it in CtlColor does not change the
    // answer.
    switch (GetStyle() & 0xFF)
    {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: return true;
    default: return false;
    }
}

void CHyperLink::PreSubclassWindow()
{
    InitLink();
    CStatic::PreSubclassWindow();
}

BOOL CHyperLink::InitLink()
{
    const HINSTANCE hResources = AfxFindResourceHandle(MAKEINTRESOURCE(IDC_HAND_CURSOR), RT_GROUP_CURSOR);
    m_hLinkCursor = ::LoadCursor(hResources, MAKEINTRESOURCE(IDC_HAND_CURSOR));
    CreateUnderlineFont();
    return TRUE;
}

BOOL CHyperLink::CreateUnderlineFont()
{
    if (!IsTextStatic())
        return TRUE;
    CFont* pFont = GetFont();
    if (pFont == nullptr)
        return FALSE;
    // Attach expects an empty font object, so a font from an earlier call has to be deleted first.
    if (m_fontUnderline.GetSafeHandle() != nullptr)
        m_fontUnderline.DeleteObject();
    LOGFONT lf = {};
    if (pFont->GetLogFont(&lf) == 0)
        return FALSE;
    lf.lfUnderline = TRUE;
    return m_fontUnderline.Attach(::CreateFontIndirect(&lf));
}

HBRUSH CHyperLink::CtlColor(CDC* pDC, UINT /*nCtlColor*/)
{
    // From the first time it is drawn on, the control reports clicks.
    const DWORD dwStyle = GetStyle();
    // A static control sends STN_CLICKED only with this style; without it OnClicked would not be
    // reached.
    if ((dwStyle & SS_NOTIFY) == 0)
        ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle | SS_NOTIFY));

    // For a control that shows no text this stays null, and MFC then lets the parent supply the
    // brush.
    HBRUSH hBrush = nullptr;
    if (IsTextStatic())
    {
        if (m_fontUnderline.GetSafeHandle() != nullptr)
            pDC->SelectObject(&m_fontUnderline);
        pDC->SetBkMode(TRANSPARENT);
        hBrush = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    pDC->SetTextColor(m_bVisited ? m_crVisitedColour : m_crLinkColour);
    return hBrush;
}

BOOL CHyperLink::OnEraseBkgnd(CDC* pDC)
{
    // The null brush and transparent text mode paint no background, so this fill is what removes
    // the earlier drawing.
    CBrush brush(::GetSysColor(COLOR_BTNFACE));
    RECT rc = {};
    GetClientRect(&rc);
    pDC->FillRect(&rc, &brush);
    return TRUE;
}

BOOL CHyperLink::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/)
{
    // FALSE reports that no cursor was set, while TRUE below ends the processing that could put
    // another cursor back.
    if (m_hLinkCursor == nullptr)
        return FALSE;
    ::SetCursor(m_hLinkCursor);
    return TRUE;
}

void CHyperLink::OnSize(UINT nType, int cx, int cy)
{
    CStatic::OnSize(nType, cx, cy);
}

void CHyperLink::OnClicked()
{
    // Later clicks reuse the stored address, even if the control's text has changed since.
    if (m_strURL.IsEmpty())
        GetWindowText(m_strURL);
    // What the shell makes of the request is not the link's business: a
    // failed start is not reported, and the link counts as visited.
    ::ShellExecute(nullptr, "open", m_strURL, nullptr, nullptr, SW_SHOWNORMAL);
    m_bVisited = TRUE;
    Invalidate(TRUE);
}
