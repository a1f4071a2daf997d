// Description of PCM input.
#pragma once

#include <cstddef>
#include <cstdint>

struct SAudioFormat
{
    int32_t iSampleRate;  // Hz
    int32_t iBitsPerSample;
    int32_t iChannels;
};

// The layout the host relies on: three 32-bit fields, no padding.
static_assert(sizeof(SAudioFormat) == 12);
static_assert(offsetof(SAudioFormat, iSampleRate) == 0);
static_assert(offsetof(SAudioFormat, iBitsPerSample) == 4);
static_assert(offsetof(SAudioFormat, iChannels) == 8);
