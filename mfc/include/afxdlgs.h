// CDialog: a modal dialog made from a dialog template of the module's
// resources, whose window is the object's while it is shown.
//
// DoModal finds the template (AfxFindResourceHandle), has user32 make the
// dialog and run its modal loop, and returns what EndDialog was given; -1
// when the dialog cannot be made. At WM_INITDIALOG the dialog procedure
// subclasses the window with the object and calls OnInitDialog, which runs
// the template's init data and UpdateData(FALSE). IDOK and IDCANCEL reach
// the virtual OnOK and OnCancel.
#pragma once

#include "afxdd.h"
#include "afxwnd.h"

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // Runs the init data and UpdateData(FALSE); ends the dialog with -1 when
    // either fails. True: the dialog manager sets the focus.
    virtual BOOL OnInitDialog();

protected:
    // UpdateData(TRUE), and EndDialog(IDOK) only when it succeeded.
    virtual void OnOK();
    virtual void OnCancel();

    // A number (MAKEINTRESOURCE) or the template's name.
    LPCSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

    friend INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// The dialog procedure of CDialog's windows.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
