/*
 * Records the messages that reach windows of one test class and lets a test step in. RecordingProc
 * appends to the shared log, then asks the current hook, and falls back to DefWindowProcA unless
 * the hook answers. Log and hook last for the whole process, so a test has to reset both before it
 * relies on them.
 */
#include "window_test_util.h"

#include <algorithm>

namespace wintest
{
namespace
{
Hook& CurrentHook()
{
    static Hook s_hook;
    return s_hook;
}

LRESULT CALLBACK RecordingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Logged before the hook is asked, so a message the hook answers is in the log too, and
    // messages sent while this one is handled follow it.
    Log().push_back(Message{hWnd, uMsg, wParam, lParam});
    LRESULT lResult = 0;
    if (CurrentHook() && CurrentHook()(hWnd, uMsg, wParam, lParam, lResult))
        return lResult;
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
}  // namespace

std::vector<Message>& Log()
{
    static std::vector<Message> s_log;
    return s_log;
}

std::vector<HWND> WindowsThatGot(UINT uMsg)
{
    std::vector<HWND> windows;
    for (const Message& m : Log())
        if (m.uMsg == uMsg)
            windows.push_back(m.hWnd);
    return windows;
}

void SetHook(Hook hook)
{
    CurrentHook() = std::move(hook);
}

const char* RecordingClass()
{
    static const char* s_pszName = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "WinStandRecording";
        RegisterClassA(&wc);
        return "WinStandRecording";
    }();
    return s_pszName;
}

HWND MakeTopLevel(const char* pszText, DWORD dwStyle)
{
    return CreateWindowExA(0, RecordingClass(), pszText, dwStyle, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
}

HWND MakeChild(HWND hParent, const char* pszClass, const char* pszText, int id, DWORD dwStyle)
{
    return CreateWindowExA(0, pszClass, pszText, WS_CHILD | dwStyle, 0, 0, 50, 20, hParent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

std::string TextOf(HWND hWnd)
{
    const int n = GetWindowTextLengthA(hWnd);
    // GetWindowTextA counts the terminator in its limit: for "abc" n is 3, the buffer holds 4, and
    // the resize cuts it back to 3.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    const int got = GetWindowTextA(hWnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(std::max(got, 0)));
    return s;
}

}  // namespace wintest
