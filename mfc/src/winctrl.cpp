// The standard controls' operations: one control message each.
#include <afxwin.h>

#include <algorithm>
#include <string>

namespace
{
// An entry's whole text through its length message and its text message.
CString EntryText(HWND hWnd, UINT uLenMsg, UINT uTextMsg, int nIndex)
{
    // The length comes without the terminator and is negative for an index that has no entry.
    const LRESULT cch = ::SendMessageA(hWnd, uLenMsg, static_cast<WPARAM>(nIndex), 0);
    if (cch < 0)
        return CString();
    std::string buffer(static_cast<size_t>(cch) + 1, '\0');
    // The control writes the text and its terminator into the buffer and returns the number of
    // characters, or a negative value on failure.
    const LRESULT cchGot =
        ::SendMessageA(hWnd, uTextMsg, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buffer.data()));
    if (cchGot < 0)
        return CString();
    // The smaller count keeps the string within the buffer: with a reported length of 5, at most 5
    // of the 6 bytes are text.
    return CString(buffer.data(), static_cast<int>(std::min(cchGot, cch)));
}

int SendInt(HWND hWnd, UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    // Narrowing keeps the controls' small negative error results, such as -1 for LB_ERR.
    // Pointer-sized results must not come through here, which is why the GetItemData methods send
    // their message directly.
    return static_cast<int>(::SendMessageA(hWnd, uMsg, wParam, lParam));
}
}  // namespace

// Each control names CWnd as its base, so IsKindOf on a CButton also accepts the run-time class of
// CWnd.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)

// ---------------------------------------------------------------------------
// CButton

int CButton::GetCheck() const
{
    return SendInt(m_hWnd, BM_GETCHECK);
}

void CButton::SetCheck(int nCheck)
{
    ::SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}

UINT CButton::GetState() const
{
    return static_cast<UINT>(::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0));
}

void CButton::SetState(BOOL bHighlight)
{
    ::SendMessageA(m_hWnd, BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0);
}

UINT CButton::GetButtonStyle() const
{
    // Keeps the low byte, which holds the button's type; a style of 0x50011003 gives 0x03, without
    // the window bits and the higher button bits.
    return static_cast<UINT>(GetStyle() & 0xFF);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, BM_SETSTYLE, nStyle, static_cast<LPARAM>(bRedraw));
}

// ---------------------------------------------------------------------------
// CComboBox

int CComboBox::GetCount() const
{
    return SendInt(m_hWnd, CB_GETCOUNT);
}

int CComboBox::GetCurSel() const
{
    return SendInt(m_hWnd, CB_GETCURSEL);
}

int CComboBox::SetCurSel(int nSelect)
{
    // An index of -1 clears the selection, and the control then returns CB_ERR although nothing
    // went wrong.
    return SendInt(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect));
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    return SendInt(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex));
}

int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const
{
    // The caller's buffer must hold GetLBTextLen(nIndex) + 1 bytes; the message carries no buffer
    // size.
    return SendInt(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    // A failed read gives an empty string, which looks the same as an entry without text.
    rString = EntryText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex);
}

int CComboBox::AddString(LPCSTR lpszString)
{
    // Returns the new entry's index, which in a sorted combo box need not be the last one.
    return SendInt(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString));
}

int CComboBox::InsertString(int nIndex, LPCSTR lpszString)
{
    // Puts the entry at nIndex even in a sorted combo box; -1 appends it.
    return SendInt(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString));
}

int CComboBox::DeleteString(UINT nIndex)
{
    // Returns the number of entries left. Those behind the deleted one move down by one, so a loop
    // that deletes several should run from the end.
    return SendInt(m_hWnd, CB_DELETESTRING, nIndex);
}

void CComboBox::ResetContent()
{
    ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    // Keeps the full pointer width. The error result CB_ERR becomes a value with all bits set, the
    // same as stored data of that value.
    return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return SendInt(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData));
}

int CComboBox::FindString(int nStartAfter, LPCSTR lpszString) const
{
    // Matches the start of an entry without regard to case. The search begins after nStartAfter
    // and wraps round to the top; -1 searches from the first entry.
    return SendInt(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString));
}

int CComboBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const
{
    // Unlike FindString, the whole entry must match, still without regard to case.
    return SendInt(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind));
}

int CComboBox::SelectString(int nStartAfter, LPCSTR lpszString)
{
    // Searches as FindString does and selects the match; without a match the selection stays as it
    // was.
    return SendInt(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString));
}

// ---------------------------------------------------------------------------
// CListBox

int CListBox::GetCount() const
{
    return SendInt(m_hWnd, LB_GETCOUNT);
}

int CListBox::GetCurSel() const
{
    // Meant for single-selection list boxes; with multiple selection the control returns the entry
    // that has the focus.
    return SendInt(m_hWnd, LB_GETCURSEL);
}

int CListBox::SetCurSel(int nSelect)
{
    return SendInt(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nSelect));
}

int CListBox::GetTextLen(int nIndex) const
{
    return SendInt(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex));
}

int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const
{
    // The buffer needs GetTextLen(nIndex) + 1 bytes, as the control is not told its size.
    return SendInt(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer));
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    rString = EntryText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex);
}

int CListBox::AddString(LPCSTR lpszItem)
{
    // The returned index is where the entry landed, which depends on the sort order if the list
    // box sorts.
    return SendInt(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem));
}

int CListBox::InsertString(int nIndex, LPCSTR lpszItem)
{
    return SendInt(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem));
}

int CListBox::DeleteString(UINT nIndex)
{
    return SendInt(m_hWnd, LB_DELETESTRING, nIndex);
}

void CListBox::ResetContent()
{
    ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0);
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    // As for the combo box, an error cannot be told from stored data of -1.
    return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return SendInt(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData));
}

int CListBox::FindString(int nStartAfter, LPCSTR lpszItem) const
{
    return SendInt(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem));
}

int CListBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const
{
    return SendInt(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind));
}

int CListBox::SelectString(int nStartAfter, LPCSTR lpszItem)
{
    // Changes the selection only when an entry beginning with lpszItem is found; otherwise it
    // returns LB_ERR.
    return SendInt(m_hWnd, LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem));
}
