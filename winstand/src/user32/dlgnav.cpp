// Moving among a dialog's controls: the tab order (visible, enabled controls
// with WS_TABSTOP, in z-order, wrapping around) and the groups (from a
// control with WS_GROUP up to the next one). A control is reached by its own
// styles: hidden or disabled ones are passed over whatever their parent is.
#include <algorithm>
#include <vector>

#include "wndtable.h"

using namespace winstand::user;

namespace
{
struct Sibling
{
    HWND hWnd;
    DWORD dwStyle;
};

bool Reachable(const Sibling& s)
{
    return (s.dwStyle & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

// The dialog's children in z-order with their styles; false when hCtl (if
// given) is none of them.
bool ChildrenOf(HWND hDlg, HWND hCtl, std::vector<Sibling>& children, size_t& iCtl)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    Wnd* pDlg = table.Find(hDlg);
    if (pDlg == nullptr)
        return false;
    iCtl = SIZE_MAX;
    for (HWND hChild : pDlg->children)
        if (Wnd* pChild = table.Peek(hChild))
        {
            if (hChild == hCtl)
                iCtl = children.size();
            children.push_back(Sibling{hChild, pChild->dwStyle});
        }
    return hCtl == nullptr || iCtl != SIZE_MAX;
}
}  // namespace

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    std::vector<Sibling> children;
    size_t iCtl = 0;
    if (!ChildrenOf(hDlg, hCtl, children, iCtl) || children.empty())
        return nullptr;
    const size_t n = children.size();
    // Without a control the walk starts before the first (or after the last).
    const size_t iStart = hCtl == nullptr ? (bPrevious ? 0 : n - 1) : iCtl;
    for (size_t k = 1; k <= n; ++k)
    {
        const size_t i = bPrevious ? (iStart + n - k) % n : (iStart + k) % n;
        if (Reachable(children[i]) && (children[i].dwStyle & WS_TABSTOP) != 0)
            return children[i].hWnd;
    }
    return hCtl;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    std::vector<Sibling> children;
    size_t iCtl = 0;
    if (!ChildrenOf(hDlg, hCtl, children, iCtl) || children.empty())
        return nullptr;
    if (hCtl == nullptr)
        iCtl = 0;
    // The group: from the nearest WS_GROUP at or before the control up to the
    // next WS_GROUP.
    size_t iFirst = iCtl;
    while (iFirst > 0 && (children[iFirst].dwStyle & WS_GROUP) == 0)
        --iFirst;
    size_t iEnd = iCtl + 1;
    while (iEnd < children.size() && (children[iEnd].dwStyle & WS_GROUP) == 0)
        ++iEnd;
    const size_t n = iEnd - iFirst;
    const size_t iStart = iCtl - iFirst;
    for (size_t k = 1; k < n; ++k)
    {
        const size_t i = iFirst + (bPrevious ? (iStart + n - k) % n : (iStart + k) % n);
        if (Reachable(children[i]))
            return children[i].hWnd;
    }
    return children[iCtl].hWnd;
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    std::vector<Sibling> children;
    size_t iCtl = 0;
    if (!ChildrenOf(hDlg, nullptr, children, iCtl))
        return FALSE;
    for (const Sibling& child : children)
    {
        const int id = GetDlgCtrlID(child.hWnd);
        if (id >= nIDFirstButton && id <= nIDLastButton)
            SendMessageA(child.hWnd, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}
