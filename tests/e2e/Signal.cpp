/*
 * Computes a detuned three-tone chord plus seeded noise as interleaved stereo samples.
 */
#include "Signal.h"

#include <cmath>
#include <random>

std::vector<int16_t> MakeMusicLikeSignal(int32_t iSampleRate, double dSeconds, uint32_t uSeed)
{
    const size_t nFrames = static_cast<size_t>(dSeconds * iSampleRate);
    std::vector<int16_t> pcm(2 * nFrames);
    std::mt19937 random(uSeed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    constexpr double k_dPi = 3.14159265358979323846;
    for (size_t i = 0; i < nFrames; ++i)
    {
        const double t = static_cast<double>(i) / iSampleRate;
        // The amplitudes add up to at most 0.65, with noise 0.70; scaled by 0.8 the peak is about
        // 18350, so the casts cannot overflow.
        const double dChord = 0.3 * std::sin(2 * k_dPi * 220 * t) + 0.2 * std::sin(2 * k_dPi * 277.2 * t) +
                              0.15 * std::sin(2 * k_dPi * 329.6 * t * (1 + 0.001 * std::sin(2 * k_dPi * 0.5 * t)));
        // Left draws its noise before right; swapping these lines changes the samples for a given
        // seed.
        pcm[2 * i] = static_cast<int16_t>(32767 * (dChord + 0.05 * noise(random)) * 0.8);
        pcm[2 * i + 1] = static_cast<int16_t>(32767 * (0.9 * dChord + 0.05 * noise(random)) * 0.8);
    }
    return pcm;
}
