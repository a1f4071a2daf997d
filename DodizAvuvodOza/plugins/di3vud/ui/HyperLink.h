// A static text control that acts as a web link: its text is drawn
// underlined in link colour, the mouse pointer over it is a hand, and a click
// opens its address with the system's default handler.
#pragma once

#include <afxwin.h>

class CHyperLink : public CStatic
{
    DECLARE_DYNAMIC(CHyperLink)

public:
    CHyperLink() = default;
    ~CHyperLink() override = default;

    // Makes m_fontUnderline an underlined copy of the control's font. True
    // for a control that shows no text; false when it has no font, else
    // whether the new font could be made.
    virtual BOOL CreateUnderlineFont();
    // Loads the hand cursor and makes the underlined font.
    virtual BOOL InitLink();

protected:
    void PreSubclassWindow() override;

    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    // Only the static kinds that show a line of text act as a link.
    bool IsTextStatic() const;

    COLORREF m_crLinkColour = RGB(0, 0, 255);
    COLORREF m_crVisitedColour = RGB(0, 0, 255);
    BOOL m_bVisited = FALSE;  // set by the first click, never cleared
    HCURSOR m_hLinkCursor = nullptr;
    CFont m_fontUnderline;
    CString m_strURL;  // empty until the first click takes the control's text
};
