/*
 * Fits a proposed format to 16-bit stereo at one of four rates.
 */
#include "AudioFormat.h"

SAudioFormat AdjustAudioFormat(const SAudioFormat& proposed)
{
    static constexpr int32_t k_aiRates[] = {32000, 36000, 44100, 48000};
    SAudioFormat format = proposed;
    format.iBitsPerSample = 16;
    format.iChannels = 2;
    int32_t iLower = 0;
    int32_t iRate = 48000;
    for (const int32_t iCandidate : k_aiRates)
    {
        // For 40000, 32000 and 36000 fail and 44100 matches; zero never exceeds iLower's starting
        // 0, so 48000 stands.
        if (proposed.iSampleRate == iCandidate || (iLower < proposed.iSampleRate && proposed.iSampleRate < iCandidate))
        {
            iRate = iCandidate;
            break;
        }
        iLower = iCandidate;
    }
    format.iSampleRate = iRate;
    return format;
}
