// Headerless PCM (--raw RATE:CHANNELS[:FORMAT]), as ffmpeg's -f s16le and the
// like write it.
#pragma once

#include <string>

struct SRawPcm
{
    int iRate = 0;
    int iChannels = 0;
    int iFormat = 0;  // libsndfile's SF_FORMAT_RAW with a sample type and byte order
};

// "44100:2", "48000:6:s24le": false with what is wrong in sError.
bool ParseRawPcm(const std::string& sText, SRawPcm& raw, std::string& sError);

// The sample formats' names, "s16le, s16be, ...", for help texts.
std::string RawPcmFormatNames();
