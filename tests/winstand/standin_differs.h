// The one exception in the stand-in's tests: a behaviour in which the stand-in
// knowingly differs from Win32.
//
// The same test files are built against the stand-in (Linux) and against the
// real Win32 (Windows, run under Wine). A check that holds only for the
// stand-in is written as
//
//     WX_STANDIN_DIFFERS("why the two differ")
//     {
//         checks of what the stand-in does
//     }
//
// optionally followed by `else { ... }` with what Win32 does instead. On the
// stand-in the first block runs; built for Windows the else block runs (if
// there is one) and the marker prints its place and reason, so that every run
// under Wine lists the differences it stepped over. The braces are part of
// the form: GoogleTest's checks are if-else statements themselves.
#pragma once

#include <cstdio>
#if defined(_WIN32)
#include <mutex>
#include <set>
#include <string>
#include <utility>
#endif

namespace winstand_test
{

// True when the tests run on the stand-in; under Win32 it prints the marker,
// once per place however often the place is passed.
inline bool OnStandIn([[maybe_unused]] const char* pszReason, [[maybe_unused]] const char* pszFile,
                      [[maybe_unused]] int iLine)
{
#if defined(_WIN32)
    static std::mutex s_mutex;
    static std::set<std::pair<std::string, int>> s_printed;
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_printed.emplace(pszFile, iLine).second)
        return false;
    const char* pszName = pszFile;
    for (const char* p = pszFile; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            pszName = p + 1;
    std::printf("[ DIFFERS  ] %s:%d: %s\n", pszName, iLine, pszReason);
    std::fflush(stdout);
    return false;
#else
    return true;
#endif
}

}  // namespace winstand_test

#define WX_STANDIN_DIFFERS(reason) if (::winstand_test::OnStandIn(reason, __FILE__, __LINE__))
