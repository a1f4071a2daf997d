// Float samples (full scale -1 ... 1) to 16-bit PCM: rounded to the nearest
// step, clipped at the ends of the range; NaN becomes silence.
#pragma once

#include <cstddef>
#include <cstdint>

void ConvertToPcm16(const float* pIn, size_t nSamples, int16_t* pOut);
