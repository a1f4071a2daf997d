// Dialog data exchange: UpdateData and the DDX_ functions.
#include <afxwin.h>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = m_pDlgWnd != nullptr ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    // A template without this control fails the whole exchange, and UpdateData returns FALSE.
    if (hWndCtrl == nullptr)
    {
        Fail();
        return nullptr;
    }
    m_hWndLastControl = hWndCtrl;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // Never reset: once set, ControlOf returns null and the remaining DDX_ calls of this pass
    // leave their variables and controls alone.
    m_bFailed = TRUE;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    if (m_hWnd == nullptr)
        return FALSE;
    // Nothing is rolled back on failure: variables that were saved before the failing step keep
    // their new values.
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.HasFailed();
}

void CWnd::DoDataExchange(CDataExchange*) {}

namespace
{
// The control of an exchange that has not failed yet; null otherwise.
HWND ControlOf(CDataExchange* pDX, int nIDC)
{
    return pDX->HasFailed() ? nullptr : pDX->PrepareCtrl(nIDC);
}

bool IsButtonClass(HWND hWnd)
{
    // Room for seven characters and the NUL, one more than "button" needs. A longer name is cut to
    // seven, so it fails the length test instead of passing as a match.
    char szClass[8] = {};
    if (::GetClassNameA(hWnd, szClass, sizeof szClass) != 6)
        return false;
    const char* pszButton = "button";
    for (int i = 0; i < 6; ++i)
    {
        const char c = szClass[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c) != pszButton[i])
            return false;
    }
    return true;
}

bool IsRadioButton(HWND hWnd)
{
    if (!IsButtonClass(hWnd))
        return false;
    // The button type is a number in the low bits, not a set of flags, so it is masked out and
    // compared as a whole.
    const DWORD dwType = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)) & BS_TYPEMASK;
    return dwType == BS_RADIOBUTTON || dwType == BS_AUTORADIOBUTTON;
}
}  // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A control object that already has its window is left alone, so later exchanges do not
    // subclass it again.
    if (rControl.m_hWnd != nullptr)
        return;
    HWND hWndCtrl = ControlOf(pDX, nIDC);
    if (hWndCtrl != nullptr && !rControl.SubclassWindow(hWndCtrl))
        pDX->Fail();
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = ControlOf(pDX, nIDC);
    if (hWndCtrl == nullptr)
        return;
    // No selection is -1 in both directions: CB_GETCURSEL returns it, and CB_SETCURSEL with -1
    // clears the selection.
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The value is the position of the checked button among the radio buttons of the group that starts
// at nIDC. With three buttons and the second checked, saving gives 1; loading 1 checks the second
// and clears the others. A value of -1 stands for none checked.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = ControlOf(pDX, nIDC);
    if (hWndCtrl == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int iButton = 0;
    do
    {
        if (IsRadioButton(hWndCtrl))
        {
            if (pDX->m_bSaveAndValidate)
            {
                if (::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0) != BST_UNCHECKED && value == -1)
                    value = iButton;
            }
            else
            {
                ::SendMessageA(hWndCtrl, BM_SETCHECK, iButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            // Counts radio buttons only, so a label between two of them does not shift the
            // numbers.
            ++iButton;
        }
        // Follows the sibling order of the windows up to the next control with WS_GROUP. The first
        // control is handled before the test, since it normally carries that style itself.
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != nullptr && (::GetWindowLongA(hWndCtrl, GWL_STYLE) & WS_GROUP) == 0);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = ControlOf(pDX, nIDC);
    if (hWndCtrl == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
    {
        value = static_cast<int>(::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0));
        return;
    }
    // A value that is no state clears the box.
    const int nState = value >= BST_UNCHECKED && value <= BST_INDETERMINATE ? value : BST_UNCHECKED;
    ::SendMessageA(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(nState), 0);
}
