#include "Tools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#ifndef _WIN32
#include <sys/wait.h>
#endif

bool ToolExists(const std::string& sPath)
{
    std::error_code error;
    return std::filesystem::exists(sPath, error);
}

std::string Quote(const std::string& sArgument)
{
    std::string s = "'";
    for (const char c : sArgument)
        s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s + "'";
}

SToolRun RunTool(const std::string& sProgram, const std::string& sArguments)
{
    SToolRun run;
#ifdef _WIN32
    (void)sProgram;
    (void)sArguments;
    return run;
#else
    if (!ToolExists(sProgram))
        return run;
    FILE* pPipe = ::popen((Quote(sProgram) + " " + sArguments + " 2>&1").c_str(), "r");
    if (pPipe == nullptr)
        return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pPipe)) > 0)
        run.sOutput.append(buffer, n);
    const int iStatus = ::pclose(pPipe);
    run.bRan = true;
    run.iExitCode = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    return run;
#endif
}

bool MissingCheckerFails()
{
#ifdef _WIN32
    // A Windows test program under Wine cannot start the Linux checkers at
    // all; the files of the Windows build are checked with them by the
    // Linux-side scripts in tests/wine instead, so here they only skip.
    return false;
#endif
    const char* pszCI = std::getenv("CI");
    if (pszCI == nullptr)
        return false;
    const std::string sCI = pszCI;
    return !(sCI.empty() || sCI == "0" || sCI == "false" || sCI == "no");
}

std::string MissingCheckerNote(const std::string& sWhat)
{
    if (MissingCheckerFails())
        return sWhat + " is missing, and in CI (CI is set) every checker must be installed";
    const std::string sNote = sWhat + " is missing: this check is SKIPPED and proves nothing here";
    std::fprintf(stderr, "\n******** %s ********\n\n", sNote.c_str());
    return sNote;
}
