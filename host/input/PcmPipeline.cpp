/*
 * Pulls float frames from a source, mixes them to stereo, resamples them if the rates differ and
 * hands them out as 16-bit samples. Read empties the block in m_aOut and calls Refill for the next
 * one. Init must succeed first, and the source must outlive the pipeline, which keeps only a
 * pointer to it.
 */
#include "input/PcmPipeline.h"

#include <algorithm>

#include "input/Pcm16.h"

bool CPcmPipeline::Init(IFloatSource& source, const std::vector<int>& aChannelMap, int iInRate, int iOutRate,
                        std::string& sError)
{
    m_pSource = &source;
    m_mixer.Init(source.Channels(), aChannelMap);
    m_aIn.resize(k_nBlockFrames * static_cast<size_t>(std::max(source.Channels(), 1)));
    if (iInRate != iOutRate)
    {
        m_pResampler = std::make_unique<CResampler>();
        if (!m_pResampler->Init(iInRate, iOutRate, sError))
            return false;
        m_aStereo.resize(k_nBlockFrames * 2);
        // From 44100 to 48000 Hz this is 4096 * 44100 / 48000 = 3763 frames. From 1 Hz it would
        // round down to 0 and the resampler would never be fed, hence the minimum of 1.
        m_nInPerBlock =
            std::max<size_t>(static_cast<size_t>(static_cast<double>(k_nBlockFrames) * iInRate / iOutRate), 1);
    }
    // One block out whatever the rates: the resampler takes only as much
    // input as fits (a 1 Hz input would otherwise want a block of hours).
    m_aOut.resize(k_nBlockFrames * 2);
    return true;
}

size_t CPcmPipeline::Read(int16_t* pOut, size_t nFrames)
{
    size_t nDone = 0;
    while (nDone < nFrames)
    {
        if (m_nOutPos == m_nOut && !Refill())
            break;
        const size_t n = std::min(nFrames - nDone, m_nOut - m_nOutPos);
        ConvertToPcm16(m_aOut.data() + m_nOutPos * 2, n * 2, pOut + nDone * 2);
        m_nOutPos += n;
        nDone += n;
    }
    return nDone;
}

bool CPcmPipeline::Refill()
{
    m_nOut = m_nOutPos = 0;
    const size_t nOutMax = m_aOut.size() / 2;
    if (!m_pResampler)
    {
        if (m_bSourceDone)
            return false;
        const size_t n = m_pSource->ReadFrames(m_aIn.data(), k_nBlockFrames);
        if (n == 0)
        {
            m_bSourceDone = true;
            return false;
        }
        m_mixer.Mix(m_aIn.data(), n, m_aOut.data());
        m_nOut = n;
        return true;
    }
    // The filter may swallow input without giving output yet, so this repeats until frames appear
    // or the flush is over.
    while (m_nOut == 0)
    {
        // Reads a new block only once the resampler has consumed the last; what it left over is
        // offered again from m_nStereoPos.
        if (m_nStereoPos == m_nStereo && !m_bSourceDone)
        {
            m_nStereo = m_pSource->ReadFrames(m_aIn.data(), k_nBlockFrames);
            m_nStereoPos = 0;
            if (m_nStereo == 0)
                m_bSourceDone = true;
            else
                m_mixer.Mix(m_aIn.data(), m_nStereo, m_aStereo.data());
        }
        if (m_nStereoPos < m_nStereo)
        {
            size_t nConsumed = 0;
            m_nOut = m_pResampler->Process(m_aStereo.data() + m_nStereoPos * 2,
                                           std::min(m_nStereo - m_nStereoPos, m_nInPerBlock), nConsumed, m_aOut.data(),
                                           nOutMax);
            m_nStereoPos += nConsumed;
            if (nConsumed == 0 && m_nOut == 0)
                return false;  // the resampler failed
        }
        else
        {
            if (m_bFlushed)
                return false;
            // The tail may fill several blocks, so each Refill flushes once more until nothing
            // comes.
            m_nOut = m_pResampler->Flush(m_aOut.data(), nOutMax);
            if (m_nOut == 0)
            {
                m_bFlushed = true;
                return false;
            }
        }
    }
    return true;
}
