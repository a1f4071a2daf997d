#include "HostContext.h"

#include <atomic>

namespace
{
// Atomic so that hosts calling Init from several threads do not race.
std::atomic<IUnknown*> g_pHostContext{nullptr};
}

IUnknown* GetHostContext()
{
    return g_pHostContext.load(std::memory_order_acquire);
}

void ReplaceHostContext(IUnknown* pHostContext)
{
    g_pHostContext.store(pHostContext, std::memory_order_release);
}

void StoreHostContextIfNone(IUnknown* pHostContext)
{
    IUnknown* pExpected = nullptr;
    g_pHostContext.compare_exchange_strong(pExpected, pHostContext, std::memory_order_acq_rel);
}
