// The host's conversion from an input's frames to what a target takes:
// stereo (CStereoMixer), the target's sample rate (CResampler, only when the
// rates differ) and 16-bit samples (ConvertToPcm16). Works in small blocks,
// so memory stays the same whatever the length of the input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/ChannelMixer.h"
#include "input/FloatSource.h"
#include "input/Resampler.h"

class CPcmPipeline
{
public:
    bool Init(IFloatSource& source, const std::vector<int>& aChannelMap, int iInRate, int iOutRate,
              std::string& sError);

    // Fills up to nFrames interleaved stereo 16-bit frames; fewer only at the
    // end of the input.
    size_t Read(int16_t* pOut, size_t nFrames);

private:
    bool Refill();

    static constexpr size_t k_nBlockFrames = 4096;

    IFloatSource* m_pSource = nullptr;
    CStereoMixer m_mixer;
    std::unique_ptr<CResampler> m_pResampler;
    std::vector<float> m_aIn;      // one block of input frames
    std::vector<float> m_aStereo;  // the block in stereo, waiting for the resampler
    std::vector<float> m_aOut;     // stereo frames at the output rate, ready
    size_t m_nInPerBlock = 0;      // input frames that give at most one block of output
    size_t m_nStereo = 0;
    size_t m_nStereoPos = 0;
    size_t m_nOut = 0;
    size_t m_nOutPos = 0;
    bool m_bSourceDone = false;
    bool m_bFlushed = false;
};
