// Every input format of a music library: files made with ffmpeg's command
// line (and mpcenc for Musepack), encoded by the host and counted back.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

using HostDecodeTest = HostE2ETest;

// The frames of audio that ffmpeg decodes from the file, as stereo 16-bit
// at the file's own rate; -1 when it cannot. For the host's MP3 this counts
// from the end of the encoder's delay to the start of its padding, as the
// summary frame tells them.
int64_t DecodedFrames(const fs::path& path)
{
    const SRun run = RunProgram(
        {"/bin/sh", "-c", "ffmpeg -nostdin -v error -i \"$1\" -ac 2 -f s16le - | wc -c", "sh", path.string()});
    if (run.iExit != 0 || !run.sErr.empty())
        return -1;
    return std::stoll(run.sOut) / 4;
}

// ffmpeg [ARGS] -i in.wav [CODEC...] out: one file made from the WAV.
SRun MakeWithFfmpeg(const fs::path& in, const std::vector<std::string>& aCodec, const fs::path& out)
{
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", in.string()};
    argv.insert(argv.end(), aCodec.begin(), aCodec.end());
    argv.push_back(out.string());
    return RunProgram(argv);
}

struct SInputFormatCase
{
    const char* pszName;
    std::vector<std::string> aCodec;  // ffmpeg's options for the file; empty: made with mpcenc
    int iRate;                        // of the MP3
    // The host's MP3 holds exactly the frames of the WAV the input was made
    // from (lossless and gapless formats); else those that ffmpeg decodes
    // from the input (AAC and WMA round up to their frames, Musepack too).
    bool bExact;
    // TagLib reads the title that ffmpeg wrote (it reads no APE tag of a
    // TTA file, which is where ffmpeg puts it).
    bool bTitle = true;
};

