// di3vud-host: the reference host of the MP3 encoder module.
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/DialogCommandLine.h"
#include "platform/Text.h"
#ifdef WX_HOST_ENCODE
#include "cli/EncodeOptions.h"
#include "platform/Platform.h"
#include "output/SafeOutputSignals.h"
#endif

#ifndef WX_HOST_VERSION
#error "WX_HOST_VERSION names the host's version (host/CMakeLists.txt)"
#endif

// Messages carry names and texts from outside: shown escaped (Text.h).
int Fail(const std::string& sMessage, int iStatus)
{
    std::fprintf(stderr, "di3vud-host: %s\n", ShownText(sMessage).c_str());
    // Handing the status back lets a caller report and leave in one statement, as in return
    // Fail(...).
    return iStatus;
}

// Declares the commands, parses the arguments, then runs the one command that was given. The
// parser keeps references to the option variables and fills them during the parse, so they live
// here, in the same scope as the app, and hold only their defaults until then.
int main(int argc, char** argv)
{
#ifdef WX_HOST_ENCODE
    const std::vector<std::string> args = ArgumentsUtf8(argc, argv);
#else
    const std::vector<std::string> args(argv, argv + argc);
#endif
    CLI::App app(
        "di3vud-host: encodes audio files to tagged MP3s through the di3vud module, loaded as a host "
        "loads it.",
        "di3vud-host");
    // "/tmp/a.wav" is a path on Windows too (Wine runs the host with them),
    // never an option: options begin with - everywhere. Commands made later
    // take this from the app.
    app.allow_windows_style_options(false);
    // The two texts are joined by the preprocessor's literal concatenation, so WX_HOST_VERSION
    // must be defined as a quoted string.
    app.set_version_flag("--version", "di3vud-host " WX_HOST_VERSION);
    // Exactly one command is required; a command line without one ends as a parse error below.
    app.require_subcommand(1);
    app.footer(k_pszExitStatuses);
    SGlobalOptions global;
    // Without the override a value cannot be attached, so --quiet=false is a usage error.
    app.add_flag("-q,--quiet", global.bQuiet, "print errors only")->disable_flag_override();
    app.add_flag("-v,--verbose", global.iVerbose, "tell the module, the settings and the tags of each file");

    CLI::App* pInfo = app.add_subcommand("info", "describe the module and its components");
    std::string sInfoModule;
    pInfo->add_option("module", sInfoModule, "the module (default: the one installed with the program)")
        ->type_name("MODULE");
#ifdef WX_HOST_ENCODE
    // The encode and settings commands exist only in builds with WX_HOST_ENCODE; info, configure
    // and about are there in every build.
    CLI::App* pEncode = app.add_subcommand("encode", "encode audio files to MP3");
    SEncodeOptions encodeOptions;
    AddEncodeOptions(*pEncode, encodeOptions);
    CLI::App* pSettings = app.add_subcommand(
        "settings", "print the settings that the module keeps for this host, in words, and where they are kept");
    std::string sSettingsModule;
    pSettings->add_option("--module", sSettingsModule, "the module (default: the one installed with the program)")
        ->type_name("PATH");
    bool bResetSettings = false;
    pSettings->add_flag("--reset", bResetSettings,
                        "restore the encoder's defaults first, set in the module's settings dialog as a user "
                        "would set them");
    pSettings->footer(
        "The encode command's options change the settings of one run; the stored ones change "
        "through the module's own settings dialog.");
#endif
    // The dialog commands: CLI11 gives the help and checks the shape; the
    // commands read the values (DialogArguments.h).
    SDialogCommandOptions configureOptions;
    CLI::App* pConfigure =
        app.add_subcommand("configure",
                           "change the stored encoder settings in the module's settings dialog; with --set, "
                           "without a screen, as a user would set them");
    AddDialogOptions(*pConfigure, configureOptions, true);
    SDialogCommandOptions aboutOptions;
    CLI::App* pAbout = app.add_subcommand("about", "show the module's about box");
    AddDialogOptions(*pAbout, aboutOptions, false);
    // -q and -v may stand after the command too.
    for (CLI::App* pCommand : app.get_subcommands({}))
        pCommand->fallthrough();

    // This form of parse takes its arguments from the back of the vector, so they go in reversed,
    // and the end of the range is moved by one to drop the program's name: {di3vud-host, info,
    // x.so} becomes {x.so, info}.
    std::vector<std::string> aReversed(args.rbegin(), args.rend() - 1);
    try
    {
        app.parse(aReversed);
    }
    catch (const CLI::ParseError& e)
    {
        // Help and version requests arrive as exceptions with exit code 0; exit prints their text
        // and returns 0. Real errors go through Fail instead, which escapes what the user typed.
        if (e.get_exit_code() == 0)  // --help, --version
            return app.exit(e);
        // Without a filter, get_subcommands gives the commands met during the parse, so a bad
        // option after info points to "di3vud-host info --help", and an error before any command
        // to the general help.
        CLI::App* pCommand = app.get_subcommands().empty() ? &app : app.get_subcommands().front();
        const std::string sHelp =
            pCommand == &app ? "di3vud-host --help" : "di3vud-host " + pCommand->get_name() + " --help";
        return Fail(std::string(e.what()) + " (try " + sHelp + ")", k_iExitUsage);
    }
    try
    {
        if (pInfo->parsed())
            return RunInfoCommand(sInfoModule, global);
        if (pConfigure->parsed())
            return RunConfigureCommand(configureOptions);
        if (pAbout->parsed())
            return RunAboutCommand(aboutOptions);
#ifdef WX_HOST_ENCODE
        if (pSettings->parsed())
            return RunSettingsCommand(sSettingsModule, bResetSettings, global);
        if (pEncode->parsed())
        {
            // Has to run between the parse and the command, which expects the joined options.
            FinishEncodeOptions(encodeOptions);
            const int iExit = RunEncodeCommand(encodeOptions, global);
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
        // An exception from a command ends as a one-line message, with the status that Fail's
        // declaration gives by default.
        return Fail(e.what());
    }
    // A fallback for a command that is declared above but has no branch here.
    return Fail("no command (try di3vud-host --help)", k_iExitUsage);
}
