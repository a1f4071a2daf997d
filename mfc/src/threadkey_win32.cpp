// The per-thread records' slot on Windows: a TLS index taken at load and
// given back at unload, and the module's DllMain, which reports each
// thread's end (DLL_THREAD_DETACH) while the module is loaded.
#include <windows.h>

#include <cstddef>

#include "threadkey.h"

#if defined(__GLIBCXX__)
// The C++ runtime linked into the module keeps a reserve for exceptions
// thrown when memory is short, taken from the process heap at load and
// never given back on its own; this is the runtime's hook that frees it.
namespace __gnu_cxx
{
void __freeres() noexcept;
}
#endif

namespace
{
DWORD g_dwTlsIndex = TLS_OUT_OF_INDEXES;
afx::PFN_THREAD_END g_pfnThreadEnd = nullptr;
CRITICAL_SECTION g_listLock;
}  // namespace

namespace afx
{
bool CreateThreadKey(PFN_THREAD_END pfnThreadEnd)
{
    g_dwTlsIndex = ::TlsAlloc();
    if (g_dwTlsIndex == TLS_OUT_OF_INDEXES)
        return false;
    g_pfnThreadEnd = pfnThreadEnd;
    return true;
}

void DeleteThreadKey()
{
    if (g_dwTlsIndex == TLS_OUT_OF_INDEXES)
        return;
    g_pfnThreadEnd = nullptr;
    ::TlsFree(g_dwTlsIndex);
    g_dwTlsIndex = TLS_OUT_OF_INDEXES;
}

void* GetThreadValue()
{
    return g_dwTlsIndex != TLS_OUT_OF_INDEXES ? ::TlsGetValue(g_dwTlsIndex) : nullptr;
}

bool SetThreadValue(void* pValue)
{
    return g_dwTlsIndex != TLS_OUT_OF_INDEXES && ::TlsSetValue(g_dwTlsIndex, pValue) != FALSE;
}

void CreateListLock()
{
    ::InitializeCriticalSection(&g_listLock);
}

void DeleteListLock()
{
    ::DeleteCriticalSection(&g_listLock);
}

void LockList()
{
    ::EnterCriticalSection(&g_listLock);
}

void UnlockList()
{
    ::LeaveCriticalSection(&g_listLock);
}
}  // namespace afx

// The C runtime's start-up calls this after it has built the static objects
// (DLL_PROCESS_ATTACH) and before it destroys them (DLL_PROCESS_DETACH), and
// for every thread that ends while the module is loaded. In a program that
// links the library it is never called. At unload it gives back the C++
// runtime's exception reserve, which would otherwise stay behind on every
// load (about 70 kB each).
extern "C" BOOL WINAPI DllMain(HINSTANCE /*hInstance*/, DWORD dwReason, LPVOID /*pReserved*/)
{
    if (dwReason == DLL_THREAD_DETACH && g_pfnThreadEnd != nullptr)
    {
        if (void* pRecord = afx::GetThreadValue())
            g_pfnThreadEnd(pRecord);
    }
#if defined(__GLIBCXX__)
    if (dwReason == DLL_PROCESS_DETACH)
        __gnu_cxx::__freeres();
#endif
    return TRUE;
}
