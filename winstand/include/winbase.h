// Kernel basics: last error, interlocked operations, module handles.
#pragma once

#include "windef.h"
#include "winerror.h"

WINSTAND_API DWORD WINAPI GetLastError(void);
WINSTAND_API void WINAPI SetLastError(DWORD dwErrCode);

// The calling thread's and process's ids, and the milliseconds since the
// system started (wrapping after 49.7 days).
WINSTAND_API DWORD WINAPI GetCurrentThreadId(void);
WINSTAND_API DWORD WINAPI GetCurrentProcessId(void);
WINSTAND_API DWORD WINAPI GetTickCount(void);

// A wait without a time limit.
#define INFINITE 0xFFFFFFFF

// Full-barrier atomic operations on 32-bit values, returning the new value.
inline LONG InterlockedIncrement(LONG volatile* pAddend)
{
    return __atomic_add_fetch(pAddend, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* pAddend)
{
    return __atomic_sub_fetch(pAddend, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* pTarget, LONG lValue)
{
    return __atomic_exchange_n(pTarget, lValue, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* pDest, LONG lExchange, LONG lComparand)
{
    __atomic_compare_exchange_n(pDest, &lComparand, lExchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return lComparand;
}
// The same on pointers; both return the pointer that was there.
inline PVOID InterlockedExchangePointer(PVOID volatile* pTarget, PVOID pValue)
{
    return __atomic_exchange_n(pTarget, pValue, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* pDest, PVOID pExchange, PVOID pComparand)
{
    __atomic_compare_exchange_n(pDest, &pComparand, pExchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return pComparand;
}

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

// A module's handle is its load address. With FROM_ADDRESS, lpModuleName is an
// address inside the module wanted; only that form is supported.
WINSTAND_API BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);
