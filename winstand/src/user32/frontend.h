// The attached front end's wait, for the message queue (winstand/frontend.h).
#pragma once

#include <windows.h>

namespace winstand::user
{
// Whether a front end's wait is set.
bool FrontEndWaitIsSet();
// Runs the front end's wait for at most dwMilliseconds; false (at once) when
// no wait is set. Call it with no lock of the stand-in held.
bool RunFrontEndWait(DWORD dwMilliseconds);
}  // namespace winstand::user
