// The threads' message queues: posted messages, messages sent from other
// threads, timers, the quit flag and the thread's input state (keys, focus,
// active window, capture).
//
// State and threads
// - A queue belongs to one thread; it is made when the thread first needs it
//   (its first window, message, timer or input state) and goes when the thread
//   ends. One mutex guards every queue; each queue has its own condition
//   variable, on which its thread waits for a message (no polling).
// - A message sent to a window of another thread is put into the owner's
//   queue; the sender waits on its own queue and meanwhile runs what other
//   threads send to it, as Windows does. When the owner thread ends, what is
//   still waiting there completes with 0.
// - The lock is never held while a window procedure or a timer procedure
//   runs. It may be held while the window table's lock is taken, never the
//   other way round.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace winstand::user
{

using Clock = std::chrono::steady_clock;

// A message that another thread sent and waits for.
struct SentMessage
{
    HWND hWnd = nullptr;
    UINT uMsg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD dwSender = 0;
    LRESULT lResult = 0;
    bool bDone = false;
};

struct Timer
{
    HWND hWnd = nullptr;  // null for a thread timer
    UINT_PTR id = 0;
    UINT uElapse = 0;
    TIMERPROC pfnProc = nullptr;
    Clock::time_point due;
};

struct ThreadQueue
{
    DWORD dwThreadId = 0;
    std::condition_variable cv;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> incoming;
    std::vector<Timer> timers;
    bool bQuit = false;
    int iQuitCode = 0;
    int nInSend = 0;  // sent messages from other threads now running here
    // Input state.
    BYTE abKeys[256] = {};
    HWND hFocus = nullptr;
    HWND hActive = nullptr;
};

class QueueTable
{
public:
    static QueueTable& Get();

    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }

    // The calling thread's queue, made on first use. Requires the lock.
    ThreadQueue& Current();
    // A thread's queue, or null when the thread has none. Requires the lock.
    ThreadQueue* Find(DWORD dwThreadId);
    // The thread ended: completes what waits in its queue and frees it.
    void End(DWORD dwThreadId);

    UINT_PTR NextThreadTimerId() { return m_nextTimerId++; }

private:
    QueueTable() = default;

    std::mutex m_mutex;
    std::unordered_map<DWORD, std::unique_ptr<ThreadQueue>> m_queues;
    UINT_PTR m_nextTimerId = 0x7FE0;
};

// Makes sure the calling thread has its queue (a thread that makes a window
// has one, so that other threads can send and post to it).
void MakeCurrentQueue();

// Runs the messages that other threads sent to the calling thread, one
// after another, until none waits; the lock is released while each runs.
// Returns whether any ran.
bool RunIncomingSends(ThreadQueue& queue, std::unique_lock<std::mutex>& lock);

// The owner thread of a window (0 for none) without touching the last error.
DWORD WindowThread(HWND hWnd);

// A window goes: its timers and the messages posted to it go too, and the
// input state of its thread forgets it.
void ForgetWindowInQueues(HWND hWnd, DWORD dwThreadId);

// True when the calling thread has something that would end a wait for a
// message: a timer, a posted or sent message, or the quit flag.
bool CurrentThreadHasWork();

}  // namespace winstand::user
