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
