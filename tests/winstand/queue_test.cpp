// The threads' message queues: posting and reading with filters, WM_QUIT,
// characters from keys, timers, and messages sent to another thread's window.
#include <windows.h>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "standin_differs.h"
#include "window_test_util.h"

using namespace wintest;

namespace
{

// The queue belongs to the thread, and the log and the hook are shared by the tests, so leftovers
// of one test would show up in the next. Each test is cleaned up before and after.
class QueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DrainQueue();
        Log().clear();
        SetHook(nullptr);
    }
    void TearDown() override
    {
        // The hook goes first: reading the queue can itself deliver messages sent by other
        // threads, and a hook may refer to locals of a test body that has ended.
        SetHook(nullptr);
        DrainQueue();
    }
    // Takes out window and thread messages alike, including a WM_QUIT left over, and drops them
    // without dispatching.
    static void DrainQueue()
    {
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
        }
    }
};

UINT MessageOf(const MSG& msg)
{
    return msg.message;
}

TEST_F(QueueTest, PostedMessagesComeInOrderThroughTheirFilters)
{
    Window wnd(MakeTopLevel());
    Window child(MakeChild(wnd, "Static"));
    Window other(MakeTopLevel());
    ASSERT_TRUE(PostMessageA(wnd, WM_USER + 1, 11, 0));
    ASSERT_TRUE(PostMessageA(other, WM_USER + 2, 22, 0));
    // A message posted to the thread has a null window handle, and so has the one posted below to
    // a null window. The filter of -1 in the table picks out such messages.
    ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 33, 0));
    ASSERT_TRUE(PostMessageA(child, WM_USER + 4, 44, 0));
    ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 5, 55, 0));

    MSG msg{};
    // Without PM_REMOVE the message stays where it is.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(msg.hwnd, wnd.Get());

    // The steps depend on each other, since each removes its message from those remaining. The
    // filter of -1 gets WM_USER + 3, not + 5, because it was posted earlier. The step for wnd
    // needs its message range because WM_USER + 1, also for wnd, is still waiting ahead of the
    // child's message. That oldest message is therefore what the step without a filter finds last.
    const struct
    {
        HWND hFilter;
        UINT uMin;
        UINT uMax;
        UINT uExpected;
        WPARAM expectedParam;
        const char* pszWhat;
    } steps[] = {
        {other, 0, 0, WM_USER + 2, 22, "the other window's only"},
        {reinterpret_cast<HWND>(-1), 0, 0, WM_USER + 3, 33, "messages of the thread only"},
        {wnd, WM_USER + 4, WM_USER + 4, WM_USER + 4, 44, "a child's message goes with its parent's filter"},
        {nullptr, WM_USER + 5, WM_USER + 9, WM_USER + 5, 55, "a range of messages"},
        {nullptr, 0, 0, WM_USER + 1, 11, "everything"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.pszWhat);
        ASSERT_TRUE(PeekMessageA(&msg, step.hFilter, step.uMin, step.uMax, PM_REMOVE));
        EXPECT_EQ(msg.message, step.uExpected);
        EXPECT_EQ(msg.wParam, step.expectedParam);
    }
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

    // Clears the error code, so that the one checked below must come from the failed post.
    SetLastError(0);
    EXPECT_FALSE(PostThreadMessageA(0xFFFFFFF0u, WM_USER, 0, 0));
    WX_STANDIN_DIFFERS(
        "PostThreadMessage to a thread without a queue: the stand-in fails with ERROR_INVALID_THREAD_ID, as "
        "Windows documents; Wine with ERROR_INVALID_PARAMETER")
    {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
    }
    const HWND hGone = MakeTopLevel();
    DestroyWindow(hGone);
    EXPECT_FALSE(PostMessageA(hGone, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(QueueTest, DispatchRunsTheProcedureOfTheMessagesWindow)
{
    Window wnd(MakeTopLevel());
    ASSERT_TRUE(PostMessageA(wnd, WM_USER + 7, 70, 71));
    // Creating the window may have logged messages, and the checks below expect the dispatched one
    // alone.
    Log().clear();
    MSG msg{};
    // Compared with TRUE and not merely tested for nonzero, because GetMessageA returns -1 on an
    // error.
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    DispatchMessageA(&msg);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].hWnd, wnd.Get());
    EXPECT_EQ(Log()[0].uMsg, static_cast<UINT>(WM_USER + 7));
    EXPECT_EQ(Log()[0].wParam, 70u);
    EXPECT_EQ(Log()[0].lParam, 71);
}

TEST_F(QueueTest, QuitComesOnceThePostedMessagesAreRead)
{
    // PostQuitMessage notes that the thread is to quit instead of lining up a message, so WM_USER
    // is read first although it is posted later. The exit code 7 comes back as WM_QUIT's wParam.
    PostQuitMessage(7);
    ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0));
    MSG msg{};
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "WM_QUIT comes once";
}

