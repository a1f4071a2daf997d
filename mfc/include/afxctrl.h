// Objects for the standard controls: static texts, buttons, combo boxes and
// list boxes. They add no data to CWnd, only the control's messages.
#pragma once

#include "afxwnd.h"

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
};

class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
};

class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    int GetCount() const;
    int GetCurSel() const;
    // The index selected, or CB_ERR (also for -1, which clears the selection).
    int SetCurSel(int nSelect);
    int GetLBTextLen(int nIndex) const;
    // Copies the whole entry text; the buffer must hold GetLBTextLen + 1 bytes.
    int GetLBText(int nIndex, LPSTR lpszText) const;
    // The whole entry text, of any length; empty for an index that names no entry.
    void GetLBText(int nIndex, CString& rString) const;
    int AddString(LPCSTR lpszString);
    int InsertString(int nIndex, LPCSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    int FindString(int nStartAfter, LPCSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCSTR lpszString);
};

class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int GetTextLen(int nIndex) const;
    // Copies the whole entry text; the buffer must hold GetTextLen + 1 bytes.
    int GetText(int nIndex, LPSTR lpszBuffer) const;
    // The whole entry text, of any length; empty for an index that names no entry.
    void GetText(int nIndex, CString& rString) const;
    int AddString(LPCSTR lpszItem);
    int InsertString(int nIndex, LPCSTR lpszItem);
    int DeleteString(UINT nIndex);
    void ResetContent();
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    int FindString(int nStartAfter, LPCSTR lpszItem) const;
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCSTR lpszItem);
};
