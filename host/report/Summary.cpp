/*
 * Turns the result of an encode into one line of text and picks the stream it belongs on.
 * FormatSummary joins the name, the duration from the frame count, the facts on the MP3 file and
 * the size, with FormatDuration and FormatSize for the figures. SummaryStream is independent of
 * the text: it compares the outputs with standard output.
 */
#include "report/Summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Platform.h"

std::string FormatDuration(double dSeconds, int iDecimals)
{
    // With nine decimals at most, the longest duration allowed below gives 3.6e9 * 10^9 = 3.6e18
    // units, which a long long still holds.
    iDecimals = std::clamp(iDecimals, 1, 9);
    long long nScale = 1;
    for (int i = 0; i < iDecimals; ++i)
        nScale *= 10;
    // Durations past a million hours are no audio file's; kept in range of the integers.
    const long long nUnits = std::llround(std::clamp(dSeconds, 0.0, 3.6e9) * static_cast<double>(nScale));
    // Split from the rounded units, not from dSeconds, so that rounding carries: 59.96 at one
    // decimal is 600 units, thus 60 seconds and "1:00.0", not "0:60.0".
    const long long nSeconds = nUnits / nScale;
    char sz[64];
    if (nSeconds >= 3600)
        std::snprintf(sz, sizeof sz, "%lld:%02lld:%02lld.%0*lld", nSeconds / 3600, nSeconds / 60 % 60, nSeconds % 60,
                      iDecimals, nUnits % nScale);
    else
        std::snprintf(sz, sizeof sz, "%lld:%02lld.%0*lld", nSeconds / 60, nSeconds % 60, iDecimals, nUnits % nScale);
    return sz;
}

std::string FormatSize(uintmax_t nBytes)
{
    char sz[48];
    if (nBytes < 1000)
        std::snprintf(sz, sizeof sz, "%ju bytes", nBytes);
    else if (nBytes < 1000 * 1000)
        std::snprintf(sz, sizeof sz, "%.1f kB", static_cast<double>(nBytes) / 1e3);
    else
        std::snprintf(sz, sizeof sz, "%.1f MB", static_cast<double>(nBytes) / 1e6);
    return sz;
}

std::string FormatSummary(const std::string& sOutputName, const SEncodeResult& result)
{
    const double dSeconds =
        result.format.iSampleRate > 0 ? static_cast<double>(result.nFrames) / result.format.iSampleRate : 0.0;
    std::string sLine = sOutputName + ": " + FormatDuration(dSeconds);
    if (result.file)
    {
        const SMp3Facts& file = *result.file;
        char szRate[32];
        std::snprintf(szRate, sizeof szRate, "%.0f", file.dAverageKbps);
        // In the order of the frame header's two-bit channel mode; the mask below keeps the index
        // within the four names.
        const char* const apszModes[] = {"stereo", "joint stereo", "dual channel", "mono"};
        sLine += (file.bVariable ? ", VBR " + std::string(szRate) + " kbit/s average"
                                 : ", CBR " + std::to_string(file.first.iBitrate) + " kbit/s") +
                 ", " + std::to_string(file.first.iSampleRate) + " Hz " + apszModes[file.first.iChannelMode & 3];
    }
    if (result.nBytes)
        sLine += ", " + FormatSize(*result.nBytes);
    return sLine;
}

std::FILE* SummaryStream(const std::vector<std::filesystem::path>& aOutputs)
{
    if (!IsTerminal(stdout))
        return stderr;
    const std::string sStandardOutput = StandardOutputIdentity();
    for (const std::filesystem::path& output : aOutputs)
    {
        // An empty identity matches no output, so two files that cannot be identified are not
        // taken for the same one.
        const bool bIsStandardOutput =
            output.empty() || (!sStandardOutput.empty() && FileIdentity(output) == sStandardOutput);
        if (bIsStandardOutput)
            return stderr;
    }
    return stdout;
}
