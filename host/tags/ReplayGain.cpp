/*
 * Measures loudness and peak with libebur128 and stores them as ReplayGain tags. A CLoudnessMeter
 * is started by Init, fed by AddStereo and then asked by Track, while Album evaluates several fed
 * meters together. SetReplayGainTags takes such results, clears the old ReplayGain keys and writes
 * the new ones as text. Without WX_HOST_REPLAYGAIN the meter has the same methods, but its Init
 * reports failure.
 */
#include "tags/ReplayGain.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>

#ifdef WX_HOST_REPLAYGAIN
#include <ebur128.h>
#endif

namespace
{

// to_chars writes a decimal point whatever the locale, where printf could write a comma. A number
// too long for the buffer gives an empty text.
std::string Fixed(double d, int iDecimals)
{
    char ac[64];
    const auto [ptr, ec] = std::to_chars(ac, ac + sizeof ac, d, std::chars_format::fixed, iDecimals);
    return ec == std::errc() ? std::string(ac, ptr) : std::string();
}

#ifdef WX_HOST_REPLAYGAIN
// The histogram keeps the meter's memory the same for an hour as for a
// minute (the gating's blocks are counted in bins of 0.1 LU). The peak is
// the sample peak, as ReplayGain has it: the true peak's four times
// oversampling would take more CPU than the encode's own work on half of it.
constexpr int k_iMode = EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_HISTOGRAM;

// The largest peak of the channels, with 1.0 as full scale. A channel whose query fails is left
// out, and silence gives 0.
double PeakOf(ebur128_state* pState, int iChannels)
{
    double dPeak = 0.0;
    for (int i = 0; i < iChannels; ++i)
    {
        double d = 0.0;
        if (ebur128_sample_peak(pState, static_cast<unsigned>(i), &d) == EBUR128_SUCCESS)
            dPeak = std::max(dPeak, d);
    }
    return dPeak;
}

// The gain that brings the loudness to the reference: 3 LU above it gives -3 dB. Silence measures
// as minus infinity, for which there is no gain.
std::optional<double> GainOf(double dLoudness)
{
    if (!std::isfinite(dLoudness))
        return std::nullopt;
    return k_dReplayGainReference - dLoudness;
}

#endif

}  // namespace

#ifdef WX_HOST_REPLAYGAIN
struct CLoudnessMeter::SState
{
    ebur128_state* p = nullptr;
};

void CLoudnessMeter::SDestroy::operator()(SState* pState) const
{
    ebur128_destroy(&pState->p);
    delete pState;
}

bool CLoudnessMeter::Init(int iChannels, int iSampleRate, std::string& sError)
{
    m_iChannels = iChannels;
    m_pState.reset(new SState);
    // A channel count or rate that is not accepted leaves p null and so fails below just as a
    // refused ebur128_init does. AddStereo, Track and Album use p unchecked, so they need an Init
    // that returned true.
    if (iSampleRate > 0 && (iChannels == 1 || iChannels == 2))
        m_pState->p = ebur128_init(static_cast<unsigned>(iChannels), static_cast<unsigned long>(iSampleRate), k_iMode);
    if (m_pState->p == nullptr)
    {
        sError = "the ReplayGain analysis cannot start (out of memory, or " + std::to_string(iChannels) +
                 " channels at " + std::to_string(iSampleRate) + " Hz)";
        return false;
    }
    return true;
}

// The input has two interleaved samples per frame even when the meter is mono, so 2 * nFrames
// values are read either way.
void CLoudnessMeter::AddStereo(const int16_t* pFrames, size_t nFrames)
{
    if (m_iChannels == 2)
    {
        ebur128_add_frames_short(m_pState->p, pFrames, nFrames);
        return;
    }
    // The encoder's mono is the two channels' mean.
    m_aMono.resize(nFrames);
    // The sum is an int, so 32767 + 32767 does not overflow. The division drops a half toward
    // zero: 3 and 4 give 3, -3 and -4 give -3.
    for (size_t i = 0; i < nFrames; ++i)
        m_aMono[i] = static_cast<int16_t>((pFrames[i * 2] + pFrames[i * 2 + 1]) / 2);
    ebur128_add_frames_short(m_pState->p, m_aMono.data(), nFrames);
}