TEST_F(HostDecodeTest, EveryInputFormatDecodesToItsLength)
{
    WX_REQUIRE_PROGRAM("ffmpeg");
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    WX_REQUIRE_PROGRAM("mpcenc");
    WX_REQUIRE_MUTAGEN();
    // 2.5 s, which is no whole number of any codec's frames.
    const fs::path wav = Input("source.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 2.5, 440.0});
    const fs::path wav32k = Dir() / "source32k.wav";
    ASSERT_EQ(MakeWithFfmpeg(wav, {"-ar", "32000"}, wav32k).iExit, 0);
    const int64_t nFrames = 110250;
    const std::vector<std::string> aTitle = {"-metadata", "title=Tone of its format"};
    const auto With = [&](std::vector<std::string> aCodec) {
        aCodec.insert(aCodec.end(), aTitle.begin(), aTitle.end());
        return aCodec;
    };
    // APE: no encoder for it in ffmpeg or in Debian; FFmpeg decodes it like
    // the others, untested here.
    const SInputFormatCase aCases[] = {
        {"aac.m4a", With({"-c:a", "aac", "-b:a", "128k"}), 44100, false},
        {"alac.m4a", With({"-c:a", "alac"}), 44100, true},
        {"lossless.wv", With({"-c:a", "wavpack"}), 44100, true},
        {"true.tta", With({"-c:a", "tta"}), 44100, true, false},
        {"windows.wma", With({"-c:a", "wmav2", "-b:a", "128k"}), 44100, false},
        {"voice.spx", With({"-ar", "32000", "-c:a", "libspeex"}), 32000, false},
        {"music.opus", With({"-c:a", "libopus", "-b:a", "96k"}), 48000, false},
        {"lossless.flac", With({"-c:a", "flac"}), 44100, true},
        {"music.ogg", With({"-c:a", "libvorbis"}), 44100, true},
        {"deep.wav", With({"-c:a", "pcm_s24le"}), 44100, true},  // WAVE_FORMAT_EXTENSIBLE
        {"int32.wav", With({"-c:a", "pcm_s32le"}), 44100, true},
        {"float.wav", With({"-c:a", "pcm_f32le"}), 44100, true},
        {"apple.aiff", With({"-c:a", "pcm_s16be", "-write_id3v2", "1"}), 44100, true},
        {"apple.aifc", With({"-c:a", "pcm_f32be", "-f", "aiff", "-write_id3v2", "1"}), 44100, true},
        {"lame.mp3", With({"-c:a", "libmp3lame", "-b:a", "192k"}), 44100, true},
        {"musepack.mpc", {}, 44100, false},
    };
    for (const SInputFormatCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const fs::path in = Dir() / c.pszName;
        if (c.aCodec.empty())
        {
            const SRun make = RunProgram(
                {"mpcenc", "--silent", "--overwrite", "--tag", "Title=Tone of its format", wav.string(), in.string()});
            ASSERT_EQ(make.iExit, 0) << make.sErr;
        }
        else
        {
            const SRun make = MakeWithFfmpeg(c.iRate == 32000 ? wav32k : wav, c.aCodec, in);
            ASSERT_EQ(make.iExit, 0) << make.sErr;
        }
        const int64_t nInput = c.bExact ? (c.iRate == 44100 ? nFrames : nFrames * c.iRate / 44100) : DecodedFrames(in);
        if (c.bExact)
        {
            EXPECT_EQ(DecodedFrames(in), nInput) << "ffmpeg's own count of the input";
        }
        ASSERT_GT(nInput, 0);

        const fs::path out = Dir() / (std::string(c.pszName) + ".mp3");
        const SRun run = Encode({in.string(), "-o", out.string()});
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        ASSERT_EQ(Lines(run.sErr).size(), 1u) << run.sErr;
        EXPECT_EQ(DecodedFrames(out), nInput);
        ExpectCleanMp3(out, static_cast<double>(nInput) / c.iRate, c.iRate);
        std::string sError;
        auto tag = ReadTagWithMutagen(out, sError);
        EXPECT_EQ(sError, "");
        EXPECT_EQ(tag["title"], c.bTitle ? "Tone of its format" : "") << "the input's tag, read by TagLib";
    }
}

// The peak of each channel of the MP3, decoded by mpg123.
std::pair<double, double> StereoPeaks(const fs::path& mp3, const fs::path& decoded)
{
    const SRun run = RunProgram({"mpg123", "-q", "-w", decoded.string(), mp3.string()});
    EXPECT_EQ(run.iExit, 0) << run.sErr;
    SF_INFO info{};
    SNDFILE* pFile = sf_open(decoded.c_str(), SFM_READ, &info);
    if (pFile == nullptr || info.channels != 2)
    {
        ADD_FAILURE() << "mpg123 wrote no stereo file";
        if (pFile != nullptr)
            sf_close(pFile);
        return {-1.0, -1.0};
    }
    std::vector<float> aFrames(static_cast<size_t>(info.frames * 2));
    sf_readf_float(pFile, aFrames.data(), info.frames);
    sf_close(pFile);
    double adPeak[2] = {0.0, 0.0};
    for (size_t i = 0; i < aFrames.size(); ++i)
        adPeak[i % 2] = std::max(adPeak[i % 2], static_cast<double>(std::abs(aFrames[i])));
    return {adPeak[0], adPeak[1]};
}

TEST_F(HostDecodeTest, SurroundInputsAreDownmixedWithTheirLayoutNamed)
{
    WX_REQUIRE_PROGRAM("ffmpeg");
    WX_REQUIRE_PROGRAM("mpg123");
    // One tone in one channel of a 5.1 AAC file (FFmpeg decodes it; its
    // layout names the channels) or of a 5.1 WAV file (libsndfile): the
    // left front goes left only, the centre to both sides at -3 dB, the
    // low-frequency channel nowhere.
    struct SCase
    {
        const char* pszName;
        const char* pszChannel;  // of ffmpeg's pan filter
        double dLeft;            // the peak expected on each side, relative to the front left's
        double dRight;
    };
    const SCase aCases[] = {
        {"left.m4a", "FL", 1.0, 0.0},          {"centre.m4a", "FC", 0.7071, 0.7071}, {"lfe.m4a", "LFE", 0.0, 0.0},
        {"right-back.wav", "BR", 0.0, 0.7071}, {"lfe.wav", "LFE", 0.0, 0.0},
    };
    std::optional<double> dFrontLeft;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const fs::path in = Dir() / c.pszName;
        const std::string sFilter = std::string("pan=5.1|") + c.pszChannel + "=c0";
        const bool bWav = fs::path(c.pszName).extension() == ".wav";
        const SRun make = RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                      "sine=frequency=1000:duration=1.5:sample_rate=48000", "-af", sFilter, "-c:a",
                                      bWav ? "pcm_s16le" : "aac", "-b:a", "384k", in.string()});
        ASSERT_EQ(make.iExit, 0) << make.sErr;
        const fs::path out = Dir() / (std::string(c.pszName) + ".mp3");
        const SRun run = Encode({in.string(), "-o", out.string(), "--cbr", "320"});
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        const std::vector<std::string> aLines = Lines(run.sErr);
        ASSERT_EQ(aLines.size(), 2u) << run.sErr;
        EXPECT_EQ(aLines[0], "di3vud-host: warning: " + in.string() + ": 5.1 input downmixed to stereo");
        const auto [dLeft, dRight] = StereoPeaks(out, Dir() / "decoded.wav");
        if (!dFrontLeft)
            dFrontLeft = dLeft;
        ASSERT_GT(*dFrontLeft, 0.02);
        EXPECT_NEAR(dLeft / *dFrontLeft, c.dLeft, 0.05);
        EXPECT_NEAR(dRight / *dFrontLeft, c.dRight, 0.05);
    }
}

