/*
 * Parses the text that describes headerless PCM into the rate, channel count and libsndfile format
 * that CSoundFile::Open needs to read it. The fields are checked from left to right, and the first
 * bad one decides the error text. One table serves both the parser and the list of names.
 */
#include "input/RawPcm.h"

#include <sndfile.h>

#include <array>
#include <charconv>
#include <string_view>

namespace
{

struct SRawName
{
    const char* pszName;  // ffmpeg's name of the format
    int iFormat;
};

// Single-byte formats carry no byte order. The order here is also that of the names in messages.
constexpr std::array k_aFormats = {
    SRawName{"s16le", SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE},
    SRawName{"s16be", SF_FORMAT_PCM_16 | SF_ENDIAN_BIG},
    SRawName{"s24le", SF_FORMAT_PCM_24 | SF_ENDIAN_LITTLE},
    SRawName{"s24be", SF_FORMAT_PCM_24 | SF_ENDIAN_BIG},
    SRawName{"s32le", SF_FORMAT_PCM_32 | SF_ENDIAN_LITTLE},
    SRawName{"s32be", SF_FORMAT_PCM_32 | SF_ENDIAN_BIG},
    SRawName{"f32le", SF_FORMAT_FLOAT | SF_ENDIAN_LITTLE},
    SRawName{"f32be", SF_FORMAT_FLOAT | SF_ENDIAN_BIG},
    SRawName{"f64le", SF_FORMAT_DOUBLE | SF_ENDIAN_LITTLE},
    SRawName{"f64be", SF_FORMAT_DOUBLE | SF_ENDIAN_BIG},
    SRawName{"u8", SF_FORMAT_PCM_U8},
    SRawName{"s8", SF_FORMAT_PCM_S8},
    SRawName{"mulaw", SF_FORMAT_ULAW},
    SRawName{"alaw", SF_FORMAT_ALAW},
};

constexpr int k_iMaxRate = 768000;
constexpr int k_iMaxChannels = 64;

// The whole text must be a number in the range: "44100x", " 2" and "+2" fail, as does a value too
// large for int. iValue may have been changed even when this returns false.
bool ParseNumber(std::string_view s, int iLow, int iHigh, int& iValue)
{
    const char* pEnd = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), pEnd, iValue);
    return !s.empty() && ec == std::errc() && ptr == pEnd && iValue >= iLow && iValue <= iHigh;
}

}  // namespace

bool ParseRawPcm(const std::string& sText, SRawPcm& raw, std::string& sError)
{
    const std::string_view text(sText);
    const size_t iFirst = text.find(':');
    // With no first colon the second search is skipped, since npos + 1 would wrap round to 0.
    const size_t iSecond = iFirst == std::string_view::npos ? iFirst : text.find(':', iFirst + 1);
    if (iFirst == std::string_view::npos)
    {
        sError = "RATE:CHANNELS[:FORMAT] such as 44100:2 or 48000:2:s24le";
        return false;
    }
    if (!ParseNumber(text.substr(0, iFirst), 1000, k_iMaxRate, raw.iRate))
    {
        sError = "a sample rate from 1000 to " + std::to_string(k_iMaxRate) + " Hz before the ':'";
        return false;
    }
    // In "48000:2:s24le" the colons are at 5 and 7, so the length is 7 - 5 - 1 = 1, which gives
    // "2".
    const std::string_view channels =
        text.substr(iFirst + 1, iSecond == std::string_view::npos ? std::string_view::npos : iSecond - iFirst - 1);
    if (!ParseNumber(channels, 1, k_iMaxChannels, raw.iChannels))
    {
        sError = "a channel count from 1 to " + std::to_string(k_iMaxChannels) + " after the rate";
        return false;
    }
    // Only a missing second colon selects s16le; "48000:2:" has an empty name and is refused.
    const std::string_view format = iSecond == std::string_view::npos ? "s16le" : text.substr(iSecond + 1);
    for (const SRawName& name : k_aFormats)
        if (format == name.pszName)
        {
            raw.iFormat = SF_FORMAT_RAW | name.iFormat;
            return true;
        }
    sError = "a sample format of " + RawPcmFormatNames() + " after the channels";
    return false;
}

std::string RawPcmFormatNames()
{
    std::string sNames;
    for (const SRawName& name : k_aFormats)
        sNames += (sNames.empty() ? "" : ", ") + std::string(name.pszName);
    return sNames;
}
