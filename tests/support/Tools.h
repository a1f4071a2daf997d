// Independent tools that check what the module writes (ffprobe, mpg123,
// python3 with mutagen), and the one rule for a checker that is missing:
// in CI it fails the test, since a broken install step must not pass as a
// skip; on a developer's machine the test is skipped, with a loud note.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

struct SToolRun
{
    bool bRan = false;  // false when the tool is not installed
    int iExitCode = -1;
    std::string sOutput;  // stdout and stderr together
    std::string sStdout;  // stdout alone
};

bool ToolExists(const std::string& sPath);
// Runs the tool argv[0] (a full path) with its arguments, through the tests'
// one program runner (Programs.h); on Windows it never runs.
SToolRun RunTool(const std::vector<std::string>& argv);

// True when a missing checker is to fail the test: the environment variable
// CI is set (to anything but "", "0", "false" or "no").
bool MissingCheckerFails();
// The text for a checker that is missing (sWhat: "ffprobe (Debian: ffmpeg)");
// on a developer's machine also a banner on stderr, so that the skip shows
// in the middle of a passing run.
std::string MissingCheckerNote(const std::string& sWhat);

// Ends the test for a missing checker: a failure in CI, else a skip. Only in
// functions that return nothing, like GTEST_SKIP and GTEST_FAIL.
#define WX_CHECKER_MISSING(what)                                 \
    do                                                           \
    {                                                            \
        const std::string sWxNote_ = ::MissingCheckerNote(what); \
        if (::MissingCheckerFails())                             \
            GTEST_FAIL() << sWxNote_;                            \
        GTEST_SKIP() << sWxNote_;                                \
    } while (0)

// The same, when bHave is false.
#define WX_REQUIRE_CHECKER(bHave, what) \
    do                                  \
    {                                   \
        if (!(bHave))                   \
            WX_CHECKER_MISSING(what);   \
    } while (0)
