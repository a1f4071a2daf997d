// CDialog: the modal dialog from its template, its start and its end.
#include <afxdlgs.h>
#include <afxgdi.h>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_nIDHelp(0), m_pParentWnd(pParentWnd)
{
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd != nullptr)
        return -1;
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC hRes = hInst != nullptr ? ::FindResourceA(hInst, m_lpszTemplateName, RT_DIALOG) : nullptr;
    HGLOBAL hData = hRes != nullptr ? ::LoadResource(hInst, hRes) : nullptr;
    const void* pTemplate = hData != nullptr ? ::LockResource(hData) : nullptr;
    if (pTemplate == nullptr)
        return -1;
    CWnd* pOwner = GetSafeOwner(m_pParentWnd);
    const INT_PTR nResult = ::DialogBoxIndirectParamA(hInst, static_cast<LPCDLGTEMPLATEA>(pTemplate),
                                                      pOwner != nullptr ? pOwner->m_hWnd : nullptr, &AfxDlgProc,
                                                      reinterpret_cast<LPARAM>(this));
    // The window is gone; an object that it could not reach at the end (a
    // dialog that failed while it was made) lets go of it here.
    if (m_hWnd != nullptr)
    {
        m_pfnSuper = nullptr;
        Detach();
    }
    // The GDI temporaries that the dialog's messages made go with it (those
    // of windows go by themselves once their windows are gone).
    CGdiObject::DeleteTempMap();
    return nResult;
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    if (!ExecuteDlgInit(m_lpszTemplateName) || !UpdateData(FALSE))
    {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* pDlg = reinterpret_cast<CDialog*>(lParam);
    if (pDlg == nullptr || !pDlg->SubclassWindow(hWnd))
    {
        ::EndDialog(hWnd, -1);
        return FALSE;
    }
    return pDlg->OnInitDialog();
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    HWND hWnd = pParent != nullptr ? pParent->m_hWnd : ::GetActiveWindow();
    // The top-level window of a child.
    while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        hWnd = ::GetParent(hWnd);
    if (pWndTop != nullptr)
        *pWndTop = hWnd;
    return FromHandle(hWnd);
}
