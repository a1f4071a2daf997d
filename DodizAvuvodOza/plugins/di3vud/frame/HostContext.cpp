#include "HostContext.h"

#include <windows.h>

namespace
{
// Changed through interlocked operations, so that hosts calling Init from
// several threads do not race.
PVOID volatile g_pHostContext = nullptr;
}  // namespace

IUnknown* GetHostContext()
{
    return static_cast<IUnknown*>(InterlockedCompareExchangePointer(&g_pHostContext, nullptr, nullptr));
}

void ReplaceHostContext(IUnknown* pHostContext)
{
    InterlockedExchangePointer(&g_pHostContext, pHostContext);
}

void StoreHostContextIfNone(IUnknown* pHostContext)
{
    InterlockedCompareExchangePointer(&g_pHostContext, pHostContext, nullptr);
}
