// Whether a front end shows the windows to a user: one flag for the process,
// and the wait of a front end that runs on the windows' thread.
#include "frontend.h"

#include <winstand/frontend.h>

#include <atomic>
#include <mutex>

namespace
{
std::atomic<bool> g_bFrontEnd{false};

struct FrontEndWait
{
    std::mutex mutex;
    WINSTAND_FRONTEND_WAIT pfnWait = nullptr;
    void* pContext = nullptr;
};

FrontEndWait& TheWait()
{
    static FrontEndWait wait;
    return wait;
}
}  // namespace

void WinstandAttachFrontEnd(BOOL bAttached)
{
    g_bFrontEnd.store(bAttached != FALSE);
}

BOOL WinstandFrontEndAttached(void)
{
    return g_bFrontEnd.load() || winstand::user::FrontEndWaitIsSet() ? TRUE : FALSE;
}

void WinstandSetFrontEndWait(WINSTAND_FRONTEND_WAIT pfnWait, void* pContext)
{
    FrontEndWait& wait = TheWait();
    std::lock_guard lock(wait.mutex);
    wait.pfnWait = pfnWait;
    wait.pContext = pContext;
}

namespace winstand::user
{
bool FrontEndWaitIsSet()
{
    FrontEndWait& wait = TheWait();
    std::lock_guard lock(wait.mutex);
    return wait.pfnWait != nullptr;
}

bool RunFrontEndWait(DWORD dwMilliseconds)
{
    WINSTAND_FRONTEND_WAIT pfnWait = nullptr;
    void* pContext = nullptr;
    {
        FrontEndWait& wait = TheWait();
        std::lock_guard lock(wait.mutex);
        pfnWait = wait.pfnWait;
        pContext = wait.pContext;
    }
    if (pfnWait == nullptr)
        return false;
    pfnWait(pContext, dwMilliseconds);
    return true;
}
}  // namespace winstand::user
