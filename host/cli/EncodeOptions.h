// The command line of `di3vud-host encode`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wexa/mp3encset.h>

#include "input/RawPcm.h"
#include "tags/TagOptions.h"

// Settings for this run; an absent one keeps the factory's stored setting.
struct SSettingOptions
{
    std::optional<int32_t> iQuality;
    std::optional<int32_t> iChannelMode;
    std::optional<int32_t> iCBR;  // sets constant bitrate
    std::optional<int32_t> iVBR;  // sets variable bitrate
    std::optional<int32_t> bOriginal;
    std::optional<int32_t> bPrivate;
    std::optional<int32_t> bCopyright;
    std::optional<int32_t> bWriteCRC;

    // Writes the given settings into a target's record.
    void ApplyTo(SMp3EncSet& settings) const;
};

// What to do with an output file that exists already.
enum class EOverwrite
{
    ask,     // ask on a terminal; refuse without one
    always,  // -y: replace it
    never,   // -n: leave it and skip its input
};

// "-" as an input reads standard input; "-o -" writes standard output.
inline constexpr const char* k_pszStandardStream = "-";

struct SEncodeOptions
{
    std::vector<std::string> aInputs;
    std::optional<std::string> sOutput;
    EOverwrite eOverwrite = EOverwrite::ask;
    // Writes what could be decoded of an input that ends early or is damaged.
    bool bKeepPartial = false;
    // --raw: standard input holds samples without a header, of this format.
    std::optional<SRawPcm> raw;
    STagOptions tags;
    SSettingOptions settings;
    std::optional<int32_t> iJobs;
    std::optional<uint16_t> wLanguageId;
    std::optional<std::string> sModule;
    // -r: folders as inputs, their audio files mirrored under -o DIR.
    bool bRecursive = false;
    // Each input's place under its folder given with -r (parallel to aInputs).
    std::vector<std::filesystem::path> aRelativeDirs;
    // --name: the output's name from tag fields, "{track:02} {title}".
    std::optional<std::string> sNamePattern;
    // --dry-run: list what would be written, write nothing.
    bool bDryRun = false;
    bool bOverwrite = false;    // -y
    bool bNoOverwrite = false;  // -n
};

namespace CLI
{
class App;
}

// The options of `encode` on a CLI11 command (the parse checks every value
// and refuses -y with -n, --cbr with --vbr); FinishEncodeOptions after the
// parse joins what belongs together.
void AddEncodeOptions(CLI::App& command, SEncodeOptions& options);
void FinishEncodeOptions(SEncodeOptions& options);

// The encode command's arguments alone (for tests): false with a one-line
// reason for an unknown option, a missing or bad value.
bool ParseEncodeOptions(const std::vector<std::string>& args, SEncodeOptions& options, std::string& sError);
