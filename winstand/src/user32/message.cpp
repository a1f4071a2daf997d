// Sending messages: a window's procedure runs on the thread that owns the
// window. A send to a window of the calling thread calls the procedure at
// once; a send to another thread's window waits in that thread's queue until
// the thread reads its queue, and the caller blocks meanwhile, running what
// is sent to it in turn.
#include <memory>
#include <new>

#include "queue.h"
#include "wndtable.h"

using namespace winstand::user;

namespace
{
LRESULT SendToOtherThread(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, DWORD dwOwner)
{
    std::shared_ptr<SentMessage> pSent;
    try
    {
        pSent = std::make_shared<SentMessage>();
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    pSent->hWnd = hWnd;
    pSent->uMsg = Msg;
    pSent->wParam = wParam;
    pSent->lParam = lParam;
    pSent->dwSender = CurrentThreadId();

    QueueTable& queues = QueueTable::Get();
    auto lock = queues.Lock();
    ThreadQueue& mine = queues.Current();
    ThreadQueue* pOwner = queues.Find(dwOwner);
    if (pOwner == nullptr)
        return 0;  // the owner is ending; its windows go with it
    pOwner->incoming.push_back(pSent);
    pOwner->cv.notify_all();
    while (!pSent->bDone)
    {
        if (!RunIncomingSends(mine, lock))
            mine.cv.wait(lock);
    }
    return pSent->lResult;
}
}  // namespace

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC pfnWndProc = nullptr;
    DWORD dwOwner = 0;
    if (!WithWnd(hWnd, [&](Wnd& wnd) {
            pfnWndProc = wnd.pfnWndProc;
            dwOwner = wnd.dwThreadId;
        }))
        return 0;
    if (dwOwner != 0 && dwOwner != CurrentThreadId())
        return SendToOtherThread(hWnd, Msg, wParam, lParam, dwOwner);
    if (pfnWndProc == nullptr)
        return 0;
    return pfnWndProc(hWnd, Msg, wParam, lParam);
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (lpPrevWndFunc == nullptr)
        return 0;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

BOOL WINAPI InSendMessage(void)
{
    QueueTable& queues = QueueTable::Get();
    auto lock = queues.Lock();
    const ThreadQueue* pQueue = queues.Find(CurrentThreadId());
    return pQueue != nullptr && pQueue->nInSend > 0 ? TRUE : FALSE;
}
