// Visibility, enabling, position, size and z-order of windows.
//
// A window's rectangle is kept in its parent's client coordinates; the
// desktop's client area is the screen. The non-client frame follows a fixed
// set of metrics (no themes, no scroll bars, no menus).
#include "winpos.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "../gdi32/gdi_internal.h"

using namespace winstand::user;

namespace
{
// NonClientInsets picks at most one of the three frame widths and adds the other metrics to it.
// CalcClientArea works from a window's kept insets instead, so a change here reaches a window only
// through code that calls NonClientInsets.
constexpr LONG kBorder = 1;       // thin border
constexpr LONG kDialogFrame = 3;  // modal dialog frame
constexpr LONG kSizingFrame = 4;  // resizable frame
constexpr LONG kCaption = 19;     // caption bar including its bottom line
constexpr LONG kToolCaption = 15;
constexpr LONG kMenuBar = 19;
constexpr LONG kClientEdge = 2;
constexpr LONG kStaticEdge = 1;

// The screen position of the window's client area's origin.
POINT ClientOrigin(WindowTable& table, const Wnd& wnd)
{
    POINT pt{0, 0};
    // Each step adds the client corner of one window within its parent, so the sum is in the
    // coordinates of the topmost ancestor. A child whose client area starts at (10, 20) in a
    // parent whose client area starts at (104, 123) gives (114, 143). The callers hold the table's
    // lock for the whole walk.
    for (const Wnd* p = &wnd; p != nullptr; p = table.Peek(p->hParent))
    {
        const RECT rc = ClientRectInParent(*p);
        pt.x += rc.left;
        pt.y += rc.top;
    }
    return pt;
}

// A window that becomes visible is painted whole, and so are its visible
// descendants, which become visible with it. Collects them, parents first.
// Nothing changes while an ancestor is hidden: showing the ancestor paints.
void NeedsPainting(WindowTable& table, Wnd& wnd, std::vector<HWND>& shown)
{
    // Only ancestors are tested here, not the window itself. The caller must set WS_VISIBLE on the
    // window first: the recursion repeats this test for each child and would stop at a parent
    // still marked hidden.
    for (const Wnd* pUp = table.Peek(wnd.hParent); pUp != nullptr; pUp = table.Peek(pUp->hParent))
        if ((pUp->dwStyle & WS_VISIBLE) == 0)
            return;
    Invalidate(wnd, ClientArea(wnd), true);
    // Handles are collected instead of erasing here, because erasing sends messages and the
    // callers are still inside their locked section.
    shown.push_back(wnd.hWnd);
    for (HWND hChild : wnd.children)
        if (Wnd* pChild = table.Peek(hChild); pChild != nullptr && (pChild->dwStyle & WS_VISIBLE) != 0)
            NeedsPainting(table, *pChild, shown);
}

// As on Windows, the backgrounds of windows that were just shown are erased
// at once; their painting waits for WM_PAINT.
void EraseShown(const std::vector<HWND>& shown)
{
    for (HWND hWnd : shown)
        EraseNow(hWnd);
}

// Moves the window within its parent's list of children, where the front is the top of the
// z-order. A window without a parent, or one missing from the list, stays as it is. The caller
// must hold the lock.
void Reorder(WindowTable& table, Wnd& wnd, HWND hInsertAfter)
{
    Wnd* pParent = table.Peek(wnd.hParent);
    if (pParent == nullptr)
        return;
    std::vector<HWND>& siblings = pParent->children;
    auto it = std::find(siblings.begin(), siblings.end(), wnd.hWnd);
    if (it == siblings.end())
        return;
    // There is no separate topmost band: all three values move the window to the front of its
    // siblings.
    if (hInsertAfter == HWND_TOP || hInsertAfter == HWND_TOPMOST || hInsertAfter == HWND_NOTOPMOST)
    {
        siblings.erase(it);
        siblings.insert(siblings.begin(), wnd.hWnd);
    }
    else if (hInsertAfter == HWND_BOTTOM)
    {
        siblings.erase(it);
        siblings.push_back(wnd.hWnd);
    }
    else if (hInsertAfter != wnd.hWnd && std::find(siblings.begin(), siblings.end(), hInsertAfter) != siblings.end())
    {
        siblings.erase(it);
        // The sibling is looked up again because the erase may have shifted it and made earlier
        // iterators invalid. Moving A behind B in {A, B, C} first leaves {B, C}, then gives {B, A,
        // C}.
        siblings.insert(std::next(std::find(siblings.begin(), siblings.end(), hInsertAfter)), wnd.hWnd);
    }
}
}  // namespace

