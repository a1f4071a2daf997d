// Before anything is written: where each input's MP3 goes, and whether it may
// go there. An output that is one of the inputs, and two inputs with one
// output, refuse the whole run. An output file that exists is replaced only
// with the user's consent (-y, or a yes to the question on a terminal), left
// as it is with -n or a no, and refused when there is no terminal to ask on.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "output/SafeOutput.h"
#include "tags/TagSet.h"

// "-" as an input reads standard input; "-o -" writes standard output.
inline constexpr const char* k_pszStandardStream = "-";

// What to do with an output file that exists already.
enum class EOverwrite
{
    ask,     // ask on a terminal; refuse without one
    always,  // -y: replace it
    never,   // -n: leave it and skip its input
    update,  // --update: replace it when its input is newer, else skip it as up to date
};

// What the plan is asked: the inputs, and where their MP3s go.
struct SOutputRequest
{
    std::vector<std::string> aInputs;
    std::optional<std::string> sOutput;
    // -r: folders as inputs, their audio files mirrored under -o DIR.
    bool bRecursive = false;
    // Each input's place under its folder given with -r (parallel to aInputs).
    std::vector<std::filesystem::path> aRelativeDirs;
    // The file each input is read from where that is not its own name: the
    // temporary copy of a named pipe (parallel to aInputs; empty for others).
    std::vector<std::filesystem::path> aReadFrom;
    // --name: the output's name from tag fields, "{track:02} {title}".
    std::optional<std::string> sNamePattern;
};

// One input and where its MP3 goes, as planned before anything is written.
struct SPlannedFile
{
    std::string sInputName;       // as the user wrote it, for messages
    std::filesystem::path input;  // empty for standard input until it is spooled
    bool bStandardInput = false;
    SOutputPlan output;
    bool bMakeFolder = false;  // the output's folder (under -o DIR, or one --name names) is made when missing
};

// Where each input goes: -o names the file for one input ("-" standard
// output), or an existing folder; without -o the output sits beside the
// input. Names from --name take the tags given on the command line over the
// input's own. False with a one-line reason that stops the whole run.
bool PlanOutputs(const SOutputRequest& request, const STagSet& givenTags, std::vector<SPlannedFile>& aPlanned,
                 std::string& sError);

// What becomes of one planned output once the user's wishes are known.
struct SOutputDecision
{
    enum class EAction
    {
        write,
        skip,      // the output exists and stays (-n, or the user said no)
        upToDate,  // --update: the output is newer than its input and stays
        refuse,    // it may not be written: a failure of that input
    };
    EAction eAction = EAction::write;
    std::string sMessage;  // one line for skip and refuse
};

// The user's answer to "NAME exists. Overwrite? [y/N] ": true for yes, false
// for no, nothing when there is no terminal to ask on.
using FAskOverwrite = std::function<std::optional<bool>(const std::string& sName)>;

// Decides for each planned file whether its output may be written, asking
// once per existing file where eOverwrite says so; sets the consent to replace.
// With --update an output is compared with its input (IsOutputUpToDate).
std::vector<SOutputDecision> DecideOverwrites(std::vector<SPlannedFile>& aPlanned, EOverwrite eOverwrite,
                                              const FAskOverwrite& ask);

// Asks on the terminal: the question on stderr, the answer from standard
// input, when both are terminals; nothing otherwise. A stop request while it
// waits counts as no.
std::optional<bool> AskOnTerminal(const std::string& sName);
