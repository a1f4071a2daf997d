// The line that the encode command prints for each file it wrote.
#pragma once

#include <cstdint>
#include <string>

#include "EncodeJob.h"

// "example.mp3: 0:06.5, CBR 128 kbit/s, 44100 Hz stereo, 104.4 kB"
std::string FormatSummary(const std::string& sOutputName, const SEncodeResult& result);

std::string FormatDuration(double dSeconds);
std::string FormatSize(uintmax_t nBytes);
