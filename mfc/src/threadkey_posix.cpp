// The per-thread records' slot on Linux: a thread key whose destructor
// reports each thread's end. The key is deleted at unload, before the module
// is unmapped, so no destructor runs into code that is gone.
#include <pthread.h>

#include "threadkey.h"

namespace
{
pthread_key_t g_key;
bool g_bHaveKey = false;
pthread_mutex_t g_listLock = PTHREAD_MUTEX_INITIALIZER;
}  // namespace

namespace afx
{
bool CreateThreadKey(PFN_THREAD_END pfnThreadEnd)
{
    g_bHaveKey = pthread_key_create(&g_key, pfnThreadEnd) == 0;
    return g_bHaveKey;
}

void DeleteThreadKey()
{
    if (!g_bHaveKey)
        return;
    pthread_key_delete(g_key);
    g_bHaveKey = false;
}

void* GetThreadValue()
{
    return g_bHaveKey ? pthread_getspecific(g_key) : nullptr;
}

bool SetThreadValue(void* pValue)
{
    return g_bHaveKey && pthread_setspecific(g_key, pValue) == 0;
}

void CreateListLock() {}

void DeleteListLock() {}

void LockList()
{
    pthread_mutex_lock(&g_listLock);
}

void UnlockList()
{
    pthread_mutex_unlock(&g_listLock);
}
}  // namespace afx
