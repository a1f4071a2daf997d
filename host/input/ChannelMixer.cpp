/*
 * Builds a table of left and right weights per input channel and applies it to interleaved float
 * frames; the same channel positions also give a layout its name. Init must run first, as it fills
 * the channel count and the weights that Mix and Gain read. Positions come from the file's own map
 * when it has one entry per channel, else from the common order of the count. Mix takes a direct
 * path for one or two channels and reads the table only for other counts.
 */
#include "input/ChannelMixer.h"

#include <algorithm>
#include <string>

#include <sndfile.h>

namespace
{

// The square of this is 0.5, so a channel sent to both sides at this weight keeps its total power
// before the scaling in Init.
constexpr float k_fHalfPower = 0.70710678f;  // -3 dB

// Channel positions of files that do not name them: the order that FLAC
// fixes and that WAV files without a channel mask use.
std::vector<int> CommonOrder(int iChannels)
{
    switch (iChannels)
    {
    case 1: return {SF_CHANNEL_MAP_MONO};
    case 2: return {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT};
    case 3: return {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER};
    case 4:
        return {SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_REAR_LEFT,
                SF_CHANNEL_MAP_REAR_RIGHT};
    case 5:
        return {SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_FRONT_CENTER,
                SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT};
    case 6:
        return {SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_FRONT_CENTER,
                SF_CHANNEL_MAP_LFE,        SF_CHANNEL_MAP_REAR_LEFT,   SF_CHANNEL_MAP_REAR_RIGHT};
    case 7:
        return {SF_CHANNEL_MAP_FRONT_LEFT,  SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_FRONT_CENTER, SF_CHANNEL_MAP_LFE,
                SF_CHANNEL_MAP_REAR_CENTER, SF_CHANNEL_MAP_SIDE_LEFT,   SF_CHANNEL_MAP_SIDE_RIGHT};
    case 8:
        return {SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT, SF_CHANNEL_MAP_FRONT_CENTER,
                SF_CHANNEL_MAP_LFE,        SF_CHANNEL_MAP_REAR_LEFT,   SF_CHANNEL_MAP_REAR_RIGHT,
                SF_CHANNEL_MAP_SIDE_LEFT,  SF_CHANNEL_MAP_SIDE_RIGHT};
    // Zero or more than eight channels have no common order; callers take the empty list as
    // positions unknown.
    default: return {};
    }
}

// Left and right weight of one channel position.
std::array<float, 2> GainsOf(int iPosition)
{
    switch (iPosition)
    {
    case SF_CHANNEL_MAP_MONO: return {1.0f, 1.0f};
    case SF_CHANNEL_MAP_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER: return {1.0f, 0.0f};
    case SF_CHANNEL_MAP_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER: return {0.0f, 1.0f};
    case SF_CHANNEL_MAP_REAR_LEFT:
    case SF_CHANNEL_MAP_SIDE_LEFT:
    case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
    case SF_CHANNEL_MAP_TOP_REAR_LEFT: return {k_fHalfPower, 0.0f};
    case SF_CHANNEL_MAP_REAR_RIGHT:
    case SF_CHANNEL_MAP_SIDE_RIGHT:
    case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_TOP_REAR_RIGHT: return {0.0f, k_fHalfPower};
    // The surround weight split over both sides: 0.7071 * 0.7071 = 0.5.
    case SF_CHANNEL_MAP_REAR_CENTER:
    case SF_CHANNEL_MAP_TOP_CENTER:
    case SF_CHANNEL_MAP_TOP_REAR_CENTER: return {0.5f, 0.5f};
    case SF_CHANNEL_MAP_LFE:
    case SF_CHANNEL_MAP_AMBISONIC_B_X:
    case SF_CHANNEL_MAP_AMBISONIC_B_Y:
    case SF_CHANNEL_MAP_AMBISONIC_B_Z: return {0.0f, 0.0f};
    default:
        // Centre, the omnidirectional ambisonic channel and unnamed channels.
        return {k_fHalfPower, k_fHalfPower};
    }
}

}  // namespace

