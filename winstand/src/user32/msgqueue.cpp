// Posting and reading messages: the thread's queue gives, in this order,
// what other threads sent (run at once, never returned), posted messages,
// WM_QUIT once nothing else is posted, WM_PAINT for a window that needs
// painting, and WM_TIMER for a timer that is due.
// A thread that waits for a message sleeps on its queue's condition variable
// until something arrives or its next timer is due.
#include <algorithm>
#include <new>
#include <optional>

#include "frontend.h"
#include "paint.h"
#include "queue.h"
#include "wndtable.h"

using namespace winstand::user;

namespace
{
struct Filter
{
    HWND hWnd;
    UINT uMin;
    UINT uMax;

    bool MessageInRange(UINT uMsg) const { return (uMin == 0 && uMax == 0) || (uMsg >= uMin && uMsg <= uMax); }
    // A window filter takes the window's messages and its descendants'; -1
    // takes only the messages posted to the thread.
    bool WindowMatches(HWND hMsgWnd) const
    {
        if (hWnd == nullptr)
            return true;
        if (hWnd == reinterpret_cast<HWND>(-1))
            return hMsgWnd == nullptr;
        return hMsgWnd != nullptr && (hMsgWnd == hWnd || IsChild(hWnd, hMsgWnd));
    }
    bool Matches(const MSG& msg) const { return MessageInRange(msg.message) && WindowMatches(msg.hwnd); }
};

MSG MakeMsg(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = uMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    return msg;
}

// Takes (or, without PM_REMOVE, copies) the first message that the filter
// lets through. Requires the queue lock.
bool TakeMessage(ThreadQueue& queue, const Filter& filter, bool bRemove, MSG& out)
{
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it)
    {
        if (!filter.Matches(*it))
            continue;
        out = *it;
        if (bRemove)
            queue.posted.erase(it);
        return true;
    }
    if (queue.bQuit && filter.MessageInRange(WM_QUIT))
    {
        out = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(queue.iQuitCode), 0);
        if (bRemove)
            queue.bQuit = false;
        return true;
    }
    if (filter.MessageInRange(WM_PAINT))
    {
        // It stays until the window's procedure validates the window.
        const HWND hPaint = FindWindowToPaint(queue.dwThreadId);
        if (hPaint != nullptr && filter.WindowMatches(hPaint))
        {
            out = MakeMsg(hPaint, WM_PAINT, 0, 0);
            return true;
        }
    }
    const Clock::time_point now = Clock::now();
    Timer* pDue = nullptr;
    for (Timer& timer : queue.timers)
        if (timer.due <= now && filter.MessageInRange(WM_TIMER) && filter.WindowMatches(timer.hWnd) &&
            (pDue == nullptr || timer.due < pDue->due))
            pDue = &timer;
    if (pDue == nullptr)
        return false;
    out = MakeMsg(pDue->hWnd, WM_TIMER, pDue->id, reinterpret_cast<LPARAM>(pDue->pfnProc));
    if (bRemove)
        pDue->due = now + std::chrono::milliseconds(pDue->uElapse);
    return true;
}

std::optional<Clock::time_point> NextTimerDue(const ThreadQueue& queue)
{
    std::optional<Clock::time_point> next;
    for (const Timer& timer : queue.timers)
        if (!next || timer.due < *next)
            next = timer.due;
    return next;
}

// Lets an attached front end wait for its user until the next timer is due,
// with the queue unlocked; false, with the lock kept all along, when none is
// set. After a true the caller looks at its queue again before it sleeps,
// since what arrived meanwhile woke nobody.
bool WaitForFrontEnd(const ThreadQueue& queue, std::unique_lock<std::mutex>& lock)
{
    if (!FrontEndWaitIsSet())
        return false;
    DWORD dwTimeout = INFINITE;
    if (const auto next = NextTimerDue(queue))
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
        dwTimeout = static_cast<DWORD>(std::clamp<long long>(left, 0, INFINITE - 1));
    }
    lock.unlock();
    RunFrontEndWait(dwTimeout);
    lock.lock();
    return true;
}

void WaitForMore(ThreadQueue& queue, std::unique_lock<std::mutex>& lock)
{
    if (const auto next = NextTimerDue(queue))
        queue.cv.wait_until(lock, *next);
    else
        queue.cv.wait(lock);
}

