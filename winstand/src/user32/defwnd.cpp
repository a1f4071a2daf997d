// The default window procedure: what a window does with a message that its
// own procedure passes on.
#include <algorithm>
#include <climits>
#include <new>

#include "ansitext.h"
#include "winpos.h"
#include "wndtable.h"

using namespace winstand::user;

namespace
{
LRESULT SetText(HWND hWnd, LPCSTR pszText)
{
    LRESULT lResult = FALSE;
    WithWnd(hWnd, [&](Wnd& wnd) {
        try
        {
            wnd.sText = pszText != nullptr ? pszText : "";
            lResult = TRUE;
        }
        catch (const std::bad_alloc&)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        }
    });
    return lResult;
}

// The cursor for WM_SETCURSOR: a child asks its parent first, and a parent
// that answers TRUE has dealt with it. Over a client area the cursor is the
// class cursor of the window under the mouse (wParam), when its class has
// one; over a sizing border the sizing arrow; elsewhere the arrow.
LRESULT SetCursorFor(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    HWND hParent = nullptr;
    WithWnd(hWnd, [&](Wnd& wnd) {
        if ((wnd.dwStyle & WS_CHILD) != 0)
            hParent = wnd.hParent;
    });
    if (hParent != nullptr && hParent != GetDesktopWindow() && SendMessageA(hParent, WM_SETCURSOR, wParam, lParam) != 0)
        return TRUE;
    LPCSTR pszSystemCursor = IDC_ARROW;
    switch (static_cast<short>(LOWORD(lParam)))
    {
    case HTCLIENT:
    {
        HCURSOR hCursor = nullptr;
        WithWnd(reinterpret_cast<HWND>(wParam), [&](Wnd& wnd) { hCursor = wnd.pClass->hCursor; });
        if (hCursor == nullptr)
            return FALSE;
        SetCursor(hCursor);
        return TRUE;
    }
    case HTLEFT:
    case HTRIGHT: pszSystemCursor = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: pszSystemCursor = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: pszSystemCursor = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: pszSystemCursor = IDC_SIZENESW; break;
    default: break;
    }
    SetCursor(LoadCursorA(nullptr, pszSystemCursor));
    return TRUE;
}

// WM_ERASEBKGND: the client area filled with the class background; 0 when
// the class has none.
LRESULT EraseBackground(HWND hWnd, HDC hdc)
{
    HBRUSH hbr = nullptr;
    RECT rc{};
    WithWnd(hWnd, [&](Wnd& wnd) {
        hbr = wnd.pClass->hbrBackground;
        rc = ClientArea(wnd);
    });
    if (hbr == nullptr)
        return 0;
    FillRect(hdc, &rc, hbr);
    return 1;
}

LRESULT Paint(HWND hWnd)
{
    PAINTSTRUCT ps{};
    if (BeginPaint(hWnd, &ps) != nullptr)
        EndPaint(hWnd, &ps);
    return 0;
}

// WM_CTLCOLOR*: the colours of the system's scheme for the kind of control,
// set in its context, and the brush of its background.
LRESULT ControlColours(UINT uMsg, HDC hdc)
{
    const bool bEntry = uMsg == WM_CTLCOLOREDIT || uMsg == WM_CTLCOLORLISTBOX;
    const int nBackground = bEntry ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(nBackground));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(nBackground));
}

// WM_NCHITTEST: the client area, outside the window, or its frame.
LRESULT HitTest(HWND hWnd, LPARAM lParam)
{
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT rcWindow{};
    RECT rcClient{};
    if (!GetWindowRect(hWnd, &rcWindow) || !PtInRect(&rcWindow, pt))
        return HTNOWHERE;
    GetClientRect(hWnd, &rcClient);
    MapWindowPoints(hWnd, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    return PtInRect(&rcClient, pt) ? HTCLIENT : HTBORDER;
}

}  // namespace

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    switch (Msg)
    {
    case WM_NCCREATE:
    {
        const auto* pCreate = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (pCreate != nullptr && pCreate->lpszName != nullptr && !IS_INTRESOURCE(pCreate->lpszName))
            SetText(hWnd, pCreate->lpszName);
        return TRUE;
    }
    case WM_SETTEXT: return SetText(hWnd, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
    {
        LRESULT lResult = 0;
        WithWnd(hWnd, [&](Wnd& wnd) {
            const int cchMax = static_cast<int>(std::min<WPARAM>(wParam, INT_MAX));
            lResult = CopyTruncated(wnd.sText, reinterpret_cast<LPSTR>(lParam), cchMax);
        });
        return lResult;
    }
    case WM_GETTEXTLENGTH:
    {
        LRESULT lResult = 0;
        WithWnd(hWnd, [&](Wnd& wnd) { lResult = static_cast<LRESULT>(wnd.sText.size()); });
        return lResult;
    }
    case WM_WINDOWPOSCHANGED:
        if (lParam != 0)
            SendMoveAndSize(hWnd, reinterpret_cast<const WINDOWPOS*>(lParam)->flags);
        return 0;
    case WM_NCCALCSIZE:
    {
        // The frame that the styles give: the client area is what is left.
        auto* pRect = reinterpret_cast<RECT*>(lParam);
        if (pRect == nullptr)
            return 0;
        RECT inset{};
        WithWnd(hWnd, [&](Wnd& wnd) { inset = NonClientInsets(wnd.dwStyle, wnd.dwExStyle, false); });
        pRect->left += inset.left;
        pRect->top += inset.top;
        pRect->right = std::max(pRect->right - inset.right, pRect->left);
        pRect->bottom = std::max(pRect->bottom - inset.bottom, pRect->top);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            SetFocus(hWnd);
        return 0;
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SETCURSOR: return SetCursorFor(hWnd, wParam, lParam);
    case WM_ERASEBKGND: return EraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: return Paint(hWnd);
    case WM_NCHITTEST: return HitTest(hWnd, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: return ControlColours(Msg, reinterpret_cast<HDC>(wParam));
    default: return 0;
    }
}
