// The order in which the jobs of a run start: the longest first, so that on
// several threads no long file starts last while the other threads stand idle.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

// The input's length in seconds as its header tells it (TagLib's audio
// properties, read fast); else its size in bytes as if it were CD audio
// (176400 bytes a second), which no compressed file exceeds; 0 when it
// cannot be read at all.
double PlannedSeconds(const std::filesystem::path& input);

// aJobs (indexes) ordered by fLength, longest first; equal lengths keep their
// order.
std::vector<size_t> LongestFirst(std::vector<size_t> aJobs, const std::function<double(size_t)>& fLength);
