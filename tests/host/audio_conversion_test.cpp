// The host's sample conversion: 16-bit rounding and clipping, the stereo
// fold-down, resampling and the pipeline that chains them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <sndfile.h>

#include "input/ChannelMixer.h"
#include "input/Pcm16.h"
#include "input/PcmPipeline.h"

namespace
{

TEST(Pcm16Test, RoundsToTheNearestStepAndClipsAtBothEnds)
{
    const float k_fStep = 1.0f / 32768.0f;
    const std::pair<float, int16_t> aCases[] = {
        {0.0f, 0},
        {0.6f * k_fStep, 1},
        {-0.6f * k_fStep, -1},
        {0.4f * k_fStep, 0},
        {1000.4f * k_fStep, 1000},
        {-1000.6f * k_fStep, -1001},
        {1.0f, 32767},
        {32767.4f * k_fStep, 32767},
        {-1.0f, -32768},
        {1.5f, 32767},
        {-7.0f, -32768},
        {std::numeric_limits<float>::infinity(), 32767},
        {-std::numeric_limits<float>::infinity(), -32768},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [fIn, iExpected] : aCases)
    {
        int16_t iOut = 12345;
        ConvertToPcm16(&fIn, 1, &iOut);
        EXPECT_EQ(iOut, iExpected) << fIn;
    }
}

TEST(Pcm16Test, EverySixteenBitValueSurvivesTheTripThroughFloat)
{
    std::vector<float> aFloats;
    for (int i = -32768; i <= 32767; ++i)
        aFloats.push_back(static_cast<float>(i) / 32768.0f);  // how libsndfile scales 16-bit samples
    std::vector<int16_t> aOut(aFloats.size());
    ConvertToPcm16(aFloats.data(), aFloats.size(), aOut.data());
    for (size_t i = 0; i < aOut.size(); ++i)
        ASSERT_EQ(aOut[i], static_cast<int>(i) - 32768);
}

TEST(StereoMixerTest, MonoIsDuplicatedAndStereoPasses)
{
    CStereoMixer mono;
    mono.Init(1, {});
    const float afMono[] = {0.25f, -1.0f};
    float afOut[4] = {};
    mono.Mix(afMono, 2, afOut);
    EXPECT_EQ(std::vector<float>(afOut, afOut + 4), (std::vector<float>{0.25f, 0.25f, -1.0f, -1.0f}));

    CStereoMixer stereo;
    // A map that names the two channels otherwise changes nothing.
    stereo.Init(2, {SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_CENTER});
    const float afStereo[] = {0.1f, -0.2f, 0.3f, -0.4f};
    stereo.Mix(afStereo, 2, afOut);
    EXPECT_EQ(std::vector<float>(afOut, afOut + 4), std::vector<float>(afStereo, afStereo + 4));
}

TEST(StereoMixerTest, SurroundFoldsDownByPositionWithoutClipping)
{
    // 5.1 in the common order: FL FR FC LFE BL BR.
    CStereoMixer mixer;
    mixer.Init(6, {});
    EXPECT_EQ(mixer.Gain(1, 0), 0.0f);  // front left only on the left
    EXPECT_EQ(mixer.Gain(0, 1), 0.0f);
    EXPECT_EQ(mixer.Gain(0, 3), 0.0f);  // no low-frequency effects
    EXPECT_EQ(mixer.Gain(1, 3), 0.0f);
    EXPECT_NEAR(mixer.Gain(0, 2) / mixer.Gain(0, 0), 0.7071f, 1e-4f);  // centre at -3 dB
    EXPECT_NEAR(mixer.Gain(1, 5) / mixer.Gain(1, 1), 0.7071f, 1e-4f);
    EXPECT_EQ(mixer.Gain(0, 2), mixer.Gain(1, 2));

    // Full scale on every channel at once stays within full scale.
    const std::vector<float> aFull(6, 1.0f);
    float afOut[2] = {};
    mixer.Mix(aFull.data(), 1, afOut);
    EXPECT_LE(afOut[0], 1.0f + 1e-6f);
    EXPECT_NEAR(afOut[0], 1.0f, 1e-5f);
    EXPECT_NEAR(afOut[1], afOut[0], 1e-6f);
}

TEST(StereoMixerTest, ChannelMapOfTheFileDecides)
{
    // Centre first, then left and right (an order some formats use).
    CStereoMixer mixer;
    mixer.Init(3, {SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT});
    EXPECT_EQ(mixer.Gain(1, 1), 0.0f);
    EXPECT_GT(mixer.Gain(0, 1), 0.0f);
    EXPECT_EQ(mixer.Gain(0, 2), 0.0f);
    EXPECT_NEAR(mixer.Gain(0, 0), mixer.Gain(1, 0), 1e-6f);

    // Many unnamed channels alternate between the sides.
    CStereoMixer wide;
    wide.Init(12, {});
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(wide.Gain(c % 2, c) > 0.0f && wide.Gain(1 - c % 2, c) == 0.0f, true) << c;
}

// A sine of given frequency in every channel, or the count of frames asked.
class CSineSource final : public IFloatSource
{
public:
    CSineSource(int iChannels, double dRate, double dFrequency, size_t nFrames, float fAmplitude = 0.5f)
        : m_iChannels(iChannels),
          m_dStep(2 * std::numbers::pi * dFrequency / dRate),
          m_nLeft(nFrames),
          m_fAmplitude(fAmplitude)
    {
    }
    int Channels() const override { return m_iChannels; }
    size_t ReadFrames(float* p, size_t nFrames) override
    {
        const size_t n = std::min(nFrames, m_nLeft);
        for (size_t i = 0; i < n; ++i, ++m_nDone)
            for (int c = 0; c < m_iChannels; ++c)
                *p++ = m_fAmplitude * static_cast<float>(std::sin(m_dStep * static_cast<double>(m_nDone)));
        m_nLeft -= n;
        return n;
    }

private:
    int m_iChannels;
    double m_dStep;
    size_t m_nLeft;
    size_t m_nDone = 0;
    float m_fAmplitude;
};

std::vector<int16_t> ReadAll(CPcmPipeline& pipeline, size_t nChunk)
{
    std::vector<int16_t> aAll;
    std::vector<int16_t> aChunk(nChunk * 2);
    for (size_t n; (n = pipeline.Read(aChunk.data(), nChunk)) > 0;)
    {
        aAll.insert(aAll.end(), aChunk.begin(), aChunk.begin() + static_cast<std::ptrdiff_t>(n * 2));
        if (n < nChunk)
            break;
    }
    return aAll;
}

// Power of one frequency in the left channel (Goertzel).
double PowerAt(const std::vector<int16_t>& aStereo, double dRate, double dFrequency)
{
    const double dCoeff = 2 * std::cos(2 * std::numbers::pi * dFrequency / dRate);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < aStereo.size(); i += 2)
    {
        const double s0 = aStereo[i] / 32768.0 + dCoeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - dCoeff * s1 * s2) / static_cast<double>(aStereo.size() / 2);
}

