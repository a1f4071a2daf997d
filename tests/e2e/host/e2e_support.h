// What the end-to-end tests of the reference host share: finding the
// independent checkers, making input files and reading MPEG
// frame headers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Programs.h"

namespace e2e
{

namespace fs = std::filesystem;

// Running programs: the tests' one runner (Programs.h), under this
// namespace's names as the tests know them.
using wxtest::CRunningProgram;
using wxtest::FindProgram;
using wxtest::ReadText;
using wxtest::RunOnTerminal;
using wxtest::RunProgram;
using wxtest::SRun;
using wxtest::TEnvironment;

// "ffprobe (Debian: ffmpeg)": a program and the package that has it.
std::string CheckerName(const std::string& sProgram);
// True when /usr/bin/python3 can import mutagen.
bool HaveMutagen();

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& s);

struct SSignal
{
    int iFormat;  // libsndfile SF_FORMAT_ value
    int iRate;
    int iChannels;
    double dSeconds;
    double dFrequency = 1000.0;                           // a sine in every channel
    std::vector<std::pair<int, std::string>> aTags = {};  // SF_STR_ values
};
// Writes the signal; false with a message in sError.
bool WriteSignal(const fs::path& path, const SSignal& signal, std::string& sError);

// ffprobe's view of a file: stream and format fields, plus whatever it said on stderr.
struct SProbe
{
    std::map<std::string, std::string> fields;  // "sample_rate", "channels", "duration", "channel_layout", ...
    std::string sErr;
    int iExit = -1;
    double Duration() const;
    // The audio's own length: ffprobe counts whole frames, from the start of
    // the encoder's delay that the summary frame announces (start_time).
    double AudioDuration() const;
    std::string Field(const std::string& sKey) const
    {
        const auto it = fields.find(sKey);
        return it != fields.end() ? it->second : std::string();
    }
};
SProbe Probe(const fs::path& path);

// The ID3 fields that mutagen reads: "title", "artist", "album", "albumartist", "year", "genre", "comment",
// "track", "disc", "picture" (MIME type, picture type and SHA-1 of the data) and "version" ("2.4", "1.1").
std::map<std::string, std::string> ReadTagWithMutagen(const fs::path& path, std::string& sError);

struct SFrameHeader
{
    size_t offset = 0;
    size_t length = 0;
    int iVersion = 0;  // 10 (MPEG-1), 20 (MPEG-2), 25 (MPEG-2.5)
    int iBitrate = 0;  // kbit/s
    int iSampleRate = 0;
    bool bCRC = false;  // protected by a CRC
    bool bPadding = false;
    bool bPrivate = false;
    int iMode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    bool bCopyright = false;
    bool bOriginal = false;
    bool bInfoFrame = false;  // the encoder's Xing/Info frame
    int Samples() const { return iVersion == 10 ? 1152 : 576; }
};

// The frames of an MP3 file that ends in a 128-byte ID3v1 tag; false with a
// reason when anything but frames precedes the tag.
bool ReadFrames(const fs::path& path, std::vector<SFrameHeader>& aFrames, std::string& sError);

std::vector<uint8_t> ReadBytes(const fs::path& path);

}  // namespace e2e
