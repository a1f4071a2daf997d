// Independent tools that check what the module writes (ffprobe, mpg123,
// python3 with mutagen). Missing tools make the checks skip, not fail.
#pragma once

#include <string>

struct SToolRun
{
    bool bRan = false;  // false when the tool is not installed
    int iExitCode = -1;
    std::string sOutput;  // stdout and stderr together
};

bool ToolExists(const std::string& sPath);
// Runs a command line whose arguments the test composed itself (quoted with Quote).
SToolRun RunTool(const std::string& sProgram, const std::string& sArguments);
std::string Quote(const std::string& sArgument);
