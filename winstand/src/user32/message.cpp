// Sending messages: the target's procedure runs on the calling thread.
#include "wndtable.h"

using namespace winstand::user;

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC pfnWndProc = nullptr;
    if (!WithWnd(hWnd, [&](Wnd& wnd) { pfnWndProc = wnd.pfnWndProc; }))
        return 0;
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
