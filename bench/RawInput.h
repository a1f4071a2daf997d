// Raw 16-bit little-endian stereo PCM read in one-second blocks: the same
// reading for both encoding loops of the benchmark, so that they differ only
// in how they reach the encoder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

class CRawInput
{
public:
    explicit CRawInput(const char* pszPath, int iSampleRate)
        : m_pFile(std::fopen(pszPath, "rb")), m_aBlock(static_cast<size_t>(iSampleRate) * 2)
    {
    }
    ~CRawInput()
    {
        if (m_pFile != nullptr)
            std::fclose(m_pFile);
    }
    CRawInput(const CRawInput&) = delete;
    CRawInput& operator=(const CRawInput&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }
    // The next block (up to one second of frames); 0 frames at the end.
    size_t Next() { return std::fread(m_aBlock.data(), 4, m_aBlock.size() / 2, m_pFile); }
    int16_t* Data() { return m_aBlock.data(); }

private:
    std::FILE* m_pFile;
    std::vector<int16_t> m_aBlock;
};
