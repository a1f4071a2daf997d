// Painting: the update region of windows (InvalidateRect, ValidateRect,
// RedrawWindow, GetUpdateRect), WM_PAINT for windows that need it
// (UpdateWindow, RDW_UPDATENOW) and the painting context of BeginPaint.
//
// An invalidation reaches a window's children (within the part of the
// client area that they cover) with RDW_ALLCHILDREN, or unless
// RDW_NOCHILDREN is given or the window clips its children
// (WS_CLIPCHILDREN). Windows that are not visible are left as they are.
#include "paint.h"

#include <vector>

#include "../gdi32/gdi_internal.h"
#include "winpos.h"
#include "wndtable.h"

using namespace winstand::user;

namespace
{
constexpr UINT kKnownFlags = RDW_INVALIDATE | RDW_ERASE | RDW_VALIDATE | RDW_NOERASE | RDW_NOCHILDREN |
                             RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW;

// The window and every ancestor are visible. Requires the lock.
bool IsDrawable(WindowTable& table, const Wnd& wnd)
{
    for (const Wnd* p = &wnd; p != nullptr; p = table.Peek(p->hParent))
        if ((p->dwStyle & WS_VISIBLE) == 0)
            return false;
    return true;
}

bool ReachesChildren(const Wnd& wnd, UINT flags)
{
    if ((flags & RDW_ALLCHILDREN) != 0)
        return true;
    return (flags & RDW_NOCHILDREN) == 0 && (wnd.dwStyle & WS_CLIPCHILDREN) == 0;
}

// Changes the update region of the window and of the children it reaches;
// rc is in the window's client coordinates. Collects the windows reached,
// parents first. Requires the lock.
void ChangeUpdate(WindowTable& table, Wnd& wnd, const RECT& rc, UINT flags, std::vector<HWND>& reached)
{
    if ((wnd.dwStyle & WS_VISIBLE) == 0)
        return;
    reached.push_back(wnd.hWnd);
    if ((flags & RDW_INVALIDATE) != 0)
        Invalidate(wnd, rc, (flags & RDW_ERASE) != 0);
    if ((flags & RDW_VALIDATE) != 0)
        Validate(wnd, rc);
    if ((flags & RDW_NOERASE) != 0)
        wnd.bErasePending = false;
    if (!ReachesChildren(wnd, flags))
        return;
    for (HWND hChild : wnd.children)
    {
        Wnd* pChild = table.Peek(hChild);
        if (pChild == nullptr)
            continue;
        // The part of rc that the child's client area covers, in its coordinates.
        const RECT rcChild = ClientRectInParent(*pChild);
        RECT rcPart{};
        if (!IntersectRect(&rcPart, &rc, &rcChild))
            continue;
        OffsetRect(&rcPart, -rcChild.left, -rcChild.top);
        ChangeUpdate(table, *pChild, rcPart, flags, reached);
    }
}

// WM_PAINT; a due erase comes with the procedure's BeginPaint.
void PaintNow(HWND hWnd)
{
    bool bNeeds = false;
    WithWnd(hWnd, [&](Wnd& wnd) { bNeeds = !IsRectEmpty(&wnd.rcUpdate); });
    if (bNeeds)
        SendMessageA(hWnd, WM_PAINT, 0, 0);
}

HWND FirstToPaint(WindowTable& table, const Wnd& wnd, DWORD dwThreadId)
{
    if ((wnd.dwStyle & WS_VISIBLE) == 0)
        return nullptr;
    if (wnd.dwThreadId == dwThreadId && !IsRectEmpty(&wnd.rcUpdate))
        return wnd.hWnd;
    for (HWND hChild : wnd.children)
        if (const Wnd* pChild = table.Peek(hChild))
            if (HWND hFound = FirstToPaint(table, *pChild, dwThreadId))
                return hFound;
    return nullptr;
}
}  // namespace

namespace winstand::user
{
HWND FindWindowToPaint(DWORD dwThreadId)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    const Wnd* pDesktop = table.Peek(table.Desktop());
    if (pDesktop == nullptr)
        return nullptr;
    for (HWND hTop : pDesktop->children)
        if (const Wnd* pTop = table.Peek(hTop))
            if (HWND hFound = FirstToPaint(table, *pTop, dwThreadId))
                return hFound;
    return nullptr;
}
}  // namespace winstand::user

BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    if (hrgnUpdate != nullptr || (flags & ~kKnownFlags) != 0 ||
        (flags & (RDW_INVALIDATE | RDW_VALIDATE)) == (RDW_INVALIDATE | RDW_VALIDATE))
    {
        // The stand-in has no regions, no frames and no internal painting.
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> reached;
    {
        WindowTable& table = WindowTable::Get();
        auto lock = table.Lock();
        Wnd* pWnd = table.Find(hWnd);
        if (pWnd == nullptr)
            return FALSE;
        if (!IsDrawable(table, *pWnd))
            return TRUE;
        const RECT rc = lprcUpdate != nullptr ? *lprcUpdate : ClientArea(*pWnd);
        ChangeUpdate(table, *pWnd, rc, flags, reached);
    }
    if ((flags & RDW_ERASENOW) != 0)
        for (HWND hReached : reached)
            EraseNow(hReached);
    if ((flags & RDW_UPDATENOW) != 0)
        for (HWND hReached : reached)
            PaintNow(hReached);
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect)
{
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_VALIDATE);
}

BOOL WINAPI UpdateWindow(HWND hWnd)
{
    return RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    RECT rc{};
    if (!WithWnd(hWnd, [&](Wnd& wnd) { rc = wnd.rcUpdate; }))
        return FALSE;
    if (lpRect != nullptr)
        *lpRect = rc;
    if (IsRectEmpty(&rc))
        return FALSE;
    if (bErase)
        EraseNow(hWnd);
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (lpPaint == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RECT rcPaint{};
    if (!WithWnd(hWnd, [&](Wnd& wnd) { rcPaint = wnd.rcUpdate; }))
        return nullptr;
    const HDC hdc = winstand::gdi::OpenWindowDC(hWnd);
    if (hdc == nullptr)
        return nullptr;
    const bool bErased = EraseIfDue(hWnd, hdc);
    // What the window gets to paint is valid from now on.
    WithWnd(hWnd, [&](Wnd& wnd) { Validate(wnd, rcPaint); });
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = hdc;
    lpPaint->fErase = bErased ? FALSE : TRUE;
    lpPaint->rcPaint = rcPaint;
    return hdc;
}

BOOL WINAPI EndPaint(HWND /*hWnd*/, const PAINTSTRUCT* lpPaint)
{
    if (lpPaint == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    winstand::gdi::CloseWindowDC(lpPaint->hdc);
    return TRUE;
}
