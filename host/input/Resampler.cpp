/*
 * Wraps one soxr stream for stereo float frames. Init must succeed before Process or Flush; frame
 * counts are per channel, so a buffer holds two floats for each.
 */
#include "input/Resampler.h"

#include <soxr.h>

#include <cmath>

CResampler::~CResampler()
{
    if (m_pSoxr != nullptr)
        soxr_delete(m_pSoxr);
}

bool CResampler::Init(double dInRate, double dOutRate, std::string& sError)
{
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // One thread: parallel work is the host's business (-j).
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    m_pSoxr = soxr_create(dInRate, dOutRate, 2, &error, &io, &quality, &runtime);
    if (m_pSoxr == nullptr || error != nullptr)
    {
        sError = "cannot resample " + std::to_string(std::lround(dInRate)) + " Hz to " +
                 std::to_string(std::lround(dOutRate)) + " Hz: " + (error != nullptr ? error : "no memory");
        return false;
    }
    return true;
}

size_t CResampler::Process(const float* pIn, size_t nIn, size_t& nConsumed, float* pOut, size_t nOutMax)
{
    size_t nDone = 0;
    nConsumed = 0;
    // A result of 0 is no proof of an error: the filter may have taken the input and still be
    // holding it, which nConsumed shows.
    if (soxr_process(m_pSoxr, pIn, nIn, &nConsumed, pOut, nOutMax, &nDone) != nullptr)
        return 0;
    return nDone;
}

size_t CResampler::Flush(float* pOut, size_t nOutMax)
{
    size_t nDone = 0;
    // Null input tells soxr that the stream has ended, so Process must not follow.
    if (soxr_process(m_pSoxr, nullptr, 0, nullptr, pOut, nOutMax, &nDone) != nullptr)
        return 0;
    return nDone;
}
