// Per-thread objects of the module that links this library.
//
// Every thread that uses the module gets one record, reached through one
// thread slot that the library takes when the module is loaded and gives
// back when it is unloaded. A record holds the thread's objects of each
// CThreadLocal<T>, made on the thread's first use. They are freed when the
// thread ends (on Windows at DLL_THREAD_DETACH of the module, on Linux by the
// slot's destructor) and, for the threads still alive, all at once when the
// module is unloaded: a thread that outlives the module neither leaks nor
// calls into code that is gone. Nothing here uses the compiler's
// thread_local, which would pin the module or spend a process-wide index on
// every load.
#pragma once

#include <new>

// What the record needs to make and free one kind of object.
struct AFX_THREAD_SLOT_TYPE
{
    void* (*pfnNew)();
    void (*pfnDelete)(void* pValue);
};

// The calling thread's object of this kind, made on first use. Null when
// memory is short, while the thread ends, or when the module is not loaded
// (before its start-up, after its unload).
void* AfxGetThreadObject(const AFX_THREAD_SLOT_TYPE& type);
// The same without making it: null when the thread has none yet.
void* AfxPeekThreadObject(const AFX_THREAD_SLOT_TYPE& type);
// Frees the calling thread's objects now; the next use makes them afresh.
// Called when a thread ends; a thread that the module's loader does not
// report (a program's own thread in a program that links the library) may
// call it itself.
void AfxTermThread();
// The number of threads that hold a record, for tests.
int AfxThreadRecordCount();

template <class T>
class CThreadLocal
{
public:
    T* GetData() const { return static_cast<T*>(AfxGetThreadObject(k_type)); }
    T* GetDataNA() const { return static_cast<T*>(AfxPeekThreadObject(k_type)); }

private:
    static void* New() { return new (std::nothrow) T(); }
    static void Delete(void* pValue) { delete static_cast<T*>(pValue); }
    static constexpr AFX_THREAD_SLOT_TYPE k_type{&New, &Delete};
};
