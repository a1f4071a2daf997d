// What an MP3 file holds as its first frame header and its Info frame tell
// it: the encoder may pick another rate than the one it was given, and the
// summary reports the file, not the settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

struct SMp3Header
{
    int iSampleRate = 0;
    int iChannelMode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int iBitrate = 0;      // kbit/s of this frame
    int iSamplesPerFrame = 0;
    size_t nSideInfo = 0;  // bytes of side information after the header (and its CRC)
};

// The frame header in the first 4 bytes; nothing when they are none.
std::optional<SMp3Header> ParseMp3Header(const uint8_t* pb);

struct SMp3Facts
{
    SMp3Header first;
    bool bVariable = false;   // "Xing" frame; "Info" is a constant bitrate
    double dAverageKbps = 0;  // from the Info frame's counts; the header's rate without them
};

// The first frame after an ID3v2 tag at the front, and its Info frame when
// it is one; nothing when the file does not begin with MPEG audio there.
std::optional<SMp3Facts> ReadMp3Facts(const std::filesystem::path& path);