bool ValidFilterWindow(HWND hWnd)
{
    if (hWnd == nullptr || hWnd == reinterpret_cast<HWND>(-1) || IsWindow(hWnd))
        return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

BOOL Post(DWORD dwThreadId, const MSG& msg, DWORD dwErrorWhenNoQueue)
{
    QueueTable& queues = QueueTable::Get();
    auto lock = queues.Lock();
    ThreadQueue* pQueue = queues.Find(dwThreadId);
    if (pQueue == nullptr)
    {
        SetLastError(dwErrorWhenNoQueue);
        return FALSE;
    }
    try
    {
        pQueue->posted.push_back(msg);
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    pQueue->cv.notify_all();
    return TRUE;
}

// The character that a key gives on a US keyboard layout, or 0.
char CharacterOfKey(WPARAM vk, bool bShift)
{
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<char>(bShift ? vk : vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9')
        return bShift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
    switch (vk)
    {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return '\x1b';
    default: return 0;
    }
}
}  // namespace

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == nullptr)
        return PostThreadMessageA(CurrentThreadId(), Msg, wParam, lParam);
    const DWORD dwOwner = WindowThread(hWnd);
    if (dwOwner == 0)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return Post(dwOwner, MakeMsg(hWnd, Msg, wParam, lParam), ERROR_INVALID_WINDOW_HANDLE);
}

BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (idThread == CurrentThreadId())
        MakeCurrentQueue();
    return Post(idThread, MakeMsg(nullptr, Msg, wParam, lParam), ERROR_INVALID_THREAD_ID);
}

void WINAPI PostQuitMessage(int nExitCode)
{
    auto lock = QueueTable::Get().Lock();
    ThreadQueue& queue = QueueTable::Get().Current();
    queue.bQuit = true;
    queue.iQuitCode = nExitCode;
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (lpMsg == nullptr)
    {
        SetLastError(ERROR_NOACCESS);
        return -1;
    }
    if (!ValidFilterWindow(hWnd))
        return -1;
    const Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    auto lock = QueueTable::Get().Lock();
    ThreadQueue& queue = QueueTable::Get().Current();
    for (;;)
    {
        RunIncomingSends(queue, lock);
        if (TakeMessage(queue, filter, true, *lpMsg))
            break;
        if (!WaitForFrontEnd(queue, lock))
            WaitForMore(queue, lock);
    }
    return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (lpMsg == nullptr)
    {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    if (!ValidFilterWindow(hWnd))
        return FALSE;
    const Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    auto lock = QueueTable::Get().Lock();
    ThreadQueue& queue = QueueTable::Get().Current();
    RunIncomingSends(queue, lock);
    return TakeMessage(queue, filter, (wRemoveMsg & PM_REMOVE) != 0, *lpMsg) ? TRUE : FALSE;
}

BOOL WINAPI WaitMessage(void)
{
    const Filter all{nullptr, 0, 0};
    auto lock = QueueTable::Get().Lock();
    ThreadQueue& queue = QueueTable::Get().Current();
    MSG msg{};
    if (!RunIncomingSends(queue, lock) && !TakeMessage(queue, all, false, msg) && !WaitForFrontEnd(queue, lock))
        WaitForMore(queue, lock);
    return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg)
{
    if (lpMsg == nullptr || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_KEYUP &&
                             lpMsg->message != WM_SYSKEYDOWN && lpMsg->message != WM_SYSKEYUP))
        return FALSE;
    if (lpMsg->message != WM_KEYDOWN)
        return TRUE;
    const char ch = CharacterOfKey(lpMsg->wParam, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    if (ch == 0)
        return TRUE;
    // The character comes next, before what was posted earlier.
    auto lock = QueueTable::Get().Lock();
    ThreadQueue& queue = QueueTable::Get().Current();
    try
    {
        queue.posted.push_front(MakeMsg(lpMsg->hwnd, WM_CHAR, static_cast<BYTE>(ch), lpMsg->lParam));
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    if (lpMsg == nullptr)
    {
        SetLastError(ERROR_NOACCESS);
        return 0;
    }
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0)
    {
        reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    if (lpMsg->hwnd == nullptr)
        return 0;
    WNDPROC pfnWndProc = nullptr;
    DWORD dwOwner = 0;
    if (!WithWnd(lpMsg->hwnd, [&](Wnd& wnd) {
            pfnWndProc = wnd.pfnWndProc;
            dwOwner = wnd.dwThreadId;
        }))
        return 0;
    if (dwOwner != CurrentThreadId())
    {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return 0;
    }
    return pfnWndProc != nullptr ? pfnWndProc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam) : 0;
}
