/*
 * Checks stored encoder settings against their ranges and puts them into words, without changing
 * them. OutOfRangeSettings gathers one warning for each bad value, taking the bitrate and channel
 * mode in use from the written file if there is one and a general phrase if not. DescribeSettings
 * builds a single line and shows the bare number where a channel mode or padding has no name.
 */
#include "module/SettingsCheck.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace
{

// Keep this ascending: NearestMp3Bitrate relies on the order to settle ties.
constexpr std::array k_aBitrates = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
// Indexed by channel mode, 0 to 3; both users mask or check the index before the lookup.
constexpr const char* k_apszModes[] = {"stereo", "joint stereo", "dual channel", "mono"};

// The encoder library's own rule for a level out of 0 ... 9: the nearer end.
int ClampLevel(int iLevel)
{
    return std::clamp(iLevel, 0, 9);
}

}  // namespace

bool IsMp3Bitrate(int iKbps)
{
    return std::find(k_aBitrates.begin(), k_aBitrates.end(), iKbps) != k_aBitrates.end();
}

int NearestMp3Bitrate(int iKbps)
{
    int iNearest = k_aBitrates.front();
    // The <= lets the later, higher rate win a tie: 36 is 4 away from both 32 and 40, and gives
    // 40. Values beyond the ends settle on 32 or 320.
    for (const int iRate : k_aBitrates)
        if (std::abs(iRate - iKbps) <= std::abs(iNearest - iKbps))
            iNearest = iRate;
    return iNearest;
}

std::vector<std::string> OutOfRangeSettings(const SMp3EncSet& s, const SMp3Facts* pFile)
{
    std::vector<std::string> aWarnings;
    const auto Add = [&](const std::string& sWhat, const std::string& sUsed) {
        aWarnings.push_back("the stored " + sWhat + " is out of range; the encoder used " + sUsed);
    };
    if (s.iQuality < 0 || s.iQuality > 9)
        Add("quality " + std::to_string(s.iQuality), "quality " + std::to_string(ClampLevel(s.iQuality)));
    // 2, dual channel, is the encoder's own mode too (--mode dual).
    if (s.ChannelMode < 0 || s.ChannelMode > 3)
        Add("channel mode " + std::to_string(s.ChannelMode),
            pFile ? k_apszModes[pFile->first.iChannelMode & 3] : "its default mode");
    // Only the field that the bitrate mode uses is checked: a stored iCBR of 999 gives no warning
    // while eBitrateMode is not 0, and iVBR gives none while it is 0.
    if (s.eBitrateMode == 0 && !IsMp3Bitrate(s.iCBR))
        Add("constant bitrate " + std::to_string(s.iCBR) + " kbit/s",
            pFile ? std::to_string(pFile->first.iBitrate) + " kbit/s" : "the nearest bitrate");
    if (s.eBitrateMode != 0 && (s.iVBR < 0 || s.iVBR > 9))
        Add("variable bitrate level " + std::to_string(s.iVBR), "level " + std::to_string(ClampLevel(s.iVBR)));
    const std::pair<int32_t, const char*> aBits[] = {
        {s.bOriginal, "original bit"},
        {s.bPrivate, "private bit"},
        {s.bCopyright, "copyright bit"},
        {s.bWriteCRC, "CRC switch"},
    };
    // These are whole integers in the settings, so a stored 2 is possible; it is reported as out
    // of range and counts as set.
    for (const auto& [iValue, pszName] : aBits)
        if (iValue != 0 && iValue != 1)
            Add(std::string(pszName) + " " + std::to_string(iValue), "it as set");
    if (s.ePaddingType < 0 || s.ePaddingType > 2)
        Add("padding " + std::to_string(s.ePaddingType), "no value of it (padding is stored only)");
    return aWarnings;
}

std::string DescribeSettings(const SMp3EncSet& s)
{
    // Levels up to 2 are best/slow, 3 to 6 good/fast, and 7 or more fastest. An out-of-range level
    // still gets a word, next to its real number.
    const auto Quality = [](int iQuality) {
        return iQuality <= 2 ? "best/slow" : iQuality <= 6 ? "good/fast" : "fastest";
    };
    const auto OnOff = [](int32_t b) { return b != 0 ? "on" : "off"; };
    static constexpr const char* k_apszPadding[] = {"no", "all", "adjust"};
    std::string sText = "quality " + std::to_string(s.iQuality) + " (" + Quality(s.iQuality) + "), ";
    sText += s.eBitrateMode == 0 ? "constant " + std::to_string(s.iCBR) + " kbit/s"
                                 : "variable level " + std::to_string(s.iVBR);
    sText += ", ";
    sText += s.ChannelMode >= 0 && s.ChannelMode <= 3 ? k_apszModes[s.ChannelMode]
                                                      : "channel mode " + std::to_string(s.ChannelMode);
    sText +=
        std::string(", original ") + OnOff(s.bOriginal) + ", private " + OnOff(s.bPrivate) + ", copyright " +
        OnOff(s.bCopyright) + ", CRC " + OnOff(s.bWriteCRC) + ", padding " +
        (s.ePaddingType >= 0 && s.ePaddingType <= 2 ? k_apszPadding[s.ePaddingType] : std::to_string(s.ePaddingType));
    return sText;
}
