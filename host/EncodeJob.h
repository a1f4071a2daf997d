// One input file through one MP3 target of the module: read and convert the
// audio, hand the target its location (a temporary file of the output's
// safety), tags and settings, drive Open, Write and Close, and put the
// finished file in place. Runs on the calling thread; the target lives and
// dies on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wexa/wexa.h>

#include "EncodeOptions.h"
#include "ExitStatus.h"
#include "Mp3Header.h"
#include "SafeOutput.h"

struct SEncodeJob
{
    std::string sInputName;       // as the user wrote it, for messages
    std::filesystem::path input;  // empty for standard input until it is spooled
    bool bStandardInput = false;
    SOutputPlan output;
    const STagOptions* pTags = nullptr;
    const SSettingOptions* pSettings = nullptr;
    bool bKeepPartial = false;  // an input that ends early still gives a file
    bool bMakeFolder = false;   // the output's folder, in a mirrored tree, is made first
};

struct SEncodeResult
{
    bool bSucceeded = false;
    bool bStopped = false;               // ended by a stop request
    std::string sError;                  // one line, without program and input name
    EExitStatus eCause = k_iExitFailed;  // what sError is about
    std::vector<std::string> aWarnings;  // one line each, for a file written all the same
    std::vector<std::string> aNotes;     // warnings for -v: how a tag was read
    SAudioFormat format{};               // what the target took
    std::optional<SMp3Facts> file;       // what the written file holds
    std::string sTagsWritten;            // "ID3v2.4 tag with 1 picture(s) and ID3v1.1 block", for -v
    SMp3EncSet settings{};               // the settings of the target at Open
    int64_t nFrames = 0;                 // frames written, at format.iSampleRate
    std::optional<uintmax_t> nBytes;     // size of the finished file; none for a stream
};

// Seconds of audio of one write (the buffer handed to the target at a time).
inline constexpr int k_iWriteSeconds = 1;

// onProgress gets the fraction of the input read so far and the seconds of
// audio read (may be empty).
using FProgress = std::function<void(double, double)>;
SEncodeResult EncodeFile(IURLAudioTargetFactory& factory, const SEncodeJob& job, const FProgress& onProgress);
