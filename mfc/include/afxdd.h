// Dialog data exchange: DoDataExchange moves each control's state to or
// from a member through the DDX_ functions, in the direction of
// m_bSaveAndValidate. A failed exchange throws nothing: Fail() marks it,
// every later DDX_ call of the same exchange does nothing, and UpdateData
// returns FALSE.
#pragma once

#include "afxwnd.h"

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    CDataExchange(const CDataExchange&) = delete;
    CDataExchange& operator=(const CDataExchange&) = delete;

    // The control of that id, now the one that a failure is about; null (and
    // the exchange failed) when the window has none.
    HWND PrepareCtrl(int nIDC);
    void Fail();
    BOOL HasFailed() const { return m_bFailed; }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;

private:
    BOOL m_bFailed = FALSE;
};

// Makes rControl the control's permanent object (subclassing it), once: an
// object that has its window already is left as it is.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// A combo box's selected index; -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// The index of the checked radio button in the group that starts at nIDC
// (the radio buttons up to the next WS_GROUP item); -1 for none. Setting
// checks that one and unchecks the others.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// A check box's state: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
