/*
 * Scales by 32768, so 0.5 becomes 16384, while 1.0 would become 32768 and is held at 32767 before
 * the cast.
 */
#include "input/Pcm16.h"

#include <cmath>

void ConvertToPcm16(const float* pIn, size_t nSamples, int16_t* pOut)
{
    for (size_t i = 0; i < nSamples; ++i)
    {
        float f = pIn[i] * 32768.0f;
        if (!(f > -32768.0f))  // also NaN
            f = std::isnan(f) ? 0.0f : -32768.0f;
        else if (f > 32767.0f)
            f = 32767.0f;
        pOut[i] = static_cast<int16_t>(std::lrintf(f));
    }
}
