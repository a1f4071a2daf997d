/*
 * Builds the line that reports an encoded file and picks the stream to print it on. FormatSummary
 * joins the texts of FormatDuration and FormatSize with the bitrate, rate and mode from the
 * result. SummaryStream looks at all jobs of the run, so that the lines do not get mixed into
 * audio written to standard output.
 */
#include "Summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform.h"

std::string FormatDuration(double dSeconds)
{
    // Rounding comes first and the seconds are taken from the rounded tenths, so a carry reaches
    // the minutes: 59.96 becomes 600 tenths and prints "1:00.0", not "0:60.0". Negative input
    // counts as 0.
    const long long nTenths = std::llround(std::max(dSeconds, 0.0) * 10.0);
    const long long nSeconds = nTenths / 10;
    char sz[48];
    if (nSeconds >= 3600)
        std::snprintf(sz, sizeof sz, "%lld:%02lld:%02lld.%lld", nSeconds / 3600, nSeconds / 60 % 60, nSeconds % 60,
                      nTenths % 10);
    else
        std::snprintf(sz, sizeof sz, "%lld:%02lld.%lld", nSeconds / 60, nSeconds % 60, nTenths % 10);
    return sz;
}

std::string FormatSize(uintmax_t nBytes)
{
    char sz[48];
    // The units are decimal: 104400 bytes print as "104.4 kB".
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
    const SMp3EncSet& s = result.settings;
    const std::string sBitrate =
        s.eBitrateMode == 0 ? "CBR " + std::to_string(s.iCBR) + " kbit/s" : "VBR level " + std::to_string(s.iVBR);
    const char* const apszModes[] = {"stereo", "joint stereo", "dual channel", "mono"};
    // The range check guards the array index; a mode outside 0 to 3 is printed as its number.
    const std::string sMode =
        s.ChannelMode >= 0 && s.ChannelMode <= 3 ? apszModes[s.ChannelMode] : "mode " + std::to_string(s.ChannelMode);
    // The duration goes by the format's rate, even where the line then shows another rate read
    // from the file. A rate of 0 gives a duration of 0 instead of a division by zero.
    const double dSeconds =
        result.format.iSampleRate > 0 ? static_cast<double>(result.nFrames) / result.format.iSampleRate : 0.0;
    const int iRate = result.iFileSampleRate > 0 ? result.iFileSampleRate : result.format.iSampleRate;
    std::string sLine =
        sOutputName + ": " + FormatDuration(dSeconds) + ", " + sBitrate + ", " + std::to_string(iRate) + " Hz " + sMode;
    if (result.nBytes)
        sLine += ", " + FormatSize(*result.nBytes);
    return sLine;
}

std::FILE* SummaryStream(const std::vector<SEncodeJob>& aJobs)
{
    if (!IsTerminal(stdout))
        return stderr;
    const std::string sStandardOutput = StandardOutputIdentity();
    for (const SEncodeJob& job : aJobs)
    {
        // An output path can name the very thing that standard output leads to, so identities are
        // compared and not names. An empty identity must not take part, or it would match any
        // other empty one.
        const bool bIsStandardOutput =
            job.output.path.empty() || (!sStandardOutput.empty() && FileIdentity(job.output.path) == sStandardOutput);
        if (bIsStandardOutput)
            return stderr;
    }
    return stdout;
}
