// Stand-in extension: a front end that shows the stand-in's windows to a user
// and turns the user's keys and clicks into messages (the reference host's
// terminal front end, for one) says so here. While one is attached, a modal
// dialog runs even when its thread has nothing else that would end it: the
// user will. Without one, such a dialog is refused (see DialogBoxParamA).
#pragma once

#include "../windef.h"

// Attaches (TRUE) or detaches (FALSE) the process's front end. Thread-safe.
WINSTAND_API void WinstandAttachFrontEnd(BOOL bAttached);
// Whether a front end is attached.
WINSTAND_API BOOL WinstandFrontEndAttached(void);

// A front end that runs on the thread of the windows it shows: GetMessageA and
// WaitMessage call its wait whenever the thread's queue has nothing to give,
// with none of the stand-in's locks held. The wait shows the thread's windows
// as they are now, waits for the user at most dwMilliseconds (INFINITE when no
// timer of the thread is due) and posts what the user did to the thread's
// queue as Windows' input messages (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, ...).
// Since nothing wakes it when another thread posts, it should wait in short
// steps. It may call any function of the stand-in.
typedef void(CALLBACK* WINSTAND_FRONTEND_WAIT)(void* pContext, DWORD dwMilliseconds);

// Sets (or, with null, removes) the process's front-end wait; while one is
// set a front end is attached. Thread-safe; the context must outlive it.
WINSTAND_API void WinstandSetFrontEndWait(WINSTAND_FRONTEND_WAIT pfnWait, void* pContext);
