// Requests from outside to stop: Ctrl-C, SIGTERM and SIGHUP on POSIX systems,
// the console's control events (Ctrl-C, Ctrl-Break, closing the window) on
// Windows. Part of the output's safety: a stop never leaves a temporary file
// or a damaged output behind.
//
// The first request only sets a flag. The host checks it wherever it waits or
// loops (between two writes to a target, while it reads standard input, asks
// a question or copies a file out); it then closes the module's file, removes
// its temporary files, finishes the module and ends with the request's status.
// On POSIX a second SIGINT or SIGTERM ends the process at once: the handler
// removes the registered temporary files itself (unlink of paths made in
// advance, nothing else) and calls _exit. On Windows the file must be closed
// before it can be removed, so every request waits for the orderly way; the
// handler of a closing console holds the process until that has finished.
#pragma once

#include <filesystem>

// Installs the handlers. Once, before the first temporary file exists.
void InstallStopHandlers();

// 0 while nobody asked the host to stop; else the exit status the request
// stands for: 130 for Ctrl-C (and Ctrl-Break), 143 for SIGTERM (and a closed
// console), 129 for SIGHUP.
int StopStatus();
inline bool StopRequested()
{
    return StopStatus() != 0;
}
// "interrupted (Ctrl-C)", "stopped (SIGTERM)", ... for the messages.
const char* StopReason();

// Ends the process for a stop request, once every temporary file is gone: on
// POSIX by the request's own signal (the shell sees 130 or 143, and a shell
// loop around the host stops as well), on Windows with the status.
[[noreturn]] void EndForStopRequest();

// A temporary file that a second stop request removes before the process
// ends. Removing the file in the orderly way stays with its owner; this only
// covers the moment the process is ended at once.
class CRemoveOnStop
{
public:
    CRemoveOnStop() = default;
    explicit CRemoveOnStop(const std::filesystem::path& path);
    ~CRemoveOnStop();
    CRemoveOnStop(const CRemoveOnStop&) = delete;
    CRemoveOnStop& operator=(const CRemoveOnStop&) = delete;
    CRemoveOnStop(CRemoveOnStop&& other) noexcept;
    CRemoveOnStop& operator=(CRemoveOnStop&& other) noexcept;

private:
    void Reset();

    int m_iSlot = -1;
};
