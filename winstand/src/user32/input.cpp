// The thread's input state: the keyboard's key states, the focus and the
// active window. Each thread has its own, as each thread of a process has on
// Windows unless it attaches its input to another's.
#include <cstring>

#include "queue.h"
#include "wndtable.h"

using namespace winstand::user;

namespace
{
// The top-level window that contains the window, or null.
HWND TopLevelOf(HWND hWnd)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    Wnd* pWnd = table.Peek(hWnd);
    while (pWnd != nullptr && (pWnd->dwStyle & WS_CHILD) != 0)
        pWnd = table.Peek(pWnd->hParent);
    return pWnd != nullptr ? pWnd->hWnd : nullptr;
}

// A window that takes the focus: it and all its ancestors are enabled and
// not minimised.
bool CanTakeFocus(HWND hWnd)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    for (Wnd* pWnd = table.Peek(hWnd); pWnd != nullptr && pWnd->hWnd != table.Desktop();
         pWnd = table.Peek(pWnd->hParent))
        if ((pWnd->dwStyle & (WS_DISABLED | WS_MINIMIZE)) != 0)
            return false;
    return true;
}

HWND ExchangeState(HWND ThreadQueue::*pState, HWND hNew)
{
    auto lock = QueueTable::Get().Lock();
    ThreadQueue& queue = QueueTable::Get().Current();
    HWND hOld = queue.*pState;
    queue.*pState = hNew;
    return hOld;
}

HWND ReadState(HWND ThreadQueue::*pState)
{
    HWND hWnd = nullptr;
    {
        auto lock = QueueTable::Get().Lock();
        hWnd = QueueTable::Get().Current().*pState;
    }
    return IsWindow(hWnd) ? hWnd : nullptr;
}
}  // namespace

SHORT WINAPI GetKeyState(int nVirtKey)
{
    auto lock = QueueTable::Get().Lock();
    const BYTE bState = QueueTable::Get().Current().abKeys[static_cast<BYTE>(nVirtKey)];
    // High bit: the key is down; low bit: it is toggled.
    return static_cast<SHORT>(((bState & 0x80) != 0 ? 0xFF80 : 0) | (bState & 0x01));
}

BOOL WINAPI GetKeyboardState(LPBYTE lpKeyState)
{
    if (lpKeyState == nullptr)
    {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    auto lock = QueueTable::Get().Lock();
    std::memcpy(lpKeyState, QueueTable::Get().Current().abKeys, 256);
    return TRUE;
}

BOOL WINAPI SetKeyboardState(LPBYTE lpKeyState)
{
    if (lpKeyState == nullptr)
    {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    auto lock = QueueTable::Get().Lock();
    std::memcpy(QueueTable::Get().Current().abKeys, lpKeyState, 256);
    return TRUE;
}

HWND WINAPI GetActiveWindow(void)
{
    return ReadState(&ThreadQueue::hActive);
}

HWND WINAPI SetActiveWindow(HWND hWnd)
{
    if (hWnd != nullptr)
    {
        const DWORD dwOwner = WindowThread(hWnd);
        if (dwOwner == 0)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (dwOwner != CurrentThreadId())
            return nullptr;
        hWnd = TopLevelOf(hWnd);
    }
    const HWND hOld = GetActiveWindow();
    if (hOld == hWnd)
        return hOld;
    // The window that loses the activation hears it first, then the one that
    // gains it; each learns about the other.
    if (hOld != nullptr)
    {
        SendMessageA(hOld, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(hOld, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hWnd));
    }
    ExchangeState(&ThreadQueue::hActive, hWnd);
    if (hWnd != nullptr)
    {
        SendMessageA(hWnd, WM_NCACTIVATE, TRUE, 0);
        SendMessageA(hWnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(hOld));
    }
    else if (HWND hFocus = GetFocus())
    {
        ExchangeState(&ThreadQueue::hFocus, nullptr);
        SendMessageA(hFocus, WM_KILLFOCUS, 0, 0);
    }
    return hOld;
}

HWND WINAPI GetFocus(void)
{
    return ReadState(&ThreadQueue::hFocus);
}

HWND WINAPI SetFocus(HWND hWnd)
{
    if (hWnd != nullptr)
    {
        const DWORD dwOwner = WindowThread(hWnd);
        if (dwOwner == 0)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // Another thread's window, or one that cannot take the focus: nothing changes.
        if (dwOwner != CurrentThreadId() || !CanTakeFocus(hWnd))
            return nullptr;
        const HWND hTop = TopLevelOf(hWnd);
        if (hTop != GetActiveWindow())
            SetActiveWindow(hTop);
    }
    const HWND hOld = GetFocus();
    if (hOld == hWnd)
        return hOld;
    if (hOld != nullptr)
        SendMessageA(hOld, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    ExchangeState(&ThreadQueue::hFocus, hWnd);
    if (hWnd != nullptr)
        SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(hOld), 0);
    return hOld;
}
