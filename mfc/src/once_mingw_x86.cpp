// One-time initialisation for the 32-bit Windows DLL without the thread
// library's TLS index.
//
// On x86 the C runtime registers the DLL's unwind tables at load, and the
// unwinder guards its lock with pthread_once. The thread library's
// pthread_once takes a TLS index for the calling thread's cancellation
// state the first time it runs in a load, and never gives it back; a
// process has 1,088, so a host that loads and unloads the DLL about a
// thousand times would be ended. The DLL is linked with
// --wrap=pthread_once, so that every such call in it lands here instead:
// the same guarantee (the routine runs once; every caller returns after it
// has run) on interlocked operations alone.
#include <windows.h>

#include <cerrno>

namespace
{
// The thread library's states (0 not yet, 1 done), and one of ours while
// the routine runs.
constexpr LONG k_lNotYet = 0;
constexpr LONG k_lDone = 1;
constexpr LONG k_lRunning = 2;
}  // namespace

extern "C" int __wrap_pthread_once(LONG* pOnce, void (*pfnInit)(void))
{
    if (pOnce == nullptr || pfnInit == nullptr)
        return EINVAL;
    const LONG lState = InterlockedCompareExchange(pOnce, k_lRunning, k_lNotYet);
    if (lState == k_lNotYet)
    {
        pfnInit();
        InterlockedExchange(pOnce, k_lDone);
        return 0;
    }
    while (InterlockedCompareExchange(pOnce, k_lDone, k_lDone) != k_lDone)
        ::SwitchToThread();
    return 0;
}
