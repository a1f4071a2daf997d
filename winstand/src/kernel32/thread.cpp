// Ids of the process and its threads, and the millisecond tick count.
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <windows.h>

DWORD WINAPI GetCurrentThreadId(void)
{
    // The kernel's thread id: unique among the process's live threads, as a
    // Windows thread id is.
    static thread_local const DWORD t_dwId = static_cast<DWORD>(syscall(SYS_gettid));
    return t_dwId;
}

DWORD WINAPI GetCurrentProcessId(void)
{
    return static_cast<DWORD>(getpid());
}

DWORD WINAPI GetTickCount(void)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);
}