TEST_F(QueueTest, TranslateMessageTurnsCharacterKeysIntoCharacters)
{
    // The virtual key code of a letter equals its capital, so 'A' stands for the key. Shift then
    // decides between 'a' and 'A'.
    const struct
    {
        WPARAM vk;
        bool bShift;
        int iExpected;  // 0: no character
    } cases[] = {
        {'A', false, 'a'},      {'A', true, 'A'},    {'Z', false, 'z'},   {'7', false, '7'},
        {VK_SPACE, false, ' '}, {VK_LEFT, false, 0}, {VK_SHIFT, true, 0},
    };
    Window wnd(MakeTopLevel());
    BYTE keys[256] = {};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.vk));
        // The high bit of a key's byte means that it is down. GetKeyState reports the same as the
        // high bit of a 16-bit value, hence 0x80 here and 0x8000 below.
        keys[VK_SHIFT] = c.bShift ? 0x80 : 0;
        ASSERT_TRUE(SetKeyboardState(keys));
        EXPECT_EQ((GetKeyState(VK_SHIFT) & 0x8000) != 0, c.bShift);
        // The key message is built by hand and never posted. TranslateMessage leaves it unchanged
        // and posts a WM_CHAR to the queue, which is then read with a filter for that message.
        MSG key{};
        key.hwnd = wnd;
        key.message = WM_KEYDOWN;
        key.wParam = c.vk;
        key.lParam = 1;
        TranslateMessage(&key);
        MSG msg{};
        const BOOL bGot = PeekMessageA(&msg, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE);
        if (c.iExpected == 0)
        {
            EXPECT_FALSE(bGot);
            continue;
        }
        ASSERT_TRUE(bGot);
        EXPECT_EQ(msg.hwnd, wnd.Get());
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(c.iExpected));
    }
    // The key state belongs to the thread and outlives the test, so Shift is released again.
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// ---------------------------------------------------------------------------
// Timers

struct TimerCall
{
    HWND hWnd;
    UINT uMsg;
    UINT_PTR id;
};
// A timer procedure gets no pointer to data of the caller's, so its calls are collected in a
// global, which the test clears before it starts.
std::vector<TimerCall> g_timerCalls;

void CALLBACK RecordTimer(HWND hWnd, UINT uMsg, UINT_PTR id, DWORD)
{
    g_timerCalls.push_back(TimerCall{hWnd, uMsg, id});
}

TEST_F(QueueTest, TimersComeAsWmTimerAndCallTheirProcedure)
{
    g_timerCalls.clear();
    Window wnd(MakeTopLevel());
    // Without a window the id passed in is ignored and the system chooses one, which is needed
    // later to stop the timer. The window's timer below keeps its own id, 42.
    const UINT_PTR idThread = SetTimer(nullptr, 0, 1, &RecordTimer);
    ASSERT_NE(idThread, 0u);
    ASSERT_EQ(SetTimer(wnd, 42, 1, nullptr), 42u);
    Log().clear();
    // Runs until the thread timer's procedure ran twice and the window got
    // its WM_TIMER at least once.
    MSG msg{};
    int nWindowTimers = 0;
    while (g_timerCalls.size() < 2 || nWindowTimers == 0)
    {
        ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
        ASSERT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
        // Both timers arrive as WM_TIMER. Dispatching calls the timer procedure if the message
        // carries one, else the window's procedure, so the thread timer shows up in g_timerCalls
        // and the window's in the log.
        DispatchMessageA(&msg);
        for (const Message& m : Log())
            if (m.uMsg == WM_TIMER && m.hWnd == wnd.Get() && m.wParam == 42u)
                ++nWindowTimers;
        // Emptied after each round so that a WM_TIMER already counted is not counted again.
        Log().clear();
    }
    for (const TimerCall& call : g_timerCalls)
    {
        EXPECT_EQ(call.hWnd, nullptr);
        EXPECT_EQ(call.uMsg, static_cast<UINT>(WM_TIMER));
        EXPECT_EQ(call.id, idThread);
    }
    EXPECT_TRUE(KillTimer(nullptr, idThread));
    // The timer is gone after the first call, so stopping it again reports failure.
    EXPECT_FALSE(KillTimer(nullptr, idThread));
    // A window's timers go with the window.
    wnd.Reset();
    EXPECT_FALSE(KillTimer(wnd, 42));
}

TEST_F(QueueTest, DueTimersComeAfterPostedMessages)
{
    Window wnd(MakeTopLevel());
    ASSERT_NE(SetTimer(wnd, 5, 1, nullptr), 0u);
    MSG msg{};
    // Waits until the timer is due; looking without PM_REMOVE leaves it due.
    while (!PeekMessageA(&msg, wnd, WM_TIMER, WM_TIMER, PM_NOREMOVE))
        WaitMessage();
    // Posted when the timer is already due, so reading it first shows that posted messages take
    // precedence, not that it came earlier.
    ASSERT_TRUE(PostMessageA(wnd, WM_USER + 1, 0, 0));
    std::vector<UINT> order;
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
        order.push_back(MessageOf(msg));
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_TIMER}));
    EXPECT_TRUE(KillTimer(wnd, 5));
}