TEST_F(HostDecodeTest, RawSamplesFromAPipe)
{
    WX_REQUIRE_PROGRAM("ffmpeg");
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    const fs::path wav = Input("source.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 2.5, 440.0});
    struct SCase
    {
        const char* pszFormat;  // ffmpeg's -f
        const char* pszRaw;     // the host's --raw
        int iRate;
        int iChannels;  // of the MP3
    };
    const SCase aCases[] = {
        {"s16le", "48000:2", 48000, 2},
        {"s24le", "48000:2:s24le", 48000, 2},
        {"f32be", "48000:2:f32be", 48000, 2},
        {"u8", "48000:1:u8", 48000, 1},
        // Another rate than the samples': the host takes what it is told.
        {"s32le", "32000:2:s32le", 32000, 2},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszRaw);
        const fs::path out = Dir() / (std::string(c.pszFormat) + ".mp3");
        const SRun run = Shell(
            "ffmpeg -nostdin -v error -i \"$1\" -ac \"$4\" -f \"$2\" - | \"$WX_HOST\" encode --raw \"$3\" - -o \"$5\"",
            {wav.string(), c.pszFormat, c.pszRaw, std::to_string(c.iChannels), out.string()});
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(DecodedFrames(out), 120000);
        ExpectCleanMp3(out, 120000.0 / c.iRate, c.iRate, c.iChannels);
    }
}

TEST_F(HostDecodeTest, BadRawFormatsAndUnreadableInputsGiveOneLine)
{
    WX_REQUIRE_PROGRAM("ffmpeg");
    const fs::path wav = Input("source.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    {
        std::ofstream garbage(Dir() / "garbage.m4a", std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            garbage.put(static_cast<char>((i * 7919) % 251));
    }
    std::ofstream(Dir() / "empty.wv", std::ios::binary).close();
    std::ofstream(Dir() / "notes.mp3") << "ID3 notes, not audio";
    // A WavPack file without its second half: its reader fails midway.
    ASSERT_EQ(MakeWithFfmpeg(wav, {"-c:a", "wavpack"}, Dir() / "whole.wv").iExit, 0);
    {
        const std::vector<uint8_t> aBytes = ReadBytes(Dir() / "whole.wv");
        std::ofstream(Dir() / "cut.wv", std::ios::binary)
            .write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size() / 2));
    }
    struct SCase
    {
        std::vector<std::string> args;
        std::string sFragment;
        int iExit;
    };
    const std::string sIn = wav.string();
    const SCase aCases[] = {
        {{"--raw", "44100", "-"}, "option --raw wants RATE:CHANNELS[:FORMAT]", 2},
        {{"--raw", "0:2", "-"}, "option --raw wants a sample rate", 2},
        {{"--raw", "44100:0", "-"}, "option --raw wants a channel count", 2},
        {{"--raw", "44100:2:s12le", "-"}, "option --raw wants a sample format of s16le, s16be", 2},
        {{"--raw", "44100:2", sIn}, "--raw describes standard input", 2},
        {{(Dir() / "garbage.m4a").string()}, "garbage.m4a: not an audio format the host reads", 3},
        {{(Dir() / "empty.wv").string()}, "empty.wv: the file is empty", 3},
        {{(Dir() / "notes.mp3").string(), "-o", (Dir() / "notes-out.mp3").string()},
         "notes.mp3: not an audio format the host reads",
         3},
        {{(Dir() / "cut.wv").string()}, "cut.wv: the input is damaged or cut short: decoding stopped at 0:00.", 3},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.sFragment);
        const SRun run = Encode(c.args);
        EXPECT_EQ(run.iExit, c.iExit);
        const std::vector<std::string> aLines = Lines(run.sErr);
        ASSERT_EQ(aLines.size(), 1u) << run.sErr;
        EXPECT_NE(aLines[0].find(c.sFragment), std::string::npos) << aLines[0];
        EXPECT_EQ(aLines[0].find("does not exist"), std::string::npos) << aLines[0];
    }
    EXPECT_FALSE(fs::exists(Dir() / "garbage.mp3"));
    EXPECT_FALSE(fs::exists(Dir() / "cut.mp3"));
}

}  // namespace
}  // namespace e2e
