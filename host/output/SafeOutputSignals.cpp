#include "output/SafeOutputSignals.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace
{

// The status of the first request; written by the handler, read by every thread.
std::atomic<int> g_iStopStatus{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

#ifndef _WIN32

// The paths a second request removes: each slot holds a path of its own,
// allocated before the file exists, or null. The handler only loads them.
constexpr int k_nSlots = 1024;  // far more than the files of one run that exist at once (-j is at most 256)
std::atomic<char*> g_apszPaths[k_nSlots];
static_assert(std::atomic<char*>::is_always_lock_free, "the signal handler needs lock-free slots");
// Set by the handler before it reads the slots: from then on a path taken
// out of its slot may still be in the handler's hands and is never freed.
std::atomic<bool> g_bHandlerRemoving{false};
std::atomic<int> g_nRequests{0};
std::atomic<int> g_iSignal{0};

extern "C" void OnStopSignal(int iSignal)
{
    const int iSavedErrno = errno;
    if (g_nRequests.fetch_add(1) == 0)
    {
        g_iSignal.store(iSignal);
        g_iStopStatus.store(128 + iSignal);
        errno = iSavedErrno;
        return;
    }
    // Asked again while the orderly way is under way: end now.
    g_bHandlerRemoving.store(true);
    for (std::atomic<char*>& slot : g_apszPaths)
        if (const char* pszPath = slot.load())
            unlink(pszPath);
    _exit(128 + g_iSignal.load());
}

#else

// Signalled once the orderly way has removed every temporary file.
HANDLE g_hCleanedUp = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD dwEvent)
{
    const bool bInterrupt = dwEvent == CTRL_C_EVENT || dwEvent == CTRL_BREAK_EVENT;
    int iExpected = 0;
    g_iStopStatus.compare_exchange_strong(iExpected, bInterrupt ? 130 : 143);
    // Windows ends the process as soon as the handler of a closing console
    // (or of logging off, shutting down) returns: wait for the clean-up,
    // within the time the system grants (5 seconds for a closing console).
    if (!bInterrupt && g_hCleanedUp != nullptr)
        WaitForSingleObject(g_hCleanedUp, 4500);
    return TRUE;
}

#endif

}  // namespace

void InstallStopHandlers()
{
#ifdef _WIN32
    if (g_hCleanedUp == nullptr)
        g_hCleanedUp = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read of the terminal or of standard input returns
    // EINTR, so that the host sees the request while it waits there too.
    action.sa_flags = 0;
    for (const int iSignal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(iSignal, &action, nullptr);
    // A reader of standard output that goes away makes writes fail with
    // EPIPE, which the host reports, instead of ending it on the spot.
    signal(SIGPIPE, SIG_IGN);
#endif
}

int StopStatus()
{
    return g_iStopStatus.load();
}

const char* StopReason()
{
    switch (StopStatus())
    {
    case 0: return "";
    case 130: return "interrupted (Ctrl-C)";
    case 129: return "stopped (SIGHUP)";
#ifdef _WIN32
    case 143: return "stopped (the console is closing)";
#else
    case 143: return "stopped (SIGTERM)";
#endif
    default: return "stopped";
    }
}

void EndForStopRequest()
{
    std::fflush(nullptr);
#ifdef _WIN32
    if (g_hCleanedUp != nullptr)
        SetEvent(g_hCleanedUp);
    ExitProcess(static_cast<UINT>(StopStatus()));
#else
    const int iSignal = g_iSignal.load();
    signal(iSignal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, iSignal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(iSignal);
    _exit(128 + iSignal);
#endif
}

CRemoveOnStop::CRemoveOnStop(const std::filesystem::path& path)
{
#ifdef _WIN32
    (void)path;
#else
    const std::string sPath = path.string();
    char* pszPath = new char[sPath.size() + 1];
    std::memcpy(pszPath, sPath.c_str(), sPath.size() + 1);
    for (int i = 0; i < k_nSlots; ++i)
    {
        char* pszExpected = nullptr;
        if (g_apszPaths[i].compare_exchange_strong(pszExpected, pszPath))
        {
            m_iSlot = i;
            return;
        }
    }
    // Every slot taken: the orderly way still removes the file.
    delete[] pszPath;
#endif
}

CRemoveOnStop::~CRemoveOnStop()
{
    Reset();
}

CRemoveOnStop::CRemoveOnStop(CRemoveOnStop&& other) noexcept : m_iSlot(other.m_iSlot)
{
    other.m_iSlot = -1;
}

CRemoveOnStop& CRemoveOnStop::operator=(CRemoveOnStop&& other) noexcept
{
    if (this != &other)
    {
        Reset();
        m_iSlot = other.m_iSlot;
        other.m_iSlot = -1;
    }
    return *this;
}

void CRemoveOnStop::Reset()
{
#ifndef _WIN32
    if (m_iSlot < 0)
        return;
    char* pszPath = g_apszPaths[m_iSlot].exchange(nullptr);
    m_iSlot = -1;
    // Both sides are sequentially consistent: a handler that still read this
    // path had set the flag before, and the flag is read after the exchange.
    if (!g_bHandlerRemoving.load())
        delete[] pszPath;
#endif
}
