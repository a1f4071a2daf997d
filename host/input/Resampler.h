// Sample-rate conversion of stereo float frames with libsoxr at its high
// quality setting, as a stream: feed blocks, then flush the tail.
#pragma once

#include <cstddef>
#include <string>

struct soxr;

class CResampler
{
public:
    CResampler() = default;
    ~CResampler();
    CResampler(const CResampler&) = delete;
    CResampler& operator=(const CResampler&) = delete;

    bool Init(double dInRate, double dOutRate, std::string& sError);

    // Takes up to nIn input frames (nConsumed tells how many it took) and
    // writes up to nOutMax output frames; returns the frames written.
    size_t Process(const float* pIn, size_t nIn, size_t& nConsumed, float* pOut, size_t nOutMax);
    // After the last input: the frames still inside the filter. Call until it
    // returns 0.
    size_t Flush(float* pOut, size_t nOutMax);

private:
    soxr* m_pSoxr = nullptr;
};
