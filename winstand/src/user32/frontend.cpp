// Whether a front end shows the windows to a user: one flag for the process.
#include <windows.h>
#include <winstand/frontend.h>

#include <atomic>

namespace
{
std::atomic<bool> g_bFrontEnd{false};
}

void WinstandAttachFrontEnd(BOOL bAttached)
{
    g_bFrontEnd.store(bAttached != FALSE);
}

BOOL WinstandFrontEndAttached(void)
{
    return g_bFrontEnd.load() ? TRUE : FALSE;
}
