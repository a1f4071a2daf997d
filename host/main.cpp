// di3vud-host: the reference host of the MP3 encoder module.
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"

namespace
{
constexpr const char* k_pszUsage =
    "usage: di3vud-host COMMAND [ARGS]\n"
    "commands:\n"
    "  info [MODULE]    describe the module and its components\n";
}

int Fail(const std::string& sMessage)
{
    std::fprintf(stderr, "di3vud-host: %s\n", sMessage.c_str());
    return 1;
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fputs(k_pszUsage, stderr);
        return 2;
    }
    const std::string sCommand = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (sCommand == "info")
        return RunInfoCommand(args);
    if (sCommand == "-h" || sCommand == "--help" || sCommand == "help")
    {
        std::fputs(k_pszUsage, stdout);
        return 0;
    }
    return Fail("unknown command '" + sCommand + "' (try --help)");
}
