// libmp3lame driven directly, with the same settings and call sequence as the
// module: what a target's file must hold before its tag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wexa/audioformat.h>
#include <wexa/mp3encset.h>

std::string EncodeDirectly(const std::vector<int16_t>& pcm, const SAudioFormat& format, const SMp3EncSet& settings);
