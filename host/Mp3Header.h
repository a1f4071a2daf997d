// The sample rate and channel mode of an MP3 file as its first frame header
// tells them: the encoder may pick another rate than the one it was given.
#pragma once

#include <filesystem>

struct SMp3Header
{
    int iSampleRate = 0;
    int iChannelMode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
};

// False when the file does not begin with an MPEG audio frame header.
bool ReadFirstMp3Header(const std::filesystem::path& path, SMp3Header& header);