// ---------------------------------------------------------------------------
// Threads

TEST_F(QueueTest, SendToAnotherThreadsWindowRunsOnTheOwnerThread)
{
    Window wnd(MakeTopLevel("before"));
    const DWORD dwMain = GetCurrentThreadId();
    DWORD dwRanOn = 0;
    // This hook runs on the thread that owns the window, whichever thread sends. For WM_APP that
    // makes PostQuitMessage end the main thread's loop and not the worker's.
    SetHook([&](HWND, UINT uMsg, WPARAM wParam, LPARAM, LRESULT& lResult) {
        if (uMsg == WM_USER + 5)
        {
            dwRanOn = GetCurrentThreadId();
            lResult = static_cast<LRESULT>(wParam) * 2;
            return true;
        }
        if (uMsg == WM_APP)
            PostQuitMessage(0);
        return false;
    });
    LRESULT lAnswer = 0;
    std::string sRead;
    // Each send blocks the worker until the main thread reads its queue, so the main thread has to
    // run its loop before joining; joining first would leave both waiting. WM_APP is posted last,
    // when the sends have been answered, so the loop cannot end too early.
    std::thread worker([&] {
        lAnswer = SendMessageA(wnd, WM_USER + 5, 21, 0);
        SetWindowTextA(wnd, "from the worker");
        char szText[64] = {};
        GetWindowTextA(wnd, szText, sizeof szText);
        sRead = szText;
        PostMessageA(wnd, WM_APP, 0, 0);
    });
    // The owner runs what the worker sends while it reads its queue.
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    // The worker writes lAnswer and sRead, so they are read after it has ended. The answer is 21 *
    // 2 = 42.
    worker.join();
    EXPECT_EQ(dwRanOn, dwMain);
    EXPECT_EQ(lAnswer, 42);
    EXPECT_EQ(sRead, "from the worker");
    EXPECT_EQ(TextOf(wnd), "from the worker");
}

// The worker's window answers WM_USER + 1 by asking the main thread's window,
// which must run while the main thread itself waits in its send.
HWND g_hMainWindow = nullptr;

// Runs on the worker thread. Its answer to WM_USER + 1 cannot be given until the main window has
// answered the nested send, and adds 10 to that.
LRESULT CALLBACK AskBackProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_USER + 1)
        return 10 + SendMessageA(g_hMainWindow, WM_USER + 2, 0, 0);
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

TEST_F(QueueTest, ThreadsSendToEachOtherWhileTheyWait)
{
    Window wnd(MakeTopLevel());
    g_hMainWindow = wnd;
    SetHook([](HWND, UINT uMsg, WPARAM, LPARAM, LRESULT& lResult) {
        if (uMsg != WM_USER + 2)
            return false;
        lResult = 5;
        return true;
    });
    WNDCLASSA wc{};
    wc.lpfnWndProc = AskBackProc;
    wc.lpszClassName = "WinStandAskBack";
    RegisterClassA(&wc);

    // A window belongs to the thread that creates it, so the worker has to create it and hands the
    // handle over through the promise. get() below waits until it is there.
    std::promise<HWND> made;
    std::thread worker([&] {
        HWND hWorker =
            CreateWindowExA(0, "WinStandAskBack", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        made.set_value(hWorker);
        MSG msg{};
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
    });
    const HWND hWorker = made.get_future().get();
    ASSERT_NE(hWorker, nullptr);
    const DWORD dwWorker = GetWindowThreadProcessId(hWorker, nullptr);
    EXPECT_NE(dwWorker, GetCurrentThreadId());
    // While this send waits, the main thread still takes the worker's WM_USER + 2 and the hook
    // answers 5; the worker then returns 10 + 5 = 15. If waiting senders did not take sent
    // messages, both threads would hang here.
    EXPECT_EQ(SendMessageA(hWorker, WM_USER + 1, 0, 0), 15);

    // Ends the worker's loop, as GetMessageA returns 0 for WM_QUIT. Its window is destroyed when
    // the thread ends, so the checks come after the join.
    ASSERT_TRUE(PostThreadMessageA(dwWorker, WM_QUIT, 0, 0));
    worker.join();
    // The thread ended and its window with it: a send returns 0.
    EXPECT_FALSE(IsWindow(hWorker));
    EXPECT_EQ(SendMessageA(hWorker, WM_USER + 1, 0, 0), 0);
    // A class cannot be unregistered while a window of it exists, so this comes after the worker
    // and its window are gone.
    UnregisterClassA("WinStandAskBack", nullptr);
}

}  // namespace
