// Turns frames of any channel count into stereo: mono is duplicated, stereo
// passes, more channels are folded down by their positions with the usual
// weights (centre and surround at -3 dB, low-frequency effects left out) and
// scaled so that no output can exceed the loudest input.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class CStereoMixer
{
public:
    // aChannelMap: libsndfile's SF_CHANNEL_MAP_ value per channel, or empty
    // for the common order of the channel count (as FLAC and WAV use it).
    void Init(int iChannels, const std::vector<int>& aChannelMap);

    // nFrames frames of Channels() samples each into nFrames stereo frames.
    void Mix(const float* pIn, size_t nFrames, float* pStereo) const;

    int Channels() const { return m_iChannels; }
    // The weight of input channel i in the left (0) or right (1) output.
    float Gain(int iOutput, int iChannel) const;

private:
    int m_iChannels = 0;
    std::vector<std::array<float, 2>> m_aGains;
};

// The usual name of a layout: "5.1" for five channels and one of low
// frequencies, "4.0", "7.1"; positions as for CStereoMixer::Init.
std::string ChannelLayoutName(int iChannels, const std::vector<int>& aChannelMap);
