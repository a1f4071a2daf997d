// The exit statuses of di3vud-host, one per cause; where several files fail
// for different causes, the highest number wins.
#pragma once

enum EExitStatus : int
{
    k_iExitDone = 0,           // everything asked for was done (skipped files included)
    k_iExitCancelled = 1,      // the user cancelled a dialog; nothing changed
    k_iExitFailed = 1,         // an unforeseen failure of no other kind (shares 1)
    k_iExitUsage = 2,          // a wrong command line
    k_iExitInput = 3,          // an input that cannot be read or is damaged
    k_iExitOutput = 4,         // an output that may not be written, or that failed
    k_iExitModule = 5,         // the module cannot be loaded or failed, or its dialog cannot be shown
    k_iExitInterrupted = 130,  // Ctrl-C; 143 for SIGTERM, 129 for SIGHUP
};

// The text for --help.
inline constexpr const char* k_pszExitStatuses =
    "Exit status: 0 done (files skipped with -n included), 1 cancelled in the\n"
    "dialog (nothing changed) or an unforeseen failure, 2 wrong command line,\n"
    "3 an input cannot be read or is damaged, 4 an output was refused or could not\n"
    "be written, 5 the module cannot be loaded or failed, or its dialog cannot be\n"
    "shown (no terminal, or one too small), 130 interrupted (Ctrl-C), 143 stopped\n"
    "(SIGTERM), 129 hung up (SIGHUP); with several failures the highest of 3, 4, 5.";
