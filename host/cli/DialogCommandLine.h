// The dialog commands' options on the command line: --set (configure only),
// --lang and --module, as the words they were; DialogArguments.h reads them.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/DialogArguments.h"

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
