// Painting: what the message queue asks of it.
#pragma once

#include <windows.h>

namespace winstand::user
{

// The window that GetMessage gives WM_PAINT next on that thread: a window of
// the thread that is visible (it and every ancestor) and has a non-empty
// update region; parents come before their children, and top-level windows
// in z-order from the top. Null when no window of the thread needs painting.
// Takes the table's lock; the window stays in need of painting until its
// procedure validates it (BeginPaint, ValidateRect, DefWindowProcA's WM_PAINT).
HWND FindWindowToPaint(DWORD dwThreadId);

}  // namespace winstand::user
