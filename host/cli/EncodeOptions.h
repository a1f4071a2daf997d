// The command line of `di3vud-host encode`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wexa/mp3encset.h>

#include "input/RawPcm.h"
#include "output/SafeOutputPlan.h"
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

// The inputs and where their MP3s go (SOutputRequest), and the rest of the
// command line.
struct SEncodeOptions : SOutputRequest
{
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
    // --dry-run: list what would be written, write nothing.
    bool bDryRun = false;
    bool bOverwrite = false;    // -y
    bool bNoOverwrite = false;  // -n
    bool bUpdate = false;       // --update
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
