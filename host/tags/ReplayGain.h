// ReplayGain 2.0 of the audio a target gets: the EBU R128 integrated
// loudness (libebur128) against the reference of -18 LUFS, and the sample
// peak (the largest sample, as ReplayGain has it; the true peak's
// oversampling would cost more than the encode). An album's gain is the loudness of all
// its tracks' blocks together; its peak the highest of theirs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tags/TagSet.h"

// --replaygain: none computed, the track's values, or the album's too.
enum class EReplayGain
{
    off,
    track,
    album,
};

// Whether this build computes ReplayGain (it needs libebur128), and what it
// says when asked to where it does not.
#ifdef WX_HOST_REPLAYGAIN
inline constexpr bool k_bReplayGainBuilt = true;
#else
inline constexpr bool k_bReplayGainBuilt = false;
#endif
inline constexpr const char* k_pszNoReplayGain =
    "this build of di3vud-host computes no ReplayGain (it lacks libebur128)";

inline constexpr double k_dReplayGainReference = -18.0;  // LUFS

struct SReplayGain
{
    std::optional<double> dGain;  // dB; nothing for silence, which has no loudness
    double dPeak = 0.0;           // 1.0 is full scale
};

class CLoudnessMeter
{
public:
    // Interleaved 16-bit frames of iChannels (1 or 2) at iSampleRate.
    bool Init(int iChannels, int iSampleRate, std::string& sError);
    // Frames of the target's stereo; a mono meter takes their mean, as the
    // encoder makes a mono MP3 of them (a mono input's channel, which the
    // target gets twice).
    void AddStereo(const int16_t* pFrames, size_t nFrames);
    SReplayGain Track() const;
    // The album of the given tracks (in a fixed order, so that every run
    // gives the same value).
    static SReplayGain Album(const std::vector<const CLoudnessMeter*>& aTracks);

private:
    struct SState;  // libebur128's state
    struct SDestroy
    {
        void operator()(SState* pState) const;
    };
    std::unique_ptr<SState, SDestroy> m_pState;
    int m_iChannels = 0;
    std::vector<int16_t> m_aMono;
};

// "-6.53 dB" and "0.988547", as ReplayGain scanners write them.
std::string FormatReplayGain(double dGain);
std::string FormatReplayPeak(double dPeak);

// The keys of properties that are ReplayGain values ("REPLAYGAIN_TRACK_GAIN",
// "REPLAYGAIN_REFERENCE_LOUDNESS", ... in any case).
bool IsReplayGainKey(const std::string& sKey);

// Replaces every ReplayGain key of properties with the computed values: the
// track's, and the album's when given. Returns the input's keys that were
// replaced or dropped.
std::vector<std::string> SetReplayGainTags(TTagProperties& properties, const SReplayGain& track,
                                           const std::optional<SReplayGain>& album);