void CStereoMixer::Init(int iChannels, const std::vector<int>& aChannelMap)
{
    m_iChannels = iChannels;
    // Drops the weights of an earlier Init; a negative count gives an empty table.
    m_aGains.assign(static_cast<size_t>(std::max(iChannels, 0)), {0.0f, 0.0f});
    if (iChannels <= 2)
    {
        // Mono and stereo pass unchanged, whatever their positions claim.
        for (int i = 0; i < iChannels; ++i)
            m_aGains[static_cast<size_t>(i)] = iChannels == 1 ? std::array{1.0f, 1.0f}
                                               : i == 0       ? std::array{1.0f, 0.0f}
                                                              : std::array{0.0f, 1.0f};
        return;
    }
    // A map of the wrong length is ignored as a whole, since its entries could not be matched to
    // channels.
    std::vector<int> aMap = aChannelMap.size() == static_cast<size_t>(iChannels) ? aChannelMap : CommonOrder(iChannels);
    if (aMap.empty())
    {
        // Many unnamed channels: alternate them between the two sides.
        for (int i = 0; i < iChannels; ++i)
            m_aGains[static_cast<size_t>(i)] = i % 2 == 0 ? std::array{1.0f, 0.0f} : std::array{0.0f, 1.0f};
    }
    else
    {
        for (int i = 0; i < iChannels; ++i)
            m_aGains[static_cast<size_t>(i)] = GainsOf(aMap[static_cast<size_t>(i)]);
    }
    float afSum[2] = {0.0f, 0.0f};
    for (const auto& gains : m_aGains)
        for (int k = 0; k < 2; ++k)
            afSum[k] += gains[static_cast<size_t>(k)];
    // The weights are never negative, so a side's sum is its loudest possible output for input in
    // -1 ... 1. Common 5.1 sums to 1 + 0.7071 + 0.7071 = 2.4142 a side, which leaves the fronts
    // 0.414, the centre and rears 0.293. One divisor for both sides keeps their balance, and the
    // floor of 1 prevents boosting and a division by zero.
    const float fScale = std::max({afSum[0], afSum[1], 1.0f});
    for (auto& gains : m_aGains)
        for (float& g : gains)
            g /= fScale;
}

// The table is stored by channel first, the reverse of the parameters; an index out of range
// throws std::out_of_range.
float CStereoMixer::Gain(int iOutput, int iChannel) const
{
    return m_aGains.at(static_cast<size_t>(iChannel)).at(static_cast<size_t>(iOutput));
}

// pStereo needs room for 2 * nFrames floats.
void CStereoMixer::Mix(const float* pIn, size_t nFrames, float* pStereo) const
{
    if (m_iChannels == 2)
    {
        std::copy(pIn, pIn + nFrames * 2, pStereo);
        return;
    }
    if (m_iChannels == 1)
    {
        // The buffers must not overlap: writing frame 0 fills two places, and the second would
        // overwrite the input of frame 1.
        for (size_t i = 0; i < nFrames; ++i)
            pStereo[2 * i] = pStereo[2 * i + 1] = pIn[i];
        return;
    }
    const size_t nChannels = static_cast<size_t>(m_iChannels);
    for (size_t i = 0; i < nFrames; ++i)
    {
        const float* pFrame = pIn + i * nChannels;
        float fLeft = 0.0f;
        float fRight = 0.0f;
        for (size_t c = 0; c < nChannels; ++c)
        {
            fLeft += m_aGains[c][0] * pFrame[c];
            fRight += m_aGains[c][1] * pFrame[c];
        }
        pStereo[2 * i] = fLeft;
        pStereo[2 * i + 1] = fRight;
    }
}

// Unlike Init, this heeds a matching map for one or two channels too. Without a map, 2 gives
// "2.0", 7 gives "6.1" and 9 gives "9-channel".
std::string ChannelLayoutName(int iChannels, const std::vector<int>& aChannelMap)
{
    const std::vector<int> aMap =
        aChannelMap.size() == static_cast<size_t>(iChannels) ? aChannelMap : CommonOrder(iChannels);
    if (aMap.empty())
        return std::to_string(iChannels) + "-channel";
    const auto nLowFrequency = std::count(aMap.begin(), aMap.end(), SF_CHANNEL_MAP_LFE);
    return std::to_string(iChannels - nLowFrequency) + "." + std::to_string(nLowFrequency);
}