SReplayGain CLoudnessMeter::Track() const
{
    // Minus infinity stands for "no result", which GainOf turns into a missing gain; the peak is
    // reported all the same.
    double dLoudness = -HUGE_VAL;
    if (ebur128_loudness_global(m_pState->p, &dLoudness) != EBUR128_SUCCESS)
        dLoudness = -HUGE_VAL;
    return {GainOf(dLoudness), PeakOf(m_pState->p, m_iChannels)};
}

// The loudness is taken over the tracks' blocks together, not averaged from their gains, so a long
// track weighs more than a short one. The peak is the largest of the tracks. Without tracks there
// is no gain and the peak is 0.
SReplayGain CLoudnessMeter::Album(const std::vector<const CLoudnessMeter*>& aTracks)
{
    std::vector<ebur128_state*> aStates;
    double dPeak = 0.0;
    for (const CLoudnessMeter* pTrack : aTracks)
    {
        aStates.push_back(pTrack->m_pState->p);
        dPeak = std::max(dPeak, PeakOf(pTrack->m_pState->p, pTrack->m_iChannels));
    }
    double dLoudness = -HUGE_VAL;
    if (aStates.empty() ||
        ebur128_loudness_global_multiple(aStates.data(), aStates.size(), &dLoudness) != EBUR128_SUCCESS)
        dLoudness = -HUGE_VAL;
    return {GainOf(dLoudness), dPeak};
}

#else
// A build without libebur128: no meter starts.
struct CLoudnessMeter::SState
{
};

void CLoudnessMeter::SDestroy::operator()(SState* pState) const
{
    delete pState;
}

// Creates no state; the result and the message tell the caller that there will be no measurement.
bool CLoudnessMeter::Init(int, int, std::string& sError)
{
    sError = k_pszNoReplayGain;
    return false;
}

void CLoudnessMeter::AddStereo(const int16_t*, size_t) {}

SReplayGain CLoudnessMeter::Track() const
{
    return {};
}

SReplayGain CLoudnessMeter::Album(const std::vector<const CLoudnessMeter*>&)
{
    return {};
}
#endif

std::string FormatReplayGain(double dGain)
{
    // No "-0.00 dB".
    std::string s = Fixed(dGain, 2);
    // A small negative gain such as -0.004 rounds to this text; -6.3 keeps its sign and becomes
    // "-6.30 dB".
    if (s == "-0.00")
        s = "0.00";
    return s + " dB";
}

std::string FormatReplayPeak(double dPeak)
{
    return Fixed(dPeak, 6);
}

bool IsReplayGainKey(const std::string& sKey)
{
    static const std::string k_sPrefix = "REPLAYGAIN_";
    if (sKey.size() < k_sPrefix.size())
        return false;
    // The cast matters: toupper is undefined for a negative char, which a byte beyond ASCII can
    // be.
    for (size_t i = 0; i < k_sPrefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(sKey[i])) != k_sPrefix[i])
            return false;
    return true;
}

std::vector<std::string> SetReplayGainTags(TTagProperties& properties, const SReplayGain& track,
                                           const std::optional<SReplayGain>& album)
{
    std::vector<std::string> aReplaced;
    // The old keys go first, in whatever case they are written, so that an earlier album gain
    // cannot remain beside new track figures. erase returns the next position, hence ++it in the
    // other branch alone.
    for (auto it = properties.begin(); it != properties.end();)
    {
        if (IsReplayGainKey(it->first))
        {
            aReplaced.push_back(it->first);
            it = properties.erase(it);
        }
        else
        {
            ++it;
        }
    }
    const auto Set = [&properties](const char* pszKey, std::string sValue) {
        properties[pszKey] = {std::move(sValue)};
    };
    // A silent track has no gain and gets no gain key, but its peak is still written; the album's
    // figures follow the same rule.
    if (track.dGain)
        Set("REPLAYGAIN_TRACK_GAIN", FormatReplayGain(*track.dGain));
    Set("REPLAYGAIN_TRACK_PEAK", FormatReplayPeak(track.dPeak));
    if (album)
    {
        if (album->dGain)
            Set("REPLAYGAIN_ALBUM_GAIN", FormatReplayGain(*album->dGain));
        Set("REPLAYGAIN_ALBUM_PEAK", FormatReplayPeak(album->dPeak));
    }
    Set("REPLAYGAIN_REFERENCE_LOUDNESS", Fixed(k_dReplayGainReference, 2) + " LUFS");
    // These are the keys as the input spelled them, including those that were just set anew.
    return aReplaced;
}
