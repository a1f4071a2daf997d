// The threads' message queues and the running of messages sent from other
// threads.
#include "queue.h"

#include <pthread.h>

#include <algorithm>

#include "wndtable.h"

namespace winstand::user
{
namespace
{
// Frees a thread's queue when the thread ends: a thread key whose value marks
// a thread that has a queue. The key goes when the library is unloaded (see
// the window table's watch for why no thread_local object is used).
class QueueEndWatch
{
public:
    // If no key can be made, m_bHaveKey stays false, and Watch and the destructor then leave the
    // key alone.
    QueueEndWatch() { m_bHaveKey = pthread_key_create(&m_key, &OnThreadEnd) == 0; }
    ~QueueEndWatch()
    {
        if (m_bHaveKey)
            pthread_key_delete(m_key);
        m_bHaveKey = false;
    }
    QueueEndWatch(const QueueEndWatch&) = delete;
    QueueEndWatch& operator=(const QueueEndWatch&) = delete;

    void Watch()
    {
        // A key's destructor runs at thread end only for a value that is not null, so the address
        // of this static serves as the mark. Its content is never read.
        static int s_iMark = 0;
        if (m_bHaveKey && pthread_getspecific(m_key) == nullptr)
            pthread_setspecific(m_key, &s_iMark);
    }

private:
    // Runs on the ending thread itself, so the current thread's id still names the queue to free.
    static void OnThreadEnd(void* /*pMark*/) { QueueTable::Get().End(CurrentThreadId()); }

    pthread_key_t m_key{};
    bool m_bHaveKey = false;
};

QueueEndWatch g_queueEndWatch;

// The procedure is copied under the lock and called after the inner scope has released it, so it
// may use the window functions itself. A window destroyed while its message waited has no record
// any more, and the answer is 0.
LRESULT RunOnThisThread(const SentMessage& sent)
{
    WNDPROC pfnWndProc = nullptr;
    {
        auto lock = WindowTable::Get().Lock();
        if (Wnd* pWnd = WindowTable::Get().Peek(sent.hWnd))
            pfnWndProc = pWnd->pfnWndProc;
    }
    return pfnWndProc != nullptr ? pfnWndProc(sent.hWnd, sent.uMsg, sent.wParam, sent.lParam) : 0;
}
}  // namespace

QueueTable& QueueTable::Get()
{
    // Never destroyed: a thread may still end while the process ends.
    static QueueTable* s_pTable = new QueueTable();
    return *s_pTable;
}

ThreadQueue& QueueTable::Current()
{
    const DWORD dwThreadId = CurrentThreadId();
    // Indexing adds an empty slot for a new thread, which is filled below. The queue lives on the
    // heap, so the returned reference stays good when the map grows.
    std::unique_ptr<ThreadQueue>& pQueue = m_queues[dwThreadId];
    if (pQueue == nullptr)
    {
        pQueue = std::make_unique<ThreadQueue>();
        pQueue->dwThreadId = dwThreadId;
        g_queueEndWatch.Watch();
    }
    return *pQueue;
}

ThreadQueue* QueueTable::Find(DWORD dwThreadId)
{
    auto it = m_queues.find(dwThreadId);
    return it != m_queues.end() ? it->second.get() : nullptr;
}

void QueueTable::End(DWORD dwThreadId)
{
    auto lock = Lock();
    auto it = m_queues.find(dwThreadId);
    if (it == m_queues.end())
        return;
    // Taken out of the map first, so that Find no longer returns this queue while its waiting
    // senders are completed.
    std::unique_ptr<ThreadQueue> pQueue = std::move(it->second);
    m_queues.erase(it);
    for (const std::shared_ptr<SentMessage>& pSent : pQueue->incoming)
    {
        pSent->lResult = 0;
        pSent->bDone = true;
        if (ThreadQueue* pSender = Find(pSent->dwSender))
            pSender->cv.notify_all();
    }
}

void MakeCurrentQueue()
{
    auto lock = QueueTable::Get().Lock();
    QueueTable::Get().Current();
}

// The queue must be the calling thread's own. The lock is held on entry and again on return.
bool RunIncomingSends(ThreadQueue& queue, std::unique_lock<std::mutex>& lock)
{
    bool bRan = false;
    while (!queue.incoming.empty())
    {
        // This copy of the pointer keeps the message alive once it is off the deque and the lock
        // is released.
        std::shared_ptr<SentMessage> pSent = queue.incoming.front();
        queue.incoming.pop_front();
        // A count, not a flag: a procedure that itself waits for an answer can lead back here, and
        // then two messages run nested on this thread.
        queue.nInSend++;
        lock.unlock();
        const LRESULT lResult = RunOnThisThread(*pSent);
        lock.lock();
        queue.nInSend--;
        // The result is stored before bDone and under the lock, so a sender that sees bDone reads
        // a finished result.
        pSent->lResult = lResult;
        pSent->bDone = true;
        if (ThreadQueue* pSender = QueueTable::Get().Find(pSent->dwSender))
            pSender->cv.notify_all();
        bRan = true;
    }
    return bRan;
}

DWORD WindowThread(HWND hWnd)
{
    auto lock = WindowTable::Get().Lock();
    const Wnd* pWnd = WindowTable::Get().Peek(hWnd);
    return pWnd != nullptr ? pWnd->dwThreadId : 0;
}

// Messages still in incoming are left there; RunOnThisThread answers them with 0 once the record
// is gone.
void ForgetWindowInQueues(HWND hWnd, DWORD dwThreadId)
{
    QueueTable& queues = QueueTable::Get();
    auto lock = queues.Lock();
    ThreadQueue* pQueue = queues.Find(dwThreadId);
    if (pQueue == nullptr)
        return;
    std::erase_if(pQueue->timers, [&](const Timer& timer) { return timer.hWnd == hWnd; });
    std::erase_if(pQueue->posted, [&](const MSG& msg) { return msg.hwnd == hWnd; });
    for (HWND* pState : {&pQueue->hFocus, &pQueue->hActive})
        if (*pState == hWnd)
            *pState = nullptr;
}

bool CurrentThreadHasWork()
{
    QueueTable& queues = QueueTable::Get();
    auto lock = queues.Lock();
    // Find instead of Current, so that asking does not make a queue. A timer counts even before it
    // is due.
    const ThreadQueue* pQueue = queues.Find(CurrentThreadId());
    return pQueue != nullptr &&
           (!pQueue->timers.empty() || !pQueue->posted.empty() || !pQueue->incoming.empty() || pQueue->bQuit);
}

}  // namespace winstand::user