namespace winstand::user
{
RECT NonClientInsets(DWORD dwStyle, DWORD dwExStyle, bool bMenu)
{
    // The order of the tests matters: a sizing frame wins over a dialog frame, and that over a
    // thin border. WS_DLGFRAME counts only without WS_BORDER, as both together mean a caption. A
    // window that is neither WS_CHILD nor WS_POPUP gets a thin border even if it asks for none.
    LONG frame = 0;
    if ((dwStyle & WS_THICKFRAME) != 0)
        frame = kSizingFrame;
    else if ((dwExStyle & WS_EX_DLGMODALFRAME) != 0 || (dwStyle & (WS_DLGFRAME | WS_BORDER)) == WS_DLGFRAME)
        frame = kDialogFrame;
    else if ((dwStyle & WS_BORDER) != 0 || (dwStyle & (WS_CHILD | WS_POPUP)) == 0)
        frame = kBorder;
    RECT inset{frame, frame, frame, frame};
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME combined, so both bits must be compared; a test for
    // nonzero would give a caption to any bordered window. With a sizing frame the top inset
    // becomes 4 + 19 = 23, and with a menu 42.
    if ((dwStyle & WS_CAPTION) == WS_CAPTION)
        inset.top += (dwExStyle & WS_EX_TOOLWINDOW) != 0 ? kToolCaption : kCaption;
    if (bMenu)
        inset.top += kMenuBar;
    // The two edges add up when both styles are set, giving 3 more on each side.
    LONG edge = 0;
    if ((dwExStyle & WS_EX_CLIENTEDGE) != 0)
        edge += kClientEdge;
    if ((dwExStyle & WS_EX_STATICEDGE) != 0)
        edge += kStaticEdge;
    inset.left += edge;
    inset.top += edge;
    inset.right += edge;
    inset.bottom += edge;
    return inset;
}

RECT ClientRectInParent(const Wnd& wnd)
{
    const RECT& inset = wnd.rcInsets;
    RECT rc{wnd.rcWindow.left + inset.left, wnd.rcWindow.top + inset.top, wnd.rcWindow.right - inset.right,
            wnd.rcWindow.bottom - inset.bottom};
    // A window smaller than its frame gets an empty client area, not an inverted one. With a
    // window from 10 to 15 across and side insets of 4, left is 14 and right would be 11, so right
    // is raised to 14.
    rc.right = std::max(rc.right, rc.left);
    rc.bottom = std::max(rc.bottom, rc.top);
    return rc;
}

void CalcClientArea(HWND hWnd, bool bValidRects)
{
    NCCALCSIZE_PARAMS params{};
    if (!WithWnd(hWnd, [&](Wnd& wnd) {
            params.rgrc[0] = wnd.rcWindow;
            params.rgrc[1] = wnd.rcWindow;
            params.rgrc[2] = ClientRectInParent(wnd);
        }))
        return;
    // Kept apart because the window overwrites rgrc[0] with its client rectangle. The insets are
    // the difference between the two.
    const RECT rcWindow = params.rgrc[0];
    // rgrc[0] is the first member of the structure, so the same address also serves as the plain
    // RECT that a wParam of FALSE promises.
    SendMessageA(hWnd, WM_NCCALCSIZE, bValidRects ? TRUE : FALSE, reinterpret_cast<LPARAM>(&params));
    const RECT& rcClient = params.rgrc[0];
    // The window is looked up again since its procedure has run in between. For a window {10, 10,
    // 110, 60} and the answer {14, 33, 106, 56}, the insets become 4, 23, 4, 4. An answer reaching
    // outside the window is cut to an inset of 0.
    WithWnd(hWnd, [&](Wnd& wnd) {
        wnd.rcInsets = RECT{
            std::max<LONG>(rcClient.left - rcWindow.left, 0), std::max<LONG>(rcClient.top - rcWindow.top, 0),
            std::max<LONG>(rcWindow.right - rcClient.right, 0), std::max<LONG>(rcWindow.bottom - rcClient.bottom, 0)};
    });
}

RECT ClientArea(const Wnd& wnd)
{
    const RECT rc = ClientRectInParent(wnd);
    return RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top};
}

