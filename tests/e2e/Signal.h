// Test signals: interleaved 16-bit stereo PCM.
#pragma once

#include <cstdint>
#include <vector>

// A chord with some noise, so that the encoder has real work; seeded, so the
// same call gives the same samples.
std::vector<int16_t> MakeMusicLikeSignal(int32_t iSampleRate, double dSeconds, uint32_t uSeed = 1);
