#include "Tools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#ifndef _WIN32
#include "Programs.h"
#endif

bool ToolExists(const std::string& sPath)
{
    std::error_code error;
    return std::filesystem::exists(sPath, error);
}

SToolRun RunTool(const std::vector<std::string>& argv)
{
    SToolRun run;
#ifdef _WIN32
    (void)argv;
#else
    if (argv.empty() || !ToolExists(argv[0]))
        return run;
    const wxtest::SRun result = wxtest::RunProgram(argv);
    run.bRan = true;
    run.iExitCode = result.iExit;
    run.sOutput = result.sOut + result.sErr;
    run.sStdout = result.sOut;
#endif
    return run;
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
