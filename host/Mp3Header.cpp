/*
 * Takes the sample rate and channel mode from the bits of a file's first four bytes; the caller's
 * header is written only after every check has passed.
 */
#include "Mp3Header.h"

#include <cstdint>
#include <fstream>

bool ReadFirstMp3Header(const std::filesystem::path& path, SMp3Header& header)
{
    std::ifstream in(path, std::ios::binary);
    uint8_t ab[4] = {};
    if (!in.read(reinterpret_cast<char*>(ab), sizeof ab))
        return false;
    if (ab[0] != 0xFF || (ab[1] & 0xE0) != 0xE0)
        return false;
    static constexpr int k_aRates[3] = {44100, 48000, 32000};
    const int iVersionBits = (ab[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int iRateIndex = (ab[2] >> 2) & 3;
    if (iVersionBits == 1 || iRateIndex == 3)
        return false;
    // MPEG-2 halves the MPEG-1 rate and MPEG-2.5 quarters it: index 0 gives 44100, 22050 or 11025.
    header.iSampleRate = k_aRates[iRateIndex] / (iVersionBits == 3 ? 1 : iVersionBits == 2 ? 2 : 4);
    header.iChannelMode = ab[3] >> 6;
    return true;
}
