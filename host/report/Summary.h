// The line that the encode command prints for each file it wrote, and where
// such lines go.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "report/EncodeResult.h"

// "example.mp3: 0:06.5, CBR 128 kbit/s, 44100 Hz stereo, 104.4 kB" or
// "... VBR 187 kbit/s average, ...", as the written file's first frame and
// Info frame tell it; without the size for an output that is no file.
std::string FormatSummary(const std::string& sOutputName, const SEncodeResult& result);

// Where the summaries go: standard output when that is a terminal and none
// of the outputs, else stderr, so that standard output carries nothing but
// what the user sends there (the MP3 of -o -, or a pipe's data).
// aOutputs: where the outputs go, an empty path for standard output.
std::FILE* SummaryStream(const std::vector<std::filesystem::path>& aOutputs);

// "1:02:05.0", "0:06.5": with iDecimals digits after the point (1 to 9).
std::string FormatDuration(double dSeconds, int iDecimals = 1);
std::string FormatSize(uintmax_t nBytes);
