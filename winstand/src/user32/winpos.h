// Where a window's client area lies and the messages that tell a window it
// moved: what creation and the default window procedure share with the
// positioning functions.
#pragma once

#include <windows.h>

#include "wndtable.h"

namespace winstand::user
{

// The non-client insets of a window with these styles (left, top, right, bottom).
RECT NonClientInsets(DWORD dwStyle, DWORD dwExStyle, bool bMenu);

// The client area of a window in its parent's client coordinates. Requires the
// table's lock.
RECT ClientRectInParent(const Wnd& wnd);

// Asks the window for its client area (WM_NCCALCSIZE; wParam TRUE with
// NCCALCSIZE_PARAMS for a change of size, FALSE with a RECT at creation) and
// keeps the frame that its answer leaves. Takes the lock.
void CalcClientArea(HWND hWnd, bool bValidRects);

// The window's client area in its own coordinates. Requires the lock.
RECT ClientArea(const Wnd& wnd);

// The update region. It is kept as its bounding rectangle, in client
// coordinates, and never reaches beyond the client area. Invalidate adds rc
// (and makes erasing due with bErase); Validate takes it away. Both require
// the lock.
void Invalidate(Wnd& wnd, const RECT& rc, bool bErase);
void Validate(Wnd& wnd, const RECT& rc);

// Sends WM_ERASEBKGND with the context when erasing is due, and says whether
// the window erased its background (true also when nothing was due).
bool EraseIfDue(HWND hWnd, HDC hdc);
// The same with a context of its own, when erasing is due.
void EraseNow(HWND hWnd);

// WM_MOVE and WM_SIZE for a change of position or size (unless the flags say
// SWP_NOMOVE or SWP_NOSIZE), from the window's current rectangle.
void SendMoveAndSize(HWND hWnd, UINT uFlags);

}  // namespace winstand::user
