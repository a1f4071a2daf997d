// Before anything is written: where each input's MP3 goes, and whether it may
// go there. An output that is one of the inputs, and two inputs with one
// output, refuse the whole run. An output file that exists is replaced only
// with the user's consent (-y, or a yes to the question on a terminal), left
// as it is with -n or a no, and refused when there is no terminal to ask on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/EncodeJob.h"
#include "cli/EncodeOptions.h"

// Where each input goes: -o names the file for one input ("-" standard
// output), or an existing folder; without -o the output sits beside the
// input. False with a one-line reason that stops the whole run.
bool PlanOutputs(const SEncodeOptions& options, std::vector<SEncodeJob>& aJobs, std::string& sError);

// What becomes of one planned output once the user's wishes are known.
struct SOutputDecision
{
    enum class EAction
    {
        write,
        skip,    // the output exists and stays (-n, or the user said no)
        refuse,  // it may not be written: a failure of that input
    };
    EAction eAction = EAction::write;
    std::string sMessage;  // one line for skip and refuse
};

// The user's answer to "NAME exists. Overwrite? [y/N] ": true for yes, false
// for no, nothing when there is no terminal to ask on.
using FAskOverwrite = std::function<std::optional<bool>(const std::string& sName)>;

// Decides for each job whether its output may be written, asking once per
// existing file where eOverwrite says so; sets the jobs' consent to replace.
std::vector<SOutputDecision> DecideOverwrites(std::vector<SEncodeJob>& aJobs, EOverwrite eOverwrite,
                                              const FAskOverwrite& ask);

// Asks on the terminal: the question on stderr, the answer from standard
// input, when both are terminals; nothing otherwise. A stop request while it
// waits counts as no.
std::optional<bool> AskOnTerminal(const std::string& sName);