void Invalidate(Wnd& wnd, const RECT& rc, bool bErase)
{
    const RECT rcArea = ClientArea(wnd);
    RECT rcAdded{};
    // When rc misses the client area nothing changes, and erasing does not become due either.
    if (!IntersectRect(&rcAdded, &rc, &rcArea))
        return;
    UnionRect(&wnd.rcUpdate, &wnd.rcUpdate, &rcAdded);
    if (bErase)
        wnd.bErasePending = true;
}

void Validate(Wnd& wnd, const RECT& rc)
{
    // SubtractRect cuts only when the rest is still a rectangle. From {0, 0, 100, 100}, taking {0,
    // 0, 50, 100} leaves {50, 0, 100, 100}, but taking {0, 0, 50, 50} leaves everything to be
    // painted.
    SubtractRect(&wnd.rcUpdate, &wnd.rcUpdate, &rc);
    if (IsRectEmpty(&wnd.rcUpdate))
    {
        SetRectEmpty(&wnd.rcUpdate);
        wnd.bErasePending = false;
    }
}

bool EraseIfDue(HWND hWnd, HDC hdc)
{
    bool bDue = false;
    // The flag is cleared before the message goes out, so a nested call does not erase twice, and
    // an Invalidate made by the handler can make erasing due again.
    WithWnd(hWnd, [&](Wnd& wnd) { bDue = std::exchange(wnd.bErasePending, false); });
    if (!bDue)
        return true;
    return SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
}

void EraseNow(HWND hWnd)
{
    bool bDue = false;
    // Only looks at the flag, to avoid opening a context for nothing. EraseIfDue has to find it
    // still set, as it clears it itself.
    WithWnd(hWnd, [&](Wnd& wnd) { bDue = wnd.bErasePending; });
    if (!bDue)
        return;
    const HDC hdc = winstand::gdi::OpenWindowDC(hWnd);
    EraseIfDue(hWnd, hdc);
    winstand::gdi::CloseWindowDC(hdc);
}

