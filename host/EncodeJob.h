// One input file through one MP3 target of the module: read and convert the
// audio, hand the target its location, tags and settings, and drive Open,
// Write and Close. Runs on the calling thread; the target lives and dies on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <wexa/wexa.h>

#include "EncodeOptions.h"

struct SEncodeJob
{
    std::string sInputName;           // as the user wrote it, for messages
    std::filesystem::path input;
    std::filesystem::path output;     // absolute
    std::string sOutputName;          // as shown to the user
    const STagOptions* pTags = nullptr;
    const SSettingOptions* pSettings = nullptr;
};

struct SEncodeResult
{
    bool bSucceeded = false;
    std::string sError;               // one line, without program and input name
    SAudioFormat format{};            // what the target took
    int iFileSampleRate = 0;          // what the encoder made of it
    SMp3EncSet settings{};            // the settings of the target at Open
    int64_t nFrames = 0;              // frames written, at format.iSampleRate
    uintmax_t nBytes = 0;             // size of the finished file
};

// Seconds of audio of one write (the buffer handed to the target at a time).
inline constexpr int k_iWriteSeconds = 1;

// onProgress gets the fraction of the input read so far (may be empty).
SEncodeResult EncodeFile(IURLAudioTargetFactory& factory, const SEncodeJob& job,
                         const std::function<void(double)>& onProgress);
