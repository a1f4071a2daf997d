// Handles of the operating system that close themselves at the end of their
// scope: a Win32 HANDLE, a POSIX file descriptor.
#pragma once

#ifdef _WIN32
#include <windows.h>

struct SHandle
{
    HANDLE h = INVALID_HANDLE_VALUE;

    SHandle() = default;
    explicit SHandle(HANDLE hOpened) : h(hOpened) {}
    SHandle(const SHandle&) = delete;
    SHandle& operator=(const SHandle&) = delete;
    ~SHandle()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};
#else
#include <unistd.h>

struct SFd
{
    int i = -1;

    SFd() = default;
    explicit SFd(int iOpened) : i(iOpened) {}
    SFd(const SFd&) = delete;
    SFd& operator=(const SFd&) = delete;
    ~SFd()
    {
        if (i >= 0)
            close(i);
    }
};
#endif
