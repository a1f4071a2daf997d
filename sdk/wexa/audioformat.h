// Description of PCM input.
#pragma once

#include <cstdint>

struct SAudioFormat
{
    int32_t iSampleRate;    // Hz
    int32_t iBitsPerSample;
    int32_t iChannels;
};
