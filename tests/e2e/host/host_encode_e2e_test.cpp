// The reference host encodes through the real module; ffprobe, mpg123,
// ffmpeg and mutagen check what it wrote.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

using HostEncodeTest = HostE2ETest;

// Encodes a ready-made recording rather than a signal from Input, so tags that came with the file
// meet those given on the command line: title and artist are given, while album, year and genre
// are read from the FLAC file.
TEST_F(HostEncodeTest, BundledExampleEncodesWithTheGivenAndItsOwnTags)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    WX_REQUIRE_MUTAGEN();
    const fs::path out = Dir() / "example.mp3";
    const SRun run = Encode({WX_EXAMPLES_DIR "/speech-and-pluck.flac", "-o", out.string(), "--title",
                             "Speech and pluck", "--artist", "di3vud example"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    // Standard output is no terminal: it stays empty, the summary goes to stderr.
    EXPECT_EQ(run.sOut, "");
    // One line: the file, its length, bitrate mode, format and size.
    const std::vector<std::string> aLines = Lines(run.sErr);
    ASSERT_EQ(aLines.size(), 1u) << run.sErr;
    // rfind with position 0 tests for a prefix. The recording has 172667 frames at 22050 Hz, which
    // is 7.83 s and prints as 0:07.8; the size is left open, and the next line looks for its unit.
    EXPECT_EQ(aLines[0].rfind(out.string() + ": 0:07.8, CBR 128 kbit/s, 32000 Hz stereo, ", 0), 0u) << aLines[0];
    EXPECT_NE(aLines[0].find(" kB"), std::string::npos) << aLines[0];

    // 22050 Hz is no rate of the target: the host resampled to 32000.
    ExpectCleanMp3(out, 172667.0 / 22050.0, 32000);
    std::string sError;
    auto tag = ReadTagWithMutagen(out, sError);
    ASSERT_EQ(sError, "");
    EXPECT_EQ(tag["title"], "Speech and pluck");
    EXPECT_EQ(tag["artist"], "di3vud example");
    EXPECT_EQ(tag["album"], "di3vud examples");  // from the recording's own tag
    EXPECT_EQ(tag["year"], "2024");
    EXPECT_EQ(tag["genre"], "Speech");
    EXPECT_EQ(tag.count("track"), 0u);
}

// One row of the format table: the input to write, the options of the run and what the MP3 must
// then be. A null pszWarning means that the summary is the sole line on stderr.
struct SFormatCase
{
    const char* pszName;
    SSignal signal;
    std::vector<std::string> aOptions;
    int iRate;  // of the MP3; 0: one that the encoder picks
    int iChannels = 2;
    const char* pszWarning = nullptr;  // the one warning the host gives
};

TEST_F(HostEncodeTest, InputFormatsBecomeWhatTheTargetTakes)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    // The signal's braces hold the libsndfile format, sample rate, channels, seconds and, in some
    // rows, the tone in Hz. Rates that the target lacks go to one it has: 8000 to 32000 and 96000
    // to 48000 in the rows below.
    const SFormatCase aCases[] = {
        {"cd.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 3.0}, {}, 44100},
        {"hires.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2, 2.5}, {"--vbr", "2"}, 48000},
        {"surround.wav",
         {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 6, 2.0},
         {"--mode", "joint"},
         48000,
         2,
         "5.1 input downmixed to stereo"},
        // Mono stays mono unless --mode asks for two channels (joint stereo
        // of one channel is mono).
        {"phone.aiff", {SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 8000, 1, 2.0, 440.0}, {}, 32000, 1},
        {"voice.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2.0, 440.0}, {"--mode", "joint"}, 44100, 1},
        {"talk.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2.0, 440.0}, {"--mode", "stereo"}, 44100, 2},
        // At a low bitrate the encoder lowers the rate on its own (MPEG-2).
        {"low.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 2.0, 440.0}, {"--cbr", "32"}, 0},
        {"radio.ogg", {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 3.0}, {"--vbr", "6"}, 44100},
        {"studio.wav", {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 96000, 2, 1.5}, {"--cbr", "320"}, 48000},
        {"odd.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 35000, 2, 2.0}, {"--vbr", "0"}, 0},
    };
    for (const SFormatCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const fs::path in = Input(c.pszName, c.signal);
        // No -o is passed, so the output is looked for beside the input, cd.wav giving cd.mp3. The
        // stems in the table differ, which keeps one row's output from meeting another's.
        const fs::path out = fs::path(in).replace_extension(".mp3");
        std::vector<std::string> args = {in.string()};
        args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(run.sOut, "");
        const std::vector<std::string> aLines = Lines(run.sErr);
        ASSERT_EQ(aLines.size(), c.pszWarning != nullptr ? 2u : 1u) << run.sErr;
        if (c.pszWarning != nullptr)
        {
            EXPECT_EQ(aLines[0], "di3vud-host: warning: " + in.string() + ": " + c.pszWarning);
        }
        int iRate = c.iRate;
        if (iRate == 0)
        {
            // The encoder picked the rate of the file (for a low bitrate, or for
            // 36000 Hz, which the target takes but no MP3 has); the host
            // reports the file's rate.
            iRate = std::stoi(Probe(out).Field("sample_rate"));
            // These are the MPEG-1 rates 32000, 44100 and 48000 and the MPEG-2 rates 16000, 22050
            // and 24000. The rate read from the file then serves as the expected one, against
            // which the summary and each frame header are compared.
            EXPECT_TRUE(iRate == 16000 || iRate == 22050 || iRate == 24000 || iRate == 32000 || iRate == 44100 ||
                        iRate == 48000)
                << iRate;
        }
        // The comma before the number and the Hz after it keep the search from matching part of a
        // longer number.
        EXPECT_NE(run.sErr.find(", " + std::to_string(iRate) + " Hz "), std::string::npos) << run.sErr;
        ExpectCleanMp3(out, c.signal.dSeconds, iRate, c.iChannels);
    }
}

// Counts zero crossings instead of comparing samples, because MP3 is lossy and shifts the signal
// in time. If 22050 Hz samples were merely labelled 32000 Hz, the 1000 Hz tone would sound at
// about 1451 Hz and give some 2902 crossings a second.
TEST_F(HostEncodeTest, ResampledMonoKeepsItsPitch)
{
    WX_REQUIRE_PROGRAM("mpg123");
    // 22050 Hz mono at 1 kHz made stereo: the MP3 is 32000 Hz stereo and still sounds at 1 kHz.
    const fs::path in = Input("tone.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 2.0, 1000.0});
    const SRun run = Encode({in.string(), "-o", (Dir() / "tone.mp3").string(), "--mode", "stereo"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    const fs::path raw = Dir() / "decoded.wav";
    const SRun decode = RunProgram({"mpg123", "-q", "-w", raw.string(), (Dir() / "tone.mp3").string()});
    ASSERT_EQ(decode.iExit, 0) << decode.sErr;
    // mpg123 -w writes a WAV file: read its samples back.
    SF_INFO info{};
    SNDFILE* pFile = sf_open(raw.c_str(), SFM_READ, &info);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(info.samplerate, 32000);
    EXPECT_EQ(info.channels, 2);
    // libsndfile interleaves the channels: frame i has its left sample at 2 * i and its right one
    // at 2 * i + 1.
    std::vector<float> aFrames(static_cast<size_t>(info.frames * 2));
    sf_readf_float(pFile, aFrames.data(), info.frames);
    sf_close(pFile);
    // Zero crossings of the left channel over the middle second: 2000 for 1 kHz.
    int nCrossings = 0;
    // At 32000 Hz, frames 16000 to 47999 span 0.5 s to 1.5 s, away from the encoder's effects at
    // both ends of the 2 s tone. A sine crosses zero twice a period, so 1000 Hz gives 2000. Each
    // pass compares a left sample with the next one, and the last pass reads frame 48000.
    for (size_t i = 16000; i < 48000; ++i)
        nCrossings += (aFrames[2 * i] >= 0) != (aFrames[2 * i + 2] >= 0);
    EXPECT_NEAR(nCrossings, 2000, 4);
    for (size_t i = 16000; i < 48000; ++i)
        ASSERT_NEAR(aFrames[2 * i], aFrames[2 * i + 1], 0.02) << i;
}

// The conversion works in blocks of the same size whatever the rates: a
// 1 Hz input (24 frames, a file of 92 bytes) once made the host take a
// gigabyte. Each rate encodes, or is refused in one line, and the host's
// peak memory stays near that of a 44.1 kHz input, with -j 4 too.
TEST_F(HostEncodeTest, ExtremeInputRatesEncodeInTheMemoryOfACommonOne)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    // Resampling's own filters for the widest ratios, and what the build's
    // checkers add, take a few MB; the fault took hundreds.
    constexpr long k_nMarginKb = 12 * 1024;
    // Below 8 Hz the length is chosen to give 24 frames: 24 s at 1 Hz and about 3.43 s at 7 Hz,
    // where 3 s at 1 Hz would be 3 samples. As 16-bit mono that is 48 bytes of samples, which with
    // a 44-byte WAV header makes the 92 bytes named above.
    const auto Seconds = [](int iRate) { return iRate < 8 ? 24.0 / iRate : 3.0; };
    // Writes one mono WAV file per rate and encodes them in a single run. The index in the name
    // keeps equal rates apart: {1, 1} gives in1_0.wav and in1_1.wav, and their MP3 files differ
    // likewise.
    const auto Run = [&](const std::vector<int>& aRates, const std::vector<std::string>& aOptions) {
        std::vector<std::string> args = aOptions;
        for (size_t i = 0; i < aRates.size(); ++i)
            args.push_back(Input("in" + std::to_string(aRates[i]) + "_" + std::to_string(i) + ".wav",
                                 {SF_FORMAT_WAV | SF_FORMAT_PCM_16, aRates[i], 1, Seconds(aRates[i])})
                               .string());
        args.push_back("-y");
        return Encode(args);
    };
    // The limit is measured and not fixed: the same host encodes a common input first, and its
    // peak is the base for the runs below.
    const SRun common = Run({44100}, {});
    ASSERT_EQ(common.iExit, 0) << common.sErr;
    // A peak of 0 would mean that nothing was measured, and the comparisons below would then rest
    // on the margin alone.
    ASSERT_GT(common.nPeakKb, 0);
    for (const int iRate : {1, 7, 8000, 384000, 768000})
    {
        SCOPED_TRACE(iRate);
        const SRun run = Run({iRate}, {});
        ASSERT_EQ(Lines(run.sErr).size(), 1u) << run.sErr;
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        // The MP3's rate is left open here and read from the file; what stays fixed is the length,
        // 24 s for the 1 Hz input, and the single channel.
        ExpectCleanMp3(Dir() / ("in" + std::to_string(iRate) + "_0.mp3"), Seconds(iRate),
                       std::stoi(Probe(Dir() / ("in" + std::to_string(iRate) + "_0.mp3")).Field("sample_rate")), 1);
        EXPECT_LT(run.nPeakKb, common.nPeakKb + k_nMarginKb) << "kB at " << iRate << " Hz against " << common.nPeakKb;
    }
    // Four encodes at once need more memory than one, so the parallel run is measured against four
    // common inputs with the same -j 4.
    const SRun common4 = Run({44100, 44100, 44100, 44100}, {"-j", "4"});
    ASSERT_EQ(common4.iExit, 0) << common4.sErr;
    const SRun extreme4 = Run({1, 1, 7, 768000}, {"-j", "4"});
    ASSERT_EQ(extreme4.iExit, 0) << extreme4.sErr;
    // Four encodes at once, each with its own filters.
    EXPECT_LT(extreme4.nPeakKb, common4.nPeakKb + 4 * k_nMarginKb) << "kB against " << common4.nPeakKb;
}

// Each row encodes the same input again with --id3v1-only and reads the tag back, so the values
// pass through the fixed fields of the ID3v1 block and no ID3v2 tag can supply the longer text.
TEST_F(HostEncodeTest, Id3v1OnlyTagOptionsReadBackWithMutagenWithinTheFieldWidths)
{
    WX_REQUIRE_MUTAGEN();
    const fs::path in = Input("song.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    struct SCase
    {
        std::vector<std::string> aOptions;
        std::map<std::string, std::string> expected;
    };
    const std::string s40(40, 'x');
    // A genre may be a name or a number: rock and 17 both read back as Rock, entry 17 of the ID3v1
    // list. The comment has 28 bytes instead of 30 because ID3v1.1 uses the last two for a zero
    // and the track, which being one byte goes up to 255. In the third row an accented letter is
    // two bytes in the argument, such as C3 A9, and one byte in the tag.
    const SCase aCases[] = {
        {{"--title", "Title", "--artist", "Artist", "--album", "Album", "--year", "1999", "--genre", "rock",
          "--comment", "A comment", "--track", "5"},
         {{"title", "Title"},
          {"artist", "Artist"},
          {"album", "Album"},
          {"year", "1999"},
          {"genre", "Rock"},
          {"comment", "A comment"},
          {"track", "5"}}},
        // Fields cut to their widths: 29 of 30 bytes (a zero ends them), 4, 27 of 28.
        {{"--title", s40, "--artist", s40, "--album", s40, "--year", "2024-05-01", "--comment", s40, "--genre", "17",
          "--track", "255"},
         {{"title", std::string(29, 'x')},
          {"artist", std::string(29, 'x')},
          {"album", std::string(29, 'x')},
          {"year", "2024"},
          {"comment", std::string(27, 'x')},
          {"genre", "Rock"},
          {"track", "255"}}},
        // Western letters survive in the tag's single bytes; the track the user counts from 1.
        {{"--title", "Caf\xC3\xA9 cr\xC3\xA8me", "--artist", "Bj\xC3\xB6rk", "--genre", "Trance", "--track", "1"},
         {{"title", "Caf\xC3\xA9 cr\xC3\xA8me"}, {"artist", "Bj\xC3\xB6rk"}, {"genre", "Trance"}, {"track", "1"}}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.aOptions[1]);
        std::vector<std::string> args = {in.string(), "-o", (Dir() / "tagged.mp3").string(), "-y", "--id3v1-only"};
        args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        std::string sError;
        auto tag = ReadTagWithMutagen(Dir() / "tagged.mp3", sError);
        ASSERT_EQ(sError, "");
        EXPECT_EQ(tag["version"], "1.1");
        for (const auto& [sField, sValue] : c.expected)
            EXPECT_EQ(tag[sField], sValue) << sField;
    }
}

// Covers the three ways a tag field gets its value: an option with text replaces the input's own,
// an option with empty text drops the field, and a field without an option keeps what the input
// has. The title, the comment and the remaining five fields stand for these in turn.
TEST_F(HostEncodeTest, TagsDefaultToTheInputsOwnAndOptionsOverrideThem)
{
    WX_REQUIRE_MUTAGEN();
    const fs::path in = Input("own.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                                           44100,
                                           2,
                                           1.0,
                                           1000.0,
                                           {{SF_STR_TITLE, "Own title"},
                                            {SF_STR_ARTIST, "Own artist"},
                                            {SF_STR_ALBUM, "Own album"},
                                            {SF_STR_DATE, "2011-04-01"},
                                            {SF_STR_GENRE, "Jazz"},
                                            {SF_STR_COMMENT, "Own comment"},
                                            {SF_STR_TRACKNUMBER, "7/12"}}});
    const SRun run = Encode({in.string(), "--title", "Given title", "--comment", ""});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    std::string sError;
    auto tag = ReadTagWithMutagen(fs::path(in).replace_extension(".mp3"), sError);
    ASSERT_EQ(sError, "");
    EXPECT_EQ(tag["title"], "Given title");
    EXPECT_EQ(tag["artist"], "Own artist");
    EXPECT_EQ(tag["album"], "Own album");
    // The ID3v2 tag keeps the whole date and the track count.
    EXPECT_EQ(tag["year"], "2011-04-01");
    EXPECT_EQ(tag["genre"], "Jazz");
    EXPECT_EQ(tag["track"], "7/12");
    EXPECT_EQ(tag.count("comment"), 0u);  // given empty, so the input's own is left out
}

// The expected header bits for one set of options. iMode is the two-bit channel mode of an MPEG
// audio header: 0 stereo, 1 joint stereo, 2 dual channel, 3 mono.
struct SHeaderCase
{
    std::vector<std::string> aOptions;
    int iMode;
    bool bCRC, bCopyright, bOriginal, bPrivate;
};

// The rows share one output file and one registry file. A flag set in one row, such as --crc, must
// be absent from the next, which shows that options do not linger between runs.
TEST_F(HostEncodeTest, SettingOptionsLandInEveryFrameHeader)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    const fs::path in = Input("bits.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 2.0});
    const SHeaderCase aCases[] = {
        {{}, 0, false, false, false, false},
        {{"--crc"}, 0, true, false, false, false},
        {{"--copyright", "--original"}, 0, false, true, true, false},
        {{"--private", "--mode", "joint"}, 1, false, false, false, true},
        {{"--mode", "mono", "--crc", "--original"}, 3, true, false, true, false},
        {{"--mode", "stereo", "--vbr", "4", "--copyright"}, 0, false, true, false, false},
    };
    for (const SHeaderCase& c : aCases)
    {
        std::string sName;
        for (const std::string& s : c.aOptions)
            sName += s + " ";
        SCOPED_TRACE(sName);
        const fs::path out = Dir() / "bits.mp3";
        std::vector<std::string> args = {in.string(), "-o", out.string(), "-y", "--quality", "7"};
        args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        std::vector<SFrameHeader> aFrames;
        std::string sError;
        ASSERT_TRUE(ReadFrames(out, aFrames, sError)) << sError;
        size_t nAudioFrames = 0;
        for (const SFrameHeader& frame : aFrames)
        {
            // The summary frame holds no audio and is left out of the comparison and of the count
            // below.
            if (frame.bInfoFrame)
                continue;
            ++nAudioFrames;
            ASSERT_EQ(frame.iMode, c.iMode) << frame.offset;
            ASSERT_EQ(frame.bCRC, c.bCRC) << frame.offset;
            ASSERT_EQ(frame.bCopyright, c.bCopyright) << frame.offset;
            ASSERT_EQ(frame.bOriginal, c.bOriginal) << frame.offset;
            ASSERT_EQ(frame.bPrivate, c.bPrivate) << frame.offset;
        }
        // 2 s at 44100 Hz are 88200 samples, about 76.6 frames of 1152. More than 70 proves that
        // the loop above compared close to the whole file and did not pass on an empty one.
        EXPECT_GT(nAudioFrames, 70u);
        ExpectCleanMp3(out, 2.0, 44100, c.iMode == 3 ? 1 : 2);
    }
}

// Three runs over one input: stored settings alone, then options against them, then stored
// settings alone again. The third must match the first, and the registry file must end up byte for
// byte as written.
TEST_F(HostEncodeTest, StoredSettingsApplyAndTheRunsOptionsAreNotStored)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    // The module keeps its settings under the key names of the host context.
    StoreSettings("\"iCBR\"=dword:000000c0\r\n\"ChannelMode\"=dword:00000003\r\n");
    const fs::path in = Input("stored.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    const fs::path out = Dir() / "stored.mp3";
    SRun run = Encode({in.string(), "-o", out.string()});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    // The dwords are hexadecimal: c0 is 192 kbit/s, and channel mode 3 is mono.
    EXPECT_NE(run.sErr.find("CBR 192 kbit/s, 44100 Hz mono"), std::string::npos) << run.sErr;
    std::vector<SFrameHeader> aFrames;
    std::string sError;
    ASSERT_TRUE(ReadFrames(out, aFrames, sError)) << sError;
    EXPECT_EQ(aFrames.back().iBitrate, 192);
    EXPECT_EQ(aFrames.back().iMode, 3);

    // Options of a run change that run only.
    run = Encode({in.string(), "-o", out.string(), "-y", "--cbr", "160", "--mode", "joint"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_NE(run.sErr.find("CBR 160 kbit/s, 44100 Hz joint stereo"), std::string::npos) << run.sErr;
    run = Encode({in.string(), "-o", out.string(), "-y"});
    EXPECT_NE(run.sErr.find("CBR 192 kbit/s, 44100 Hz mono"), std::string::npos) << run.sErr;

    // The stored settings are as they were: an encode stores nothing.
    const std::string sReg = ReadText(RegistryFile());
    // StoreSettings adds a line end after the values, hence the doubled one at the end. Comparing
    // the whole text also catches a file rewritten with equal values in another layout.
    EXPECT_EQ(sReg, "REGEDIT4\r\n\r\n[" + std::string(k_pszSettingsKey) +
                        "]\r\n\"iCBR\"=dword:000000c0\r\n\"ChannelMode\"=dword:00000003\r\n\r\n");
}

TEST_F(HostEncodeTest, SeveralInputsInParallelEachComeOutRight)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    // Different lengths and rates, so that a mix-up between the threads shows.
    const fs::path a = Input("a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 3.0, 440.0});
    const fs::path b = Input("b.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, 1.0, 880.0});
    const fs::path c = Input("c.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 2.0, 660.0});
    const fs::path d = Input("d.aiff", {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 2, 0.5, 220.0});
    const fs::path outDir = Dir() / "out";
    // With several inputs -o names a folder, made here before the run, and each MP3 takes the name
    // of its input, a.wav becoming a.mp3.
    fs::create_directory(outDir);
    const SRun run = Encode({a.string(), b.string(), c.string(), d.string(), "-o", outDir.string(), "-j", "2"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_EQ(run.sOut, "");
    // One line per file, in the order they finish (no terminal).
    const std::vector<std::string> aLines = Lines(run.sErr);
    ASSERT_EQ(aLines.size(), 4u) << run.sErr;
    const std::pair<const char*, const char*> aExpected[] = {{"a.mp3: 0:03.0, ", "44100 Hz"},
                                                             {"b.mp3: 0:01.0, ", "32000 Hz"},
                                                             {"c.mp3: 0:02.0, ", "48000 Hz"},
                                                             {"d.mp3: 0:00.5, ", "44100 Hz"}};
    // Looks each line up by file name because the order of finishing on two threads is not fixed,
    // then checks the rate on that same line, so swapped results would fail. b.flac at 22050 Hz is
    // expected at 32000.
    for (const auto& [pszName, pszRate] : aExpected)
    {
        const std::string sName = pszName;
        const auto it = std::find_if(aLines.begin(), aLines.end(),
                                     [&](const std::string& sLine) { return sLine.find(sName) != std::string::npos; });
        ASSERT_NE(it, aLines.end()) << pszName << " in:\n" << run.sErr;
        EXPECT_NE(it->find(pszRate), std::string::npos) << *it;
    }
    ExpectCleanMp3(outDir / "a.mp3", 3.0, 44100);
    ExpectCleanMp3(outDir / "b.mp3", 1.0, 32000, 1);
    ExpectCleanMp3(outDir / "c.mp3", 2.0, 48000);
    ExpectCleanMp3(outDir / "d.mp3", 0.5, 44100);
}

// On several threads the longest input starts first (the progress rows on
// a terminal come in the order the files start, the summaries after them in
// input order); without a terminal each file is told as it finishes.
TEST_F(HostEncodeTest, LongestInputsStartFirstAndLinesComeAsFilesFinish)
{
    WX_REQUIRE_PROGRAM("script");
    // The long input stands second both on the command line and by name, so if it comes first, its
    // length is the reason.
    const fs::path a = Input("a-short.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.3});
    const fs::path b = Input("b-long.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 20.0});
    const fs::path c = Input("c-short.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.4});
    const fs::path outDir = Dir() / "out";
    fs::create_directory(outDir);
    const std::string sCommand = std::string("'") + WX_HOST_BINARY + "' encode -j 2 -y -o '" + outDir.string() + "' '" +
                                 a.string() + "' '" + b.string() + "' '" + c.string() + "'";
    // -e hands on the exit status of the host, and /dev/null takes the typescript. The terminal
    // joins the host's stdout and stderr, so what follows searches run.sOut. This run bypasses
    // HostEnvironment and names the registry file itself; COLUMNS gives the width.
    SRun run = RunProgram({"script", "-qfec", sCommand, "/dev/null"},
                          {{"WEXA_HKCU", RegistryFile().string()}, {"COLUMNS", "100"}});
    ASSERT_EQ(run.iExit, 0) << run.sOut;
    // Progress rows name the input and summaries the output, so the endings .flac and .wav against
    // .mp3 tell the two apart. find returns the first match, which is where the row first appears.
    const size_t iLongRow = run.sOut.find("b-long.flac");
    ASSERT_NE(iLongRow, std::string::npos) << run.sOut;
    EXPECT_LT(iLongRow, run.sOut.find("a-short.wav")) << run.sOut;
    EXPECT_LT(iLongRow, run.sOut.find("c-short.wav")) << run.sOut;
    const size_t iSummaryA = run.sOut.find("a-short.mp3: ");
    const size_t iSummaryB = run.sOut.find("b-long.mp3: ");
    const size_t iSummaryC = run.sOut.find("c-short.mp3: ");
    // Only C needs this check. npos is the largest size_t, so a missing A fails the first
    // comparison below and a missing B the second.
    ASSERT_NE(iSummaryC, std::string::npos) << run.sOut;
    EXPECT_LT(iSummaryA, iSummaryB) << run.sOut;
    EXPECT_LT(iSummaryB, iSummaryC) << run.sOut;

    // No terminal: the short ones finish while the long one is encoded
    // (with ReplayGain's album values, the files of one album finish
    // together).
    run = Encode({"-j", "2", "-y", "--replaygain", "track", "-o", outDir.string(), a.string(), b.string(), c.string()});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    const std::vector<std::string> aLines = Lines(run.sErr);
    ASSERT_EQ(aLines.size(), 3u) << run.sErr;
    EXPECT_NE(aLines.back().find("b-long.mp3: 0:20.0"), std::string::npos) << run.sErr;
}

TEST_F(HostEncodeTest, ProgressShowsOnATerminalOnly)
{
    WX_REQUIRE_PROGRAM("script");
    const fs::path in = Input("long.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 4.0});
    // Not a terminal: the summary alone on stderr, no progress.
    SRun run = Encode({in.string(), "-o", (Dir() / "plain.mp3").string()});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_EQ(run.sErr.find('\x1b'), std::string::npos) << run.sErr;
    EXPECT_EQ(Lines(run.sErr).size(), 1u) << run.sErr;
    // On a terminal (script gives the program one): a line redrawn in place up to done.
    const std::string sCommand =
        std::string("'") + WX_HOST_BINARY + "' encode '" + in.string() + "' -o '" + (Dir() / "tty.mp3").string() + "'";
    run = RunProgram({"script", "-qfec", sCommand, "/dev/null"},
                     {{"WEXA_HKCU", RegistryFile().string()}, {"COLUMNS", "80"}});
    ASSERT_EQ(run.iExit, 0) << run.sOut;
    EXPECT_NE(run.sOut.find("long.wav"), std::string::npos) << run.sOut;
    // ESC [1A moves the cursor up one line and the carriage return moves it to the start, which is
    // how the row is drawn over.
    EXPECT_NE(run.sOut.find("\x1b[1A\r"), std::string::npos) << run.sOut;
    EXPECT_NE(run.sOut.find("] done"), std::string::npos) << run.sOut;
    EXPECT_NE(run.sOut.find("tty.mp3: 0:04.0"), std::string::npos) << run.sOut;
}

}  // namespace
}  // namespace e2e

namespace e2e
{
namespace
{

// "CBR 128 kbit/s, 44100 Hz stereo" or "VBR 187 kbit/s average, ..." of a summary line.
struct SSummaryFigures
{
    bool bVariable = false;
    int iKbps = 0;
    int iRate = 0;
    std::string sMode;
};

// Parses by position: from ", CBR " or ", VBR " it takes the kind and the bitrate, then the rate
// and the mode after the next comma. From "CBR 128 kbit/s, 44100 Hz stereo, ..." come false, 128,
// 44100 and stereo. Text without these parts gives nullopt and no half-filled result.
std::optional<SSummaryFigures> FiguresOfSummary(const std::string& sLine)
{
    SSummaryFigures figures;
    // Each buffer is one longer than the width in its scan format, %3s and %15[a-z ], to leave
    // room for the ending zero.
    char szKind[4] = {};
    char szMode[16] = {};
    const size_t iAt = sLine.find(", CBR ") != std::string::npos ? sLine.find(", CBR ") : sLine.find(", VBR ");
    if (iAt == std::string::npos)
        return std::nullopt;
    const std::string sRest = sLine.substr(iAt + 2);
    if (std::sscanf(sRest.c_str(), "%3s %d kbit/s", szKind, &figures.iKbps) != 2)
        return std::nullopt;
    figures.bVariable = std::string(szKind) == "VBR";
    const size_t iRate = sRest.find(", ");
    // The set [a-z ] lets the mode hold a space, as in joint stereo, and stops at the comma before
    // the size.
    if (iRate == std::string::npos ||
        std::sscanf(sRest.c_str() + iRate + 2, "%d Hz %15[a-z ]", &figures.iRate, szMode) != 2)
        return std::nullopt;
    figures.sMode = szMode;
    return figures;
}

// The rate, the channel count and the bitrate are compared with ffprobe's reading of the file; the
// mode's name and the kind of bitrate are checked against the row and its options.
TEST_F(HostEncodeTest, SummaryTellsWhatTheFileHoldsAsFfprobeReadsIt)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    struct SCase
    {
        SSignal signal;
        std::vector<std::string> aOptions;
        const char* pszMode;
    };
    const SCase aCases[] = {
        {{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 2.0}, {"--cbr", "192"}, "stereo"},
        {{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 2.0}, {"--vbr", "2", "--mode", "joint"}, "joint stereo"},
        {{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2.0}, {"--vbr", "6"}, "mono"},
        {{SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, 2.0}, {"--cbr", "64"}, "mono"},
        // The Info frame behind a CRC is found all the same.
        {{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 2.0}, {"--vbr", "2", "--crc"}, "stereo"},
        {{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2.0}, {"--vbr", "4", "--crc"}, "mono"},
        {{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32000, 2, 2.0}, {"--cbr", "96", "--crc"}, "stereo"},
        // A mono input stays mono unless two channels are asked for.
        {{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2.0}, {"--cbr", "128", "--mode", "joint"}, "mono"},
        {{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2.0}, {"--cbr", "128", "--mode", "stereo"}, "stereo"},
        {{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2.0}, {"--cbr", "128", "-m", "d"}, "dual channel"},
    };
    const fs::path out = Dir() / "out.mp3";
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.aOptions.back() + " " + std::to_string(c.signal.iChannels));
        const fs::path in = Input(c.signal.iFormat & SF_FORMAT_FLAC ? "in.flac" : "in.wav", c.signal);
        std::vector<std::string> args = {in.string(), "-o", out.string(), "-y"};
        args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        const std::optional<SSummaryFigures> figures = FiguresOfSummary(run.sErr);
        ASSERT_TRUE(figures.has_value()) << run.sErr;
        const SProbe probe = Probe(out);
        EXPECT_EQ(std::to_string(figures->iRate), probe.Field("sample_rate"));
        EXPECT_EQ(figures->sMode, c.pszMode);
        EXPECT_EQ(probe.Field("channels"), figures->sMode == "mono" ? "1" : "2");
        // Each row puts its bitrate option first, which this line relies on.
        EXPECT_EQ(figures->bVariable, c.aOptions[0] == "--vbr");
        // ffprobe takes a VBR file's bitrate from the same Info frame counts.
        EXPECT_NEAR(figures->iKbps, std::stod(probe.Field("bit_rate")) / 1000.0, 1.0) << run.sErr;
    }
}

// The stored 3e7 is 999, above 320 kbit/s, the highest Layer III bitrate. Two inputs meet the same
// stored value in one run, so the second search, which starts just after the first match, would
// find a repeated warning.
TEST_F(HostEncodeTest, AStoredSettingOutOfRangeIsWarnedOnceWithWhatTheEncoderUsed)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    StoreSettings("\"iCBR\"=dword:000003e7\r\n");
    const fs::path a = Input("a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    const fs::path b = Input("b.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    const SRun run = Encode({a.string(), b.string()});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    const std::string sWarning =
        "warning: the stored constant bitrate 999 kbit/s is out of range; the encoder used 320 kbit/s";
    const size_t iAt = run.sErr.find(sWarning);
    EXPECT_NE(iAt, std::string::npos) << run.sErr;
    EXPECT_EQ(run.sErr.find(sWarning, iAt + 1), std::string::npos) << run.sErr;
    // The summary tells the file, not the stored value.
    EXPECT_NE(run.sErr.find("CBR 320 kbit/s"), std::string::npos) << run.sErr;
    // The comma picks the summary's form, as in "999 kbit/s, 44100 Hz"; in the warning the number
    // is followed by "is", so the warning itself does not match.
    EXPECT_EQ(run.sErr.find("999 kbit/s,"), std::string::npos) << run.sErr;
    EXPECT_EQ(Probe(fs::path(a).replace_extension(".mp3")).Field("bit_rate"), "320000");
}

}  // namespace
}  // namespace e2e

namespace e2e
{
namespace
{

// Only the settings command runs here, with no encode, so the words must come from the registry
// file and from the defaults for values the file lacks.
TEST_F(HostEncodeTest, SettingsCommandTellsTheStoredSettingsInWordsAndWhereTheyAre)
{
    struct SCase
    {
        const char* pszValues;  // registry values under the host's key
        const char* pszWords;
        const char* pszWarning;  // empty for none
    };
    const SCase aCases[] = {
        {"",
         "quality 5 (good/fast), constant 128 kbit/s, stereo, original off, private off, copyright off, CRC off, "
         "padding no",
         ""},
        {"\"iQuality\"=dword:00000000\r\n\"eBitrateMode\"=dword:00000001\r\n\"iVBR\"=dword:00000002\r\n"
         "\"ChannelMode\"=dword:00000001\r\n\"bCopyright\"=dword:00000001\r\n\"ePaddingType\"=dword:00000002\r\n",
         "quality 0 (best/slow), variable level 2, joint stereo, original off, private off, copyright on, CRC off, "
         "padding adjust",
         ""},
        {"\"iCBR\"=dword:000003e7\r\n\"ChannelMode\"=dword:00000003\r\n",
         "quality 5 (good/fast), constant 999 kbit/s, mono, original off, private off, copyright off, CRC off, "
         "padding no",
         "the stored constant bitrate 999 kbit/s is out of range"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWords);
        StoreSettings(c.pszValues);
        const SRun run = Shell(R"("$WX_HOST" settings)");
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        const std::vector<std::string> aLines = Lines(run.sOut);
        ASSERT_EQ(aLines.size(), 2u) << run.sOut;
        EXPECT_EQ(aLines[0], c.pszWords);
        EXPECT_EQ(aLines[1], std::string("stored in ") + k_pszSettingsKey + " in " + RegistryFile().string());
        if (*c.pszWarning == '\0')
            EXPECT_EQ(run.sErr, "");
        else
            EXPECT_NE(run.sErr.find(c.pszWarning), std::string::npos) << run.sErr;
    }
}

}  // namespace
}  // namespace e2e

namespace e2e
{
namespace
{

// Output that was asked for, such as the version and the help, goes to stdout, and messages about
// an encode go to stderr. -q or --quiet and -v are tried both before and after the encode command.
TEST_F(HostEncodeTest, HelpVersionQuietAndVerboseSayWhatTheyShould)
{
    const fs::path in = Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.3});
    const std::string sOut = (Dir() / "song.mp3").string();
    struct SCase
    {
        std::string sScript;
        std::string sInOut;  // a part of standard output; empty: standard output stays empty
        std::string sInErr;  // a part of stderr; empty: stderr stays empty
    };
    // Raw strings keep the shell's quotes readable. $1 is the input and $2 the output; the rows
    // for help and version get the same arguments and leave them unused. The encoding rows share
    // song.mp3, hence -y in each.
    const SCase aCases[] = {
        {R"("$WX_HOST" --version)", "di3vud-host " WX_PROJECT_VERSION "\n", ""},
        {R"("$WX_HOST" --help)", "encode", ""},
        {R"("$WX_HOST" encode --help)", "--id3v2-version", ""},
        {R"("$WX_HOST" settings --help)", "--module", ""},
        {R"("$WX_HOST" -q encode "$1" -o "$2" -y)", "", ""},
        {R"("$WX_HOST" encode "$1" -o "$2" -y --quiet)", "", ""},
        {R"("$WX_HOST" -v encode "$1" -o "$2" -y)", "", "ID3v2.4 tag with 0 picture(s) and ID3v1.1 block"},
        {R"("$WX_HOST" encode "$1" -o "$2" -y -v --id3v1-only --cbr 64)", "",
         "constant 64 kbit/s, stereo, original off"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.sScript);
        const SRun run = Shell(c.sScript, {in.string(), sOut});
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        if (c.sInOut.empty())
            EXPECT_EQ(run.sOut, "");
        else
            EXPECT_NE(run.sOut.find(c.sInOut), std::string::npos) << run.sOut;
        if (c.sInErr.empty())
            EXPECT_EQ(run.sErr, "");
        else
            EXPECT_NE(run.sErr.find(c.sInErr), std::string::npos) << run.sErr;
    }
}

// lame's option names give the frame headers of the host's own.
TEST_F(HostEncodeTest, LameOptionsLandInTheFrameHeaders)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    const fs::path stereo = Input("lame.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 2.0});
    const fs::path mono = Input("lame-mono.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2.0});
    struct SCase
    {
        std::vector<std::string> aOptions;
        // Points to one of the two inputs above, both of which outlive the table; the last check
        // also uses the address to tell the mono row.
        const fs::path* pInput;
        int iMode;
        int iBitrate;  // 0: variable
    };
    // -m takes the letters s, j, d and m for modes 0 to 3, and -b gives the constant bitrate. The
    // insane preset is 320 kbit/s constant; -V 0 and the standard preset are variable, marked by
    // 0. The last row asks for joint stereo of a mono input and gets mode 3.
    const SCase aCases[] = {
        {{"-b", "192", "-m", "s"}, &stereo, 0, 192}, {{"--preset", "insane", "-m", "j"}, &stereo, 1, 320},
        {{"-b", "112", "-m", "d"}, &stereo, 2, 112}, {{"-b", "64", "-m", "m"}, &stereo, 3, 64},
        {{"-V", "0", "-m", "s"}, &stereo, 0, 0},     {{"--preset", "standard", "-m", "j", "-v"}, &mono, 3, 0},
    };
    const fs::path out = Dir() / "lame.mp3";
    for (const SCase& c : aCases)
    {
        // Reads elements 0, 1 and 3, so each row needs at least four options.
        SCOPED_TRACE(c.aOptions[0] + " " + c.aOptions[1] + " " + c.aOptions[3]);
        std::vector<std::string> args = {c.pInput->string(), "-o", out.string(), "-y"};
        args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        std::vector<SFrameHeader> aFrames;
        std::string sError;
        ASSERT_TRUE(ReadFrames(out, aFrames, sError)) << sError;
        // Collects the distinct bitrates of the audio frames: a constant bitrate leaves exactly
        // one, a variable one more than one.
        std::set<int> bitrates;
        for (const SFrameHeader& frame : aFrames)
        {
            if (frame.bInfoFrame)
                continue;
            ASSERT_EQ(frame.iMode, c.iMode) << frame.offset;
            bitrates.insert(frame.iBitrate);
        }
        if (c.iBitrate != 0)
            EXPECT_EQ(bitrates, std::set<int>{c.iBitrate});
        else
            EXPECT_GT(bitrates.size(), 1u);
        ExpectCleanMp3(out, 2.0, 44100, c.iMode == 3 ? 1 : 2);
        // -v tells why joint stereo became mono.
        EXPECT_EQ(run.sErr.find("joint stereo of a mono input is mono") != std::string::npos, c.pInput == &mono)
            << run.sErr;
    }
}

}  // namespace
}  // namespace e2e
