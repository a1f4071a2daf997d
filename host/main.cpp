// di3vud-host: the reference host of the MP3 encoder module.
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#ifdef WX_HOST_ENCODE
#include "Platform.h"
#include "SafeOutputSignals.h"
#endif

namespace
{
// The line for encode appears only in a build that has the command.
constexpr const char* k_pszUsage =
    "usage: di3vud-host COMMAND [ARGS]\n"
    "commands:\n"
    "  info [MODULE]    describe the module and its components\n"
    "  configure        change the encoder settings in the module's dialog\n"
    "  about            show the module's about box\n"
#ifdef WX_HOST_ENCODE
    "  encode INPUT...  encode audio files to MP3 (see encode --help)\n"
#endif
    ;
}  // namespace

// Returns the exit status 1, so that a caller can report and leave in one statement.
int Fail(const std::string& sMessage)
{
    std::fprintf(stderr, "di3vud-host: %s\n", sMessage.c_str());
    return 1;
}

int main(int argc, char** argv)
{
#ifdef WX_HOST_ENCODE
    const std::vector<std::string> argsAll = ArgumentsUtf8(argc, argv);
#else
    const std::vector<std::string> argsAll(argv, argv + argc);
#endif
    // Status 2 marks a call without a command, apart from the 1 of a failure.
    if (argsAll.size() < 2)
    {
        std::fputs(k_pszUsage, stderr);
        return 2;
    }
    const std::string sCommand = argsAll[1];
    // What follows the command: "encode a.wav b.wav" leaves a.wav and b.wav.
    const std::vector<std::string> args(argsAll.begin() + 2, argsAll.end());
    // An exception that a command lets out ends as one line on stderr and status 1.
    try
    {
        if (sCommand == "info")
            return RunInfoCommand(args);
        if (sCommand == "configure")
            return RunConfigureCommand(args);
        if (sCommand == "about")
            return RunAboutCommand(args);
#ifdef WX_HOST_ENCODE
        if (sCommand == "encode")
        {
            const int iExit = RunEncodeCommand(args);
            // Everything is cleaned up and the module finished: end the way
            // the stop request asks.
            if (StopRequested())
                EndForStopRequest();
            return iExit;
        }
#endif
    }
    catch (const std::exception& e)
    {
        return Fail(e.what());
    }
    // Help that was asked for goes to stdout with status 0, unlike the usage shown for a missing
    // command.
    if (sCommand == "-h" || sCommand == "--help" || sCommand == "help")
    {
        std::fputs(k_pszUsage, stdout);
        return 0;
    }
    // A build without WX_HOST_ENCODE answers "encode" here as well.
    return Fail("unknown command '" + sCommand + "' (try --help)");
}
