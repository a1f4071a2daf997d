// Audio from standard input. libsndfile seeks in most formats (the chunks of
// WAV and AIFF, FLAC's metadata, Ogg's last page for the length), which a
// pipe cannot do, so the bytes go into a temporary file first; the host reads
// that like any input. The file goes at the end, and on a stop request.
#pragma once

#include <filesystem>
#include <string>

#include "output/SafeOutputSignals.h"

class CStdinSpool
{
public:
    CStdinSpool() = default;
    ~CStdinSpool();
    CStdinSpool(const CStdinSpool&) = delete;
    CStdinSpool& operator=(const CStdinSpool&) = delete;

    // Reads standard input to its end. False with a one-line reason, also
    // when a stop request came while it waited for more.
    bool Fill(std::string& sError);
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    CRemoveOnStop m_removeOnStop;
};
