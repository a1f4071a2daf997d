// One input file through one MP3 target of the module: read and convert the
// audio, hand the target its location (a temporary file of the output's
// safety), tags and settings, drive Open, Write and Close, and put the
// finished file in place. Runs on the calling thread; the target lives and
// dies on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wexa/wexa.h>

#include "cli/EncodeOptions.h"
#include "input/RawPcm.h"
#include "output/SafeOutput.h"
#include "output/SafeOutputPlan.h"
#include "report/EncodeResult.h"
#include "tags/ReplayGain.h"

// A planned file with what its encode takes from the command line.
struct SEncodeJob : SPlannedFile
{
    const STagOptions* pTags = nullptr;
    const SSettingOptions* pSettings = nullptr;
    bool bKeepPartial = false;      // an input that ends early still gives a file
    const SRawPcm* pRaw = nullptr;  // --raw: standard input holds headerless samples of this format
};

// Seconds of audio of one write (the buffer handed to the target at a time).
inline constexpr int k_iWriteSeconds = 1;

// onProgress gets the fraction of the input read so far and the seconds of
// audio read (may be empty).
using FProgress = std::function<void(double, double)>;
SEncodeResult EncodeFile(IURLAudioTargetFactory& factory, const SEncodeJob& job, const FProgress& onProgress);

// A file that the module finished in its temporary file, waiting for its
// ID3v2 tag: an album's files wait there until the album's ReplayGain is
// known. Destroyed unpublished, it removes its temporary file.
class IEncodedFile
{
public:
    virtual ~IEncodedFile() = default;
    // Whether the file waits for Publish; else Result says why not.
    virtual bool Encoded() const = 0;
    // What came of the encode so far.
    virtual const SEncodeResult& Result() const = 0;
    // The loudness of the audio the target got; null without ReplayGain.
    virtual const CLoudnessMeter* Loudness() const = 0;
    // Tags the file, with the album's ReplayGain when given, and puts it in
    // place. Once.
    virtual SEncodeResult Publish(const std::optional<SReplayGain>& album) = 0;
};
// EncodeFile up to the tag: the input is read and closed, the module's file
// finished (or the result says why not).
std::unique_ptr<IEncodedFile> EncodeToTemporary(IURLAudioTargetFactory& factory, const SEncodeJob& job,
                                                const FProgress& onProgress);
