/*
 * Reads the first MPEG audio frame of a file and derives its format and average bitrate.
 * ReadMp3Facts measures a leading ID3v2 tag with Id3v2Size, seeks past it and passes the next four
 * bytes to ParseMp3Header. The side information size found there tells where a "Xing" or "Info"
 * tag would lie, and its counts, when present, replace the frame's own bitrate. Just the start of
 * the file is read, so the counts are taken as they stand.
 */
#include "report/Mp3Header.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace
{

uint32_t BigEndian32(const uint8_t* pb)
{
    // The casts come first because a plain uint8_t is promoted to int, where a shift by 24 could
    // run into the sign bit.
    return (uint32_t(pb[0]) << 24) | (uint32_t(pb[1]) << 16) | (uint32_t(pb[2]) << 8) | pb[3];
}

// Bytes of an ID3v2 tag at the front (header, body, footer); 0 without one.
size_t Id3v2Size(const uint8_t* pb, size_t n)
{
    if (n < 10 || std::memcmp(pb, "ID3", 3) != 0)
        return 0;
    // Each size byte carries 7 bits: 00 00 02 01 is 2 * 128 + 1 = 257, which with the 10-byte
    // header makes 267 bytes to skip.
    const size_t nBody = (size_t(pb[6] & 0x7F) << 21) | (size_t(pb[7] & 0x7F) << 14) | (size_t(pb[8] & 0x7F) << 7) |
                         size_t(pb[9] & 0x7F);
    const bool bFooter = (pb[5] & 0x10) != 0;
    return 10 + nBody + (bFooter ? 10 : 0);
}

}  // namespace

// The caller must supply at least 4 readable bytes.
std::optional<SMp3Header> ParseMp3Header(const uint8_t* pb)
{
    if (pb[0] != 0xFF || (pb[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int iVersionBits = (pb[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int iLayerBits = (pb[1] >> 1) & 3;    // 1 layer III
    const int iBitrateIndex = pb[2] >> 4;
    const int iRateIndex = (pb[2] >> 2) & 3;
    // Besides refusing reserved values and other layers, this keeps both indexes inside the tables
    // below, which have 3 and 15 entries.
    if (iVersionBits == 1 || iLayerBits != 1 || iRateIndex == 3 || iBitrateIndex == 15)
        return std::nullopt;
    static constexpr int k_aRates[3] = {44100, 48000, 32000};
    static constexpr int k_aBitrates1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int k_aBitrates2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    const bool bMpeg1 = iVersionBits == 3;
    SMp3Header header;
    // The table holds the MPEG-1 rates; MPEG-2 halves and MPEG-2.5 quarters them: 44100, 22050,
    // 11025.
    header.iSampleRate = k_aRates[iRateIndex] / (bMpeg1 ? 1 : iVersionBits == 2 ? 2 : 4);
    header.iChannelMode = pb[3] >> 6;
    header.iBitrate = bMpeg1 ? k_aBitrates1[iBitrateIndex] : k_aBitrates2[iBitrateIndex];
    header.iSamplesPerFrame = bMpeg1 ? 1152 : 576;
    const bool bMono = header.iChannelMode == 3;
    const bool bCRC = (pb[1] & 1) == 0;
    // The CRC's two bytes are counted in, so 4 + nSideInfo is the offset behind both: 36 for
    // MPEG-1 stereo without a CRC, 38 with one.
    header.nSideInfo = (bMpeg1 ? (bMono ? 17 : 32) : (bMono ? 9 : 17)) + (bCRC ? 2 : 0);
    return header;
}

std::optional<SMp3Facts> ReadMp3Facts(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    uint8_t abId3[10] = {};
    if (!in.read(reinterpret_cast<char*>(abId3), sizeof abId3))
        return std::nullopt;
    const size_t nSkip = Id3v2Size(abId3, sizeof abId3);
    // The header, its side information and an Info frame's counts.
    std::vector<uint8_t> ab(4 + 34 + 16);
    in.seekg(static_cast<std::streamoff>(nSkip));
    if (!in.read(reinterpret_cast<char*>(ab.data()), 4))
        return std::nullopt;
    // May come up short in a tiny file, which is no error; nRead records how many bytes are real.
    in.read(reinterpret_cast<char*>(ab.data() + 4), static_cast<std::streamsize>(ab.size() - 4));
    const size_t nRead = 4 + static_cast<size_t>(in.gcount());
    const std::optional<SMp3Header> header = ParseMp3Header(ab.data());
    if (!header)
        return std::nullopt;
    SMp3Facts facts;
    facts.first = *header;
    facts.dAverageKbps = header->iBitrate;
    // The Info frame's tag follows the side information; behind a CRC some
    // encoders leave the two bytes out of the count, others put the tag after
    // them: both places are looked at.
    const bool bCRC = (ab[1] & 1) == 0;
    const uint8_t* pInfo = nullptr;
    for (const size_t iInfo : {4 + header->nSideInfo, 4 + header->nSideInfo - (bCRC ? 2 : 0)})
    {
        // The 16 bytes are the name, the flags, the frame count and the byte count, 4 each.
        if (nRead >= iInfo + 16 &&
            (std::memcmp(ab.data() + iInfo, "Xing", 4) == 0 || std::memcmp(ab.data() + iInfo, "Info", 4) == 0))
        {
            pInfo = ab.data() + iInfo;
            break;
        }
    }
    // Without the tag the first frame's bitrate stands as the average.
    if (pInfo == nullptr)
        return facts;
    const bool bXing = std::memcmp(pInfo, "Xing", 4) == 0;
    facts.bVariable = bXing;
    const uint32_t dwFlags = BigEndian32(pInfo + 4);
    // Bit 0 announces the frame count and bit 1 the byte count. Absent fields take no room, so the
    // offsets 8 and 12 hold only when both are set.
    if ((dwFlags & 3) == 3)
    {
        // Frames and bytes: the whole stream, its Info frame included.
        const uint32_t nFrames = BigEndian32(pInfo + 8);
        const uint32_t nBytes = BigEndian32(pInfo + 12);
        const double dSeconds = static_cast<double>(nFrames) * header->iSamplesPerFrame / header->iSampleRate;
        // Zero frames would mean a division by zero seconds. For 1000 frames of 1152 samples at
        // 44100 Hz, about 26.12 s, 522449 bytes give 160 kbit/s.
        if (nFrames > 0)
            facts.dAverageKbps = nBytes * 8.0 / dSeconds / 1000.0;
    }
    return facts;
}
