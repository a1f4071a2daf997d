/*
 * Estimates playing times from files and orders job indexes by a length function that the caller
 * supplies.
 */
#include "cli/JobOrder.h"

#include <algorithm>
#include <system_error>

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

double PlannedSeconds(const std::filesystem::path& input)
{
    {
        const TagLib::FileRef file(input.c_str(), true, TagLib::AudioProperties::Fast);
        if (!file.isNull() && file.audioProperties() != nullptr && file.audioProperties()->lengthInMilliseconds() > 0)
            return file.audioProperties()->lengthInMilliseconds() / 1000.0;
    }
    std::error_code ec;
    const uintmax_t nBytes = std::filesystem::file_size(input, ec);
    // A file of 1764000 bytes counts as 10.0 seconds.
    return ec ? 0.0 : static_cast<double>(nBytes) / 176400.0;
}

std::vector<size_t> LongestFirst(std::vector<size_t> aJobs, const std::function<double(size_t)>& fLength)
{
    std::vector<std::pair<double, size_t>> aKeyed;
    aKeyed.reserve(aJobs.size());
    // Each length is asked for once, before the sort: the function may open a file, and the
    // comparison needs values that do not change.
    for (const size_t i : aJobs)
        aKeyed.emplace_back(fLength(i), i);
    std::stable_sort(aKeyed.begin(), aKeyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < aKeyed.size(); ++i)
        aJobs[i] = aKeyed[i].second;
    return aJobs;
}
