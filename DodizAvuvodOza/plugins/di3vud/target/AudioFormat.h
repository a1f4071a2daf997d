// The PCM format a target accepts, made from what the host proposes.
#pragma once

#include <wexa/audioformat.h>

// 16-bit stereo at 32000, 36000, 44100 or 48000 Hz: a rate rounds up to the
// next of these; above 48000, zero and negative rates become 48000.
SAudioFormat AdjustAudioFormat(const SAudioFormat& proposed);
