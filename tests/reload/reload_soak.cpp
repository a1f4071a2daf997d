// Soak run of loading and unloading: thousands of rounds of load, session,
// unload in one process, every other session on a worker thread that is
// still alive when the module is unloaded. Prints the working set after a
// warm-up and at the end, and the growth per round; exits non-zero when a
// round fails or the module stays mapped.
//
//   di3vud_reload_soak [ROUNDS [WARM-UP [MODE]]]
//
// Defaults: 10000 rounds, 200 warm-up, MODE "mixed". The other modes tell
// where memory goes: "bare" loads and unloads only, "host" runs every
// session on the host's thread, "worker" every session on a worker.
//
// On Linux set WEXA_HKCU to a scratch registry file first.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <unistd.h>

#include <filesystem>
#include <fstream>
#endif

#include "ReloadSession.h"
#include "Signal.h"

namespace
{
// The process's resident memory in bytes.
long long WorkingSet()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<long long>(counters.WorkingSetSize);
#else
    std::ifstream statm("/proc/self/statm");
    long long nPages = 0;
    long long nResident = 0;
    if (!(statm >> nPages >> nResident))
        return -1;
    return nResident * sysconf(_SC_PAGESIZE);
#endif
}

// The process's open file descriptors on Linux; -1 on Windows, where Wine
// does not count a process's handles.
long long OpenHandles()
{
#ifdef _WIN32
    return -1;
#else
    long long n = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++n;
    return error ? -1 : n;
#endif
}

// The output's drive path: a scratch file in the current folder.
std::string ScratchLocation()
{
#ifdef _WIN32
    char szFolder[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(sizeof szFolder, szFolder);
    return std::string(szFolder, n) + "\\reload-soak.mp3";
#else
    char szFolder[4096];
    if (getcwd(szFolder, sizeof szFolder) == nullptr)
        return {};
    std::string sPath = std::string("Z:") + szFolder + "/reload-soak.mp3";
    for (char& c : sPath)
        c = c == '/' ? '\\' : c;
    return sPath;
#endif
}
}  // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nWarmUp = argc > 2 ? std::atoi(argv[2]) : 200;
    const std::string sMode = argc > 3 ? argv[3] : "mixed";
    if (nRounds <= nWarmUp || nWarmUp < 0 ||
        (sMode != "mixed" && sMode != "bare" && sMode != "host" && sMode != "worker"))
    {
        std::fprintf(stderr, "usage: %s [ROUNDS [WARM-UP [mixed|bare|host|worker]]] with ROUNDS > WARM-UP >= 0\n",
                     argv[0]);
        return 2;
    }
    const std::string sModule = DefaultModulePath();
    const std::vector<int16_t> pcm = MakeMusicLikeSignal(44100, 0.02);
    const SSessionPlan plan{"reload-soak", ScratchLocation(), &pcm, true};
    long long llAfterWarmUp = 0;
    long long llHandlesAfterWarmUp = 0;
    for (int iRound = 0; iRound < nRounds; ++iRound)
    {
        if (iRound == nWarmUp)
        {
            llAfterWarmUp = WorkingSet();
            llHandlesAfterWarmUp = OpenHandles();
        }
        std::optional<CModule> module(std::in_place);
        std::string sError;
        if (!module->Load(sModule, sError))
        {
            std::fprintf(stderr, "round %d: %s\n", iRound, sError.c_str());
            return 1;
        }
        std::string sSession;
        std::optional<CLingeringThread> worker;
        if (sMode == "bare")
        {
        }
        else if (sMode == "worker" || (sMode == "mixed" && iRound % 2 == 1))
        {
            worker.emplace([&] { sSession = RunSession(*module, plan); });
            worker->WaitForJob();
        }
        else
        {
            sSession = RunSession(*module, plan);
        }
        module.reset();
        const bool bMapped = IsMapped(sModule);
        worker.reset();
        if (!sSession.empty() || bMapped)
        {
            std::fprintf(stderr, "round %d: %s\n", iRound, bMapped ? "the module stayed mapped" : sSession.c_str());
            return 1;
        }
    }
    const long long llEnd = WorkingSet();
    const double dPerRound = static_cast<double>(llEnd - llAfterWarmUp) / (nRounds - nWarmUp);
    std::printf("rounds: %d (warm-up %d, sessions: %s), every round clean\n", nRounds, nWarmUp, sMode.c_str());
    std::printf("working set after warm-up: %lld kB, at the end: %lld kB, growth per round: %.2f kB\n",
                llAfterWarmUp / 1024, llEnd / 1024, dPerRound / 1024);
    if (llHandlesAfterWarmUp >= 0)
        std::printf("open files after warm-up: %lld, at the end: %lld\n", llHandlesAfterWarmUp, OpenHandles());
    return 0;
}
