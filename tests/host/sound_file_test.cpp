// Reading input files: format facts and tags as UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <sndfile.h>

#include "input/Pcm16.h"
#include "input/SoundFile.h"

namespace
{

namespace fs = std::filesystem;

// Each test runs on a fixture object of its own, so dir names a new folder per test; the tests put
// their files there and TearDown removes them with it.
struct SoundFileTest : ::testing::Test
{
    void SetUp() override
    {
        // The random number keeps two test programs running at once apart; with a fixed name,
        // one's TearDown would delete the other's files.
        dir = fs::temp_directory_path() / ("di3vud_host_sf_" + std::to_string(std::random_device()()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes a file of the given format with frames of a ramp and the given tags.
    fs::path Write(const char* pszName, int iFormat, int iChannels, int iRate, int nFrames,
                   const std::vector<std::pair<int, std::string>>& aTags = {})
    {
        const fs::path path = dir / pszName;
        SF_INFO info{};
        info.samplerate = iRate;
        info.channels = iChannels;
        info.format = iFormat;
        // For writing, the format comes from info and not from the name, so names without an
        // extension work as well.
        SNDFILE* p = sf_open(path.string().c_str(), SFM_WRITE, &info);
        // There is no handle after a failed open, so sf_strerror is asked with null. The check is
        // an EXPECT because gtest's ASSERT macros return without a value, which a function
        // returning a path cannot do.
        EXPECT_NE(p, nullptr) << sf_strerror(nullptr);
        // Tags are set before the first frames go out, since a format such as FLAC stores them
        // ahead of the audio.
        for (const auto& [iType, sText] : aTags)
            sf_set_string(p, iType, sText.c_str());
        std::vector<short> aFrames(static_cast<size_t>(nFrames * iChannels));
        // The ramp passes the range of a short in longer files and wraps: sample 4682 is 32774,
        // stored as -32762.
        for (size_t i = 0; i < aFrames.size(); ++i)
            aFrames[i] = static_cast<short>(i * 7);
        sf_writef_short(p, aFrames.data(), nFrames);
        // Closing completes the file, header lengths included, so it has to happen before the path
        // is handed to a reader.
        sf_close(p);
        return path;
    }

    fs::path dir;
};

// 16-bit input read as stored gives exactly what the float conversion gives,
// over the whole sample range.
TEST_F(SoundFileTest, SixteenBitFramesAsStoredEqualTheConvertedOnes)
{
    for (const int iFormat : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16})
    {
        // Both formats use this one name, the second overwriting the first. It has no extension,
        // so the reader must tell the format from the bytes.
        const fs::path path = dir / "full-range";
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = iFormat;
        SNDFILE* p = sf_open(path.string().c_str(), SFM_WRITE, &info);
        ASSERT_NE(p, nullptr) << sf_strerror(nullptr);
        std::vector<short> aWritten;
        // The counter is an int because a short could never exceed 32767 to end the loop. The
        // 65536 values make 32768 stereo frames, the even values on the left channel and the odd
        // ones on the right.
        for (int i = -32768; i <= 32767; ++i)
            aWritten.push_back(static_cast<short>(i));
        sf_writef_short(p, aWritten.data(), static_cast<sf_count_t>(aWritten.size() / 2));
        sf_close(p);

        // Two readers on the same file, because reading moves a reader's position: each starts at
        // frame 0 and delivers the whole file in its own way.
        CSoundFile direct;
        CSoundFile converted;
        std::string sError;
        ASSERT_TRUE(direct.Open(path, sError)) << sError;
        ASSERT_TRUE(converted.Open(path, sError)) << sError;
        EXPECT_TRUE(direct.HoldsPcm16());
        std::vector<int16_t> aDirect(aWritten.size());
        std::vector<float> aFloat(aWritten.size());
        std::vector<int16_t> aConverted(aWritten.size());
        // Reads count frames while buffers count samples: 32768 frames fill 65536 elements.
        // ConvertToPcm16 below takes the number of samples.
        ASSERT_EQ(direct.ReadFrames16(aDirect.data(), aWritten.size() / 2), aWritten.size() / 2);
        ASSERT_EQ(converted.ReadFrames(aFloat.data(), aWritten.size() / 2), aWritten.size() / 2);
        ConvertToPcm16(aFloat.data(), aFloat.size(), aConverted.data());
        EXPECT_EQ(aDirect, aConverted);
        // Agreement between the two ways would not show an error they share, so the result is also
        // held against what was written.
        EXPECT_EQ(std::vector<int16_t>(aWritten.begin(), aWritten.end()), aDirect);
        EXPECT_EQ(direct.FramesRead(), static_cast<int64_t>(aWritten.size() / 2));
    }
    // Samples that are wider than 16 bits, floating point or lossily coded must not be reported as
    // 16-bit PCM, or callers would take the direct path for them.
    for (const int iFormat :
         {SF_FORMAT_WAV | SF_FORMAT_PCM_24, SF_FORMAT_WAV | SF_FORMAT_FLOAT, SF_FORMAT_OGG | SF_FORMAT_VORBIS})
    {
        CSoundFile file;
        std::string sError;
        ASSERT_TRUE(file.Open(Write("other", iFormat, 2, 44100, 100), sError)) << sError;
        EXPECT_FALSE(file.HoldsPcm16()) << std::hex << iFormat;
    }
}

TEST_F(SoundFileTest, ReportsFormatAndReadsEveryFrame)
{
    struct SCase
    {
        const char* pszName;
        int iFormat;
        int iBits;
    };
    const SCase aCases[] = {
        {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16},
        {"b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24},
        {"c.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 8},
        {"d.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32},
    };
    for (const auto& c : aCases)
    {
        // Three channels at 22050 Hz, so that a reader which merely assumed stereo or 44100 Hz
        // would not pass.
        const fs::path path = Write(c.pszName, c.iFormat, 3, 22050, 1000);
        CSoundFile file;
        std::string sError;
        ASSERT_TRUE(file.Open(path, sError)) << sError;
        EXPECT_EQ(file.SampleRate(), 22050);
        EXPECT_EQ(file.Channels(), 3);
        EXPECT_EQ(file.BitsPerSample(), c.iBits) << c.pszName;
        EXPECT_EQ(file.Frames(), 1000);
        // Room for 700 frames of three channels. 1000 frames then arrive as 700, 300 and 0: a
        // short count marks the end, and reading past it is no failure.
        std::vector<float> aFrames(3 * 700);
        EXPECT_EQ(file.ReadFrames(aFrames.data(), 700), 700u);
        EXPECT_EQ(file.ReadFrames(aFrames.data(), 700), 300u);
        EXPECT_EQ(file.ReadFrames(aFrames.data(), 700), 0u);
        EXPECT_EQ(file.FramesRead(), 1000);
        EXPECT_FALSE(file.Failed());
    }
}

TEST_F(SoundFileTest, TagsComeOutAsUtf8WhateverTheFileStored)
{
    // The title is split in two literals because a hex escape takes every hex digit that follows:
    // the "e" would otherwise become part of \x9F.
    const fs::path flac = Write("t.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, 100,
                                {{SF_STR_TITLE,
                                  "Gr\xC3\xBC\xC3\x9F"
                                  "e"},
                                 {SF_STR_ARTIST, "Band"},
                                 {SF_STR_TRACKNUMBER, "5/12"}});
    CSoundFile file;
    std::string sError;
    ASSERT_TRUE(file.Open(flac, sError)) << sError;
    EXPECT_EQ(file.Tag(SF_STR_TITLE),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
    EXPECT_EQ(file.Tag(SF_STR_ARTIST), "Band");
    EXPECT_EQ(file.Tag(SF_STR_TRACKNUMBER), "5/12");
    // A tag the file does not have reads as empty text.
    EXPECT_EQ(file.Tag(SF_STR_ALBUM), "");

    // A WAV file's info list in Latin-1.
    const fs::path wav = Write("t.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 100, {{SF_STR_TITLE, "Caf\xE9"}});
    CSoundFile latin;
    ASSERT_TRUE(latin.Open(wav, sError)) << sError;
    // The single Latin-1 byte E9 becomes the two bytes C3 A9. E9 at the end of a text is not valid
    // UTF-8, so it cannot be passed on unchanged.
    EXPECT_EQ(latin.Tag(SF_STR_TITLE), "Caf\xC3\xA9");
}

// A file cut short: WAV and AIFF readers stop at the end of the bytes
// without an error, so the header's length tells; FLAC's decoder fails. The
// frames before the end are delivered either way.
TEST_F(SoundFileTest, FilesCutShortTellWhereTheyEnd)
{
    constexpr int k_nFrames = 10000;
    const struct
    {
        const char* pszName;
        int iFormat;
        int iChannels;
        // Channels times bytes per sample: 2 x 2 for 16-bit stereo, 1 x 3 for 24-bit mono.
        int nBytesPerFrame;  // 0: compressed, cut at 60 % of the file
        bool bFails;
    } aCases[] = {
        {"cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 4, false},
        {"cut24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 3, false},
        {"cut.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 4, false},
        {"cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 0, true},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const fs::path path = Write(c.pszName, c.iFormat, c.iChannels, 44100, k_nFrames);
        const uintmax_t nSize = fs::file_size(path);
        // Whole files say what they hold.
        {
            // The inner scope closes this reader before the file is resized; Windows may refuse to
            // shorten a file that is still open.
            CSoundFile whole;
            std::string sError;
            ASSERT_TRUE(whole.Open(path, sError)) << sError;
            EXPECT_EQ(whole.DeclaredFrames(), k_nFrames);
        }
        // 7000 frames' worth of bytes less.
        fs::resize_file(
            path, c.nBytesPerFrame > 0 ? nSize - static_cast<uintmax_t>(7000 * c.nBytesPerFrame) : nSize * 6 / 10);
        CSoundFile file;
        std::string sError;
        ASSERT_TRUE(file.Open(path, sError)) << sError;
        // The header was not touched by the cut, so the declared length stays 10000. Comparing it
        // with FramesRead() is how a caller notices the loss when Failed() is false.
        EXPECT_EQ(file.DeclaredFrames(), k_nFrames);
        std::vector<float> aFrames(static_cast<size_t>(1024 * c.iChannels));
        int64_t nDelivered = 0;
        // The 3000 frames left in an uncompressed file come as 1024, 1024 and 952; the next read
        // gives 0 and ends the loop.
        for (size_t n; (n = file.ReadFrames(aFrames.data(), 1024)) > 0;)
            nDelivered += static_cast<int64_t>(n);
        EXPECT_EQ(nDelivered, file.FramesRead());
        EXPECT_EQ(file.Failed(), c.bFails) << file.ReadError();
        if (c.nBytesPerFrame > 0)
        {
            EXPECT_EQ(file.FramesRead(), 3000);
        }
        else
        {
            // How many frames 60 % of a FLAC file holds depends on the compression, so only the
            // bounds are checked.
            EXPECT_GT(file.FramesRead(), 0);
            EXPECT_LT(file.FramesRead(), k_nFrames);
            EXPECT_EQ(file.ReadError().find("Error"), std::string::npos) << file.ReadError();
        }
    }
}

TEST(DeclaredAudioBytesTest, OnlyAHeaderThatPromisesMoreThanTheFileHolds)
{
    // The number in front is the header's, the one after "should be" is what the file can hold;
    // the result is the header's only where it is the larger. SSND counts 8 bytes of its own
    // fields, so 529208 gives 529200. 4294967295 is the largest 32-bit value and stands for no
    // length at all.
    const std::pair<const char*, uint64_t> aCases[] = {
        {"RIFF : 529236 (should be 299992)\nWAVE\nfmt  : 16\ndata : 529200 (should be 299956)\nEnd\n", 529200},
        {"FORM : 529246 (should be 199992)\n AIFF\n COMM : 18\n SSND : 529208 (should be 199954)\n", 529200},
        // What the file holds, and more: nothing is missing.
        {"data : 529200\nEnd\n", 0},
        {"data : 1000 (should be 2000)\n", 0},
        // A writer that could not seek back: the length is unknown.
        {"data : 4294967295 (should be 529200)\n", 0},
        {"", 0},
    };
    for (const auto& [pszLog, nExpected] : aCases)
        EXPECT_EQ(DeclaredAudioBytesOfLog(pszLog), nExpected) << pszLog;
}

TEST_F(SoundFileTest, FilesThatAreNoAudioAreRefusedWithAReason)
{
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Open reads it.
    std::ofstream(dir / "text.wav") << "this is not audio at all, only text";
    for (const fs::path& path : {dir / "text.wav", dir / "missing.wav"})
    {
        CSoundFile file;
        std::string sError;
        EXPECT_FALSE(file.Open(path, sError)) << path;
        EXPECT_FALSE(sError.empty());
        // After a failed Open, a read must return 0 before it touches the buffer, which is null
        // here.
        EXPECT_EQ(file.ReadFrames(nullptr, 10), 0u);
    }
}

}  // namespace
