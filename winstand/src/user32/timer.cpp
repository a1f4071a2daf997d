// Timers: a thread's queue keeps them and gives WM_TIMER for one that is due
// when nothing else waits (see msgqueue.cpp); DispatchMessage calls a
// timer's procedure. A window's timers go with the window.
#include <algorithm>
#include <new>

#include "queue.h"
#include "wndtable.h"

using namespace winstand::user;

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (hWnd != nullptr)
    {
        const DWORD dwOwner = WindowThread(hWnd);
        if (dwOwner == 0)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (dwOwner != CurrentThreadId())
        {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    uElapse = std::clamp<UINT>(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    QueueTable& queues = QueueTable::Get();
    auto lock = queues.Lock();
    ThreadQueue& queue = queues.Current();
    // A timer of the same window and id is replaced; for thread timers only an
    // id that names one of the thread's timers is taken, else a new one is made.
    auto it = std::find_if(queue.timers.begin(), queue.timers.end(),
                           [&](const Timer& timer) { return timer.hWnd == hWnd && timer.id == nIDEvent; });
    if (it == queue.timers.end())
    {
        Timer timer;
        timer.hWnd = hWnd;
        timer.id = hWnd != nullptr ? nIDEvent : queues.NextThreadTimerId();
        try
        {
            queue.timers.push_back(timer);
        }
        catch (const std::bad_alloc&)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        it = std::prev(queue.timers.end());
    }
    it->uElapse = uElapse;
    it->pfnProc = lpTimerFunc;
    it->due = Clock::now() + std::chrono::milliseconds(uElapse);
    queue.cv.notify_all();
    return it->id != 0 ? it->id : 1;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    QueueTable& queues = QueueTable::Get();
    auto lock = queues.Lock();
    ThreadQueue& queue = queues.Current();
    const size_t nErased =
        std::erase_if(queue.timers, [&](const Timer& timer) { return timer.hWnd == hWnd && timer.id == uIDEvent; });
    if (nErased == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
