// FFmpeg's decoders are a part of the host of their own
// (di3vud-host-media.so), which a run loads only for an input that needs
// them. The dynamic loader's own record of a run (glibc's LD_DEBUG=files)
// tells which shared objects the host opened; a copy of the program in a
// folder without the part plays an installation that lacks it.
#include <fstream>
#include <iterator>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

constexpr const char* k_pszPart = "di3vud-host-media.so";

class HostMediaPartTest : public HostE2ETest
{
protected:
    // di3vud-host encode ARGS..., with the loader's record of the run in
    // sRecord.
    SRun EncodeRecorded(const std::vector<std::string>& args, const std::string& sKey, std::string& sRecord) const
    {
        // The loader writes its record to PREFIX.PID.
        const std::string sPrefix = "ld-" + sKey;
        const SRun run = Encode(args, {{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", (Dir() / sPrefix).string()}});
        sRecord.clear();
        for (const fs::directory_entry& entry : fs::directory_iterator(Dir()))
            if (entry.path().filename().string().rfind(sPrefix + ".", 0) == 0)
            {
                std::ifstream file(entry.path());
                sRecord.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            }
        EXPECT_NE(sRecord.find("generating link map"), std::string::npos) << "the loader kept no record";
        return run;
    }
};

// How many times the record shows an object of that name mapped: the loader
// writes "file=NAME [0];  generating link map" once for each.
size_t TimesLoaded(const std::string& sRecord, const std::string& sName)
{
    size_t n = 0;
    for (const std::string& sLine : Lines(sRecord))
        if (sLine.find("generating link map") != std::string::npos && sLine.find(sName) != std::string::npos)
            ++n;
    return n;
}

TEST_F(HostMediaPartTest, OnlyInputsThatNeedFfmpegLoadItsDecoders)
{
    WX_REQUIRE_PROGRAM("ffmpeg");
    const fs::path wav = Input("tone.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    Input("tone.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    Input("tone.aiff", {SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 48000, 1, 1.0});
    Input("tone.oga", {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 1.0});
    const auto Make = [&](const std::vector<std::string>& aCodec, const std::string& sName) {
        std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", wav.string()};
        argv.insert(argv.end(), aCodec.begin(), aCodec.end());
        argv.push_back((Dir() / sName).string());
        const SRun make = RunProgram(argv);
        ASSERT_EQ(make.iExit, 0) << make.sErr;
    };
    Make({"-c:a", "libmp3lame"}, "tone.mp3");
    Make({"-c:a", "aac"}, "tone.m4a");
    // Speex in Ogg, which libsndfile refuses, and MP3 under a name that says
    // nothing, which libsndfile finds by its content.
    Make({"-ar", "32000", "-c:a", "libspeex", "-f", "ogg"}, "voice.ogg");
    Make({"-c:a", "libmp3lame", "-f", "mp3"}, "tone.bin");
    struct SCase
    {
        const char* pszInput;
        bool bLoadsPart;
    };
    const SCase aCases[] = {
        {"tone.wav", false}, {"tone.flac", false}, {"tone.aiff", false}, {"tone.oga", false},
        {"tone.mp3", true},  {"tone.m4a", true},   {"voice.ogg", true},  {"tone.bin", true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszInput);
        std::string sRecord;
        const SRun run = EncodeRecorded({(Dir() / c.pszInput).string(), "-o", (Dir() / "out.mp3").string(), "-y"},
                                        c.pszInput, sRecord);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(TimesLoaded(sRecord, k_pszPart), c.bLoadsPart ? 1u : 0u);
        EXPECT_EQ(TimesLoaded(sRecord, "libavformat") + TimesLoaded(sRecord, "libavcodec"), c.bLoadsPart ? 2u : 0u);
    }
}

// Inputs decoded at once on several threads: the first to need the part
// loads it, the others wait for it and use it.
TEST_F(HostMediaPartTest, ParallelInputsLoadTheDecodersOnce)
{
    WX_REQUIRE_PROGRAM("ffmpeg");
    const fs::path wav = Input("tone.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    std::vector<std::string> args = {"-j", "4", "-o", (Dir() / "out").string()};
    fs::create_directory(Dir() / "out");
    for (const char* pszName : {"a.mp3", "b.mp3", "c.wv", "d.wv"})
    {
        const SRun make =
            RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", wav.string(), (Dir() / pszName).string()});
        ASSERT_EQ(make.iExit, 0) << make.sErr;
        args.push_back((Dir() / pszName).string());
    }
    std::string sRecord;
    const SRun run = EncodeRecorded(args, "parallel", sRecord);
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_EQ(TimesLoaded(sRecord, k_pszPart), 1u);
    for (const char* pszName : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
        ExpectCleanMp3(Dir() / "out" / pszName, 1.0, 44100);
}

// An installation without the part (a build without FFmpeg's libraries, a
// package cut short) or with a damaged one: the inputs that need it fail
// with one line that names the part and the loader's reason, everything
// else works, libsndfile's MP3 reader included.
TEST_F(HostMediaPartTest, WithoutThePartOnlyTheInputsThatNeedItFail)
{
    WX_REQUIRE_PROGRAM("ffmpeg");
    const fs::path wav = Input("tone.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    Input("tone.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    for (const char* pszName : {"tone.mp3", "tone.bin"})
    {
        const SRun make = RunProgram(
            {"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", wav.string(), "-f", "mp3", (Dir() / pszName).string()});
        ASSERT_EQ(make.iExit, 0) << make.sErr;
    }
    std::ofstream(Dir() / "notes.wav") << "these are notes, not audio\n";
    // The program alone in a folder of its own, which the module is not in.
    const fs::path program = Dir() / "bin" / "di3vud-host";
    fs::create_directory(Dir() / "bin");
    fs::copy_file(WX_HOST_BINARY, program);
    const std::string sModule = (fs::path(WX_HOST_BINARY).parent_path() / "di3vud.so").string();

    struct SInstallCase
    {
        const char* pszWhat;
        const char* pszPartFile;  // the part's file as the installation has it; null: none
        const char* pszReason;    // the loader's
    };
    struct SInputCase
    {
        const char* pszInput;
        int iExit;
        std::string sLine;  // of the error; empty: a summary line
    };
    const SInstallCase aInstalls[] = {
        {"no part", nullptr, "cannot open shared object file: No such file or directory"},
        {"a damaged part", "not a library", "file too short"},
    };
    for (const SInstallCase& install : aInstalls)
    {
        SCOPED_TRACE(install.pszWhat);
        if (install.pszPartFile != nullptr)
            std::ofstream(Dir() / "bin" / k_pszPart) << install.pszPartFile;
        const std::string sLacks = "tone.mp3: needs FFmpeg's decoders, which this installation lacks (" +
                                   std::string(k_pszPart) + ": " + (Dir() / "bin" / k_pszPart).string() + ": " +
                                   install.pszReason + ")";
        const SInputCase aInputs[] = {
            {"tone.wav", 0, ""},
            {"tone.flac", 0, ""},
            {"tone.bin", 0, ""},
            {"tone.mp3", 3, sLacks},
            {"notes.wav", 3, "notes.wav: not an audio format the host reads"},
        };
        for (const SInputCase& input : aInputs)
        {
            SCOPED_TRACE(input.pszInput);
            const SRun run = RunProgram({program.string(), "encode", "--module", sModule,
                                         (Dir() / input.pszInput).string(), "-o", (Dir() / "out.mp3").string(), "-y"},
                                        HostEnvironment());
            EXPECT_EQ(run.iExit, input.iExit) << run.sErr;
            const std::vector<std::string> aLines = Lines(run.sErr);
            ASSERT_EQ(aLines.size(), 1u) << run.sErr;
            if (input.sLine.empty())
                EXPECT_EQ(aLines[0].rfind((Dir() / "out.mp3").string() + ": 0:01.0", 0), 0u) << aLines[0];
            else
                EXPECT_EQ(aLines[0], "di3vud-host: " + (Dir() / input.sLine).string()) << aLines[0];
        }
    }
}

}  // namespace
}  // namespace e2e