TEST(PcmPipelineTest, SameRateKeepsEverySampleAndTheLength)
{
    CSineSource source(2, 44100, 440, 10007);
    CPcmPipeline pipeline;
    std::string sError;
    ASSERT_TRUE(pipeline.Init(source, {}, 44100, 44100, sError)) << sError;
    const std::vector<int16_t> aOut = ReadAll(pipeline, 3000);
    ASSERT_EQ(aOut.size(), 10007u * 2);
    CSineSource again(1, 44100, 440, 10007);
    for (size_t i = 0; i < 10007; ++i)
    {
        float f = 0;
        again.ReadFrames(&f, 1);
        int16_t iExpected = 0;
        ConvertToPcm16(&f, 1, &iExpected);
        ASSERT_EQ(aOut[2 * i], iExpected) << i;
        ASSERT_EQ(aOut[2 * i + 1], iExpected) << i;
    }
}

TEST(PcmPipelineTest, ResamplingKeepsLengthPitchAndLevel)
{
    // One second of 1 kHz mono at 22050 Hz, to 32000 Hz stereo.
    CSineSource source(1, 22050, 1000, 22050);
    CPcmPipeline pipeline;
    std::string sError;
    ASSERT_TRUE(pipeline.Init(source, {}, 22050, 32000, sError)) << sError;
    const std::vector<int16_t> aOut = ReadAll(pipeline, 32000);
    const size_t nFrames = aOut.size() / 2;
    EXPECT_NEAR(static_cast<double>(nFrames), 32000.0, 2.0);
    for (size_t i = 0; i < aOut.size(); i += 2)
        ASSERT_EQ(aOut[i], aOut[i + 1]);
    // The tone is still at 1 kHz with its amplitude of 0.5 (Goertzel power A^2 N / 4) ...
    const double dAt1k = PowerAt(aOut, 32000, 1000);
    EXPECT_NEAR(std::sqrt(dAt1k * 4 / static_cast<double>(nFrames)), 0.5, 0.01);
    // ... and not where a wrong rate would put it.
    EXPECT_LT(PowerAt(aOut, 32000, 1000 * 22050.0 / 32000.0), dAt1k * 1e-3);
    EXPECT_LT(PowerAt(aOut, 32000, 1000 * 32000.0 / 22050.0), dAt1k * 1e-3);
}

TEST(PcmPipelineTest, ChunkSizeOfTheReaderDoesNotChangeTheResult)
{
    const auto Run = [](size_t nChunk) {
        CSineSource source(6, 48000, 300, 50000);
        CPcmPipeline pipeline;
        std::string sError;
        EXPECT_TRUE(pipeline.Init(source, {}, 48000, 44100, sError));
        return ReadAll(pipeline, nChunk);
    };
    const std::vector<int16_t> aBig = Run(44100);
    EXPECT_EQ(Run(1), aBig);
    EXPECT_EQ(Run(4097), aBig);
    EXPECT_NEAR(static_cast<double>(aBig.size() / 2), 50000 * 44100.0 / 48000.0, 2.0);
}

}  // namespace
