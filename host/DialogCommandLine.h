// The dialog commands' options on the command line: --set (configure only),
// --lang and --module, handed on to the commands as the words they were.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

struct SDialogCommandOptions
{
    std::vector<std::string> asSet;
    std::string sLang;
    std::string sModule;

    // The options again as arguments: --set V... --lang L --module M.
    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> args;
        for (const std::string& sSet : asSet)
            args.insert(args.end(), {"--set", sSet});
        if (!sLang.empty())
            args.insert(args.end(), {"--lang", sLang});
        if (!sModule.empty())
            args.insert(args.end(), {"--module", sModule});
        return args;
    }
};

inline void AddDialogOptions(CLI::App& command, SDialogCommandOptions& options, bool bSet)
{
    if (bSet)
        command
            .add_option("--set", options.asSet,
                        "set a value as a user would in the dialog, then OK: quality=0..9, bitrate=cbr:KBIT, "
                        "bitrate=vbr:0..9, mode=stereo|joint|mono, original|private|copyright|crc=on|off, "
                        "padding=no|all|adjust (repeatable)")
            ->type_name("NAME=VALUE")
            ->allow_extra_args(false);
    command.add_option("--lang", options.sLang, "the dialog's language (default: the user's)")->type_name("LANG");
    command.add_option("--module", options.sModule, "the module (default: the one installed with the program)")
        ->type_name("PATH");
}