void SendMoveAndSize(HWND hWnd, UINT uFlags)
{
    RECT rc{};
    // Both messages report this one snapshot, even if the handler of WM_MOVE changes the window.
    if (!WithWnd(hWnd, [&](Wnd& wnd) { rc = ClientRectInParent(wnd); }))
        return;
    if ((uFlags & SWP_NOMOVE) == 0)
        SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(rc.left, rc.top));
    if ((uFlags & SWP_NOSIZE) == 0)
        SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right - rc.left, rc.bottom - rc.top));
}
}  // namespace winstand::user

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    bool bWasVisible = false;
    if (!WithWnd(hWnd, [&](Wnd& wnd) { bWasVisible = (wnd.dwStyle & WS_VISIBLE) != 0; }))
        return FALSE;
    // Every command other than SW_HIDE simply shows the window.
    const bool bShow = nCmdShow != SW_HIDE;
    if (bShow != bWasVisible)
    {
        // Sent before the style changes, so the handler still sees the old visibility.
        SendMessageA(hWnd, WM_SHOWWINDOW, bShow ? TRUE : FALSE, 0);
        std::vector<HWND> shown;
        WithWnd(hWnd, [&](Wnd& wnd) {
            if (bShow)
            {
                wnd.dwStyle |= WS_VISIBLE;
                NeedsPainting(WindowTable::Get(), wnd, shown);
            }
            else
            {
                wnd.dwStyle &= ~static_cast<DWORD>(WS_VISIBLE);
            }
        });
        EraseShown(shown);
    }
    return bWasVisible ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    const Wnd* pWnd = table.Peek(hWnd);
    if (pWnd == nullptr)
        return FALSE;
    // The window counts as visible only if all its ancestors are too, whereas ShowWindow returns
    // the window's own previous style bit.
    for (; pWnd != nullptr; pWnd = table.Peek(pWnd->hParent))
        if ((pWnd->dwStyle & WS_VISIBLE) == 0)
            return FALSE;
    return TRUE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable)
{
    bool bWasDisabled = false;
    bool bChanged = false;
    if (!WithWnd(hWnd, [&](Wnd& wnd) {
            bWasDisabled = (wnd.dwStyle & WS_DISABLED) != 0;
            // True when a disabled window is enabled or an enabled one disabled; WM_ENABLE is sent
            // only then.
            bChanged = bWasDisabled == (bEnable != FALSE);
            if (bEnable)
                wnd.dwStyle &= ~static_cast<DWORD>(WS_DISABLED);
            else
                wnd.dwStyle |= WS_DISABLED;
        }))
        return FALSE;
    if (bChanged)
        SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return bWasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd)
{
    BOOL bEnabled = FALSE;
    WithWnd(hWnd, [&](Wnd& wnd) { bEnabled = (wnd.dwStyle & WS_DISABLED) == 0 ? TRUE : FALSE; });
    return bEnabled;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    if (lpRect == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    const Wnd* pWnd = table.Find(hWnd);
    if (pWnd == nullptr)
        return FALSE;
    POINT origin{0, 0};
    // rcWindow is relative to the parent's client area, so the parent's origin is added, not the
    // window's own.
    if (const Wnd* pParent = table.Peek(pWnd->hParent))
        origin = ClientOrigin(table, *pParent);
    *lpRect = pWnd->rcWindow;
    OffsetRect(lpRect, origin.x, origin.y);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    if (lpRect == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithWnd(hWnd,
                   [&](Wnd& wnd) {
                       const RECT rc = ClientRectInParent(wnd);
                       *lpRect = RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top};
                   })
               ? TRUE
               : FALSE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    WindowTable& table = WindowTable::Get();
    WINDOWPOS pos{hWnd, hWndInsertAfter, X, Y, std::max(cx, 0), std::max(cy, 0), uFlags};
    {
        auto lock = table.Lock();
        Wnd* pWnd = table.Find(hWnd);
        if (pWnd == nullptr)
            return FALSE;
        if (hWnd == table.Desktop())
        {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Fields the caller told us to ignore are filled with current values, so
        // WM_WINDOWPOSCHANGING shows a complete position and the new rectangle can be built
        // without looking at the flags.
        if ((uFlags & SWP_NOMOVE) != 0)
        {
            pos.x = pWnd->rcWindow.left;
            pos.y = pWnd->rcWindow.top;
        }
        if ((uFlags & SWP_NOSIZE) != 0)
        {
            pos.cx = pWnd->rcWindow.right - pWnd->rcWindow.left;
            pos.cy = pWnd->rcWindow.bottom - pWnd->rcWindow.top;
        }
    }
    // Sent outside the lock. The window may edit pos, so from here on pos.flags counts, not
    // uFlags.
    if ((uFlags & SWP_NOSENDCHANGING) == 0)
        SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    std::vector<HWND> shown;
    {
        auto lock = table.Lock();
        // The earlier pointer is not reused, because the handler may have destroyed the window.
        Wnd* pWnd = table.Find(hWnd);
        if (pWnd == nullptr)
            return FALSE;
        // The size is clamped again because the window may have written a negative one into pos.
        // The sums are made in 64 bits, as overflow of a signed int is undefined.
        const RECT rcNew{pos.x, pos.y, static_cast<LONG>(static_cast<int64_t>(pos.x) + std::max(pos.cx, 0)),
                         static_cast<LONG>(static_cast<int64_t>(pos.y) + std::max(pos.cy, 0))};
        // What did not change is reported as not changed.
        if (rcNew.left == pWnd->rcWindow.left && rcNew.top == pWnd->rcWindow.top)
            pos.flags |= SWP_NOMOVE;
        if (rcNew.right - rcNew.left == pWnd->rcWindow.right - pWnd->rcWindow.left &&
            rcNew.bottom - rcNew.top == pWnd->rcWindow.bottom - pWnd->rcWindow.top)
            pos.flags |= SWP_NOSIZE;
        pWnd->rcWindow = rcNew;
        if ((pos.flags & SWP_NOZORDER) == 0)
            Reorder(table, *pWnd, pos.hwndInsertAfter);
        if ((pos.flags & SWP_SHOWWINDOW) != 0 && (pWnd->dwStyle & WS_VISIBLE) == 0)
        {
            pWnd->dwStyle |= WS_VISIBLE;
            NeedsPainting(table, *pWnd, shown);
        }
        else if ((pos.flags & SWP_HIDEWINDOW) != 0)
            pWnd->dwStyle &= ~static_cast<DWORD>(WS_VISIBLE);
    }
    // Comes after the locked block because it sends a message, and before EraseShown so that
    // backgrounds are erased with the new insets in place.
    if ((pos.flags & SWP_NOSIZE) == 0 || (pos.flags & SWP_FRAMECHANGED) != 0)
        CalcClientArea(hWnd, true);
    EraseShown(shown);
    SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    // The null handle equals HWND_TOP, so without SWP_NOZORDER every move would also raise the
    // window.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    if (lpPoint == nullptr)
        return FALSE;
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    const Wnd* pWnd = table.Find(hWnd);
    if (pWnd == nullptr)
        return FALSE;
    const POINT origin = ClientOrigin(table, *pWnd);
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    if (lpPoint == nullptr)
        return FALSE;
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    const Wnd* pWnd = table.Find(hWnd);
    if (pWnd == nullptr)
        return FALSE;
    const POINT origin = ClientOrigin(table, *pWnd);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    POINT from{0, 0};
    POINT to{0, 0};
    // A null handle stands for the screen, whose origin is (0, 0). Both windows are resolved
    // before any point is touched, so a failure leaves the array unchanged.
    if (hWndFrom != nullptr)
    {
        const Wnd* pFrom = table.Find(hWndFrom);
        if (pFrom == nullptr)
            return 0;
        from = ClientOrigin(table, *pFrom);
    }
    if (hWndTo != nullptr)
    {
        const Wnd* pTo = table.Find(hWndTo);
        if (pTo == nullptr)
            return 0;
        to = ClientOrigin(table, *pTo);
    }
    // With origins (100, 50) and (30, 20), each point moves by (70, 30).
    const LONG dx = from.x - to.x;
    const LONG dy = from.y - to.y;
    for (UINT i = 0; lpPoints != nullptr && i < cPoints; ++i)
    {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // An offset of (0, 0) returns the same 0 as a failure; clearing the last error lets the caller
    // tell them apart.
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (lpRect == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Grows a client rectangle by the insets its styles imply, the reverse of ClientRectInParent.
    // For WS_OVERLAPPEDWINDOW without a menu, {0, 0, 200, 100} becomes {-4, -23, 204, 104}.
    const RECT inset = NonClientInsets(dwStyle, dwExStyle, bMenu != FALSE);
    lpRect->left -= inset.left;
    lpRect->top -= inset.top;
    lpRect->right += inset.right;
    lpRect->bottom += inset.bottom;
    return TRUE;
}
