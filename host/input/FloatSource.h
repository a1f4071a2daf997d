// Where the host's sample conversion takes its audio from.
#pragma once

#include <cstddef>

class IFloatSource
{
public:
    virtual ~IFloatSource() = default;
    virtual int Channels() const = 0;
    // Up to nFrames interleaved frames; 0 at the end.
    virtual size_t ReadFrames(float* pFrames, size_t nFrames) = 0;
};
