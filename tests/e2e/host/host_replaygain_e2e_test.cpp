// ReplayGain 2.0 of the host: the values that loudgain (an independent
// scanner) gives for the same inputs, albums by tag and by folder, the
// modes, several threads, and an album with a file that fails.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

using TGains = std::map<std::string, std::string>;  // "REPLAYGAIN_TRACK_GAIN" -> "-6.53 dB"

// The REPLAYGAIN_* TXXX frames of an MP3 as mutagen reads them.
TGains ReadReplayGain(const fs::path& path, std::string& sError)
{
    static const char* const k_pszScript = R"(
import sys, mutagen.id3
for frame in mutagen.id3.ID3(sys.argv[1]).getall('TXXX'):
    if frame.desc.upper().startswith('REPLAYGAIN_'):
        print(frame.desc + '=' + str(frame.text[0]))
)";
    const SRun run = RunProgram({"/usr/bin/python3", "-c", k_pszScript, path.string()});
    TGains gains;
    if (run.iExit != 0)
        sError = run.sErr;
    for (const std::string& sLine : Lines(run.sOut))
        if (const size_t i = sLine.find('='); i != std::string::npos)
            gains[sLine.substr(0, i)] = sLine.substr(i + 1);
    return gains;
}

struct SScan
{
    double dGain = 0.0;
    double dPeak = 0.0;
};
struct SLoudgain
{
    std::map<std::string, SScan> tracks;  // by file name
    std::optional<SScan> album;
};

// loudgain -a over copies of the inputs: its tab-separated list, the gain
// ("-6.53 dB") and true peak columns.
SLoudgain Loudgain(const std::vector<fs::path>& aInputs, bool bAlbum)
{
    std::vector<std::string> argv = {"loudgain", bAlbum ? "-a" : "-r", "-q", "-O"};
    for (const fs::path& path : aInputs)
        argv.push_back(path.string());
    const SRun run = RunProgram(argv);
    SLoudgain scan;
    EXPECT_EQ(run.iExit, 0) << run.sErr;
    for (const std::string& sLine : Lines(run.sOut))
    {
        std::vector<std::string> aFields;
        for (size_t i = 0;;)
        {
            const size_t iTab = sLine.find('\t', i);
            aFields.push_back(sLine.substr(i, iTab - i));
            if (iTab == std::string::npos)
                break;
            i = iTab + 1;
        }
        if (aFields.size() < 9 || aFields[0] == "File")
            continue;
        const SScan values = {std::atof(aFields[8].c_str()), std::atof(aFields[3].c_str())};
        if (aFields[0] == "Album")
            scan.album = values;
        else
            scan.tracks[fs::path(aFields[0]).filename().string()] = values;
    }
    return scan;
}

// The sample peak of an audio file (the largest magnitude of its samples,
// 1.0 full scale), as sox's stat effect measures it.
double SamplePeak(const fs::path& path)
{
    const SRun run = RunProgram({"sox", path.string(), "-n", "stat"});
    EXPECT_EQ(run.iExit, 0) << run.sErr;
    double dPeak = 0.0;
    for (const std::string& sLine : Lines(run.sErr))
        for (const char* pszField : {"Maximum amplitude:", "Minimum amplitude:"})
            if (sLine.rfind(pszField, 0) == 0)
                dPeak = std::max(dPeak, std::fabs(std::atof(sLine.c_str() + std::strlen(pszField))));
    return dPeak;
}

double GainOf(const std::string& s)
{
    EXPECT_EQ(s.size() > 3 ? s.substr(s.size() - 3) : s, " dB");
    return std::atof(s.c_str());
}

class HostReplayGainTest : public HostE2ETest
{
protected:
    // An input made by ffmpeg from a lavfi source, with its tags.
    fs::path MakeInput(const std::string& sName, const std::string& sSource, int iRate, int iChannels, bool b24Bit,
                       const std::vector<std::string>& aMetadata = {}) const
    {
        const fs::path path = Dir() / sName;
        fs::create_directories(path.parent_path());
        std::vector<std::string> argv = {"ffmpeg",      "-loglevel",
                                         "error",       "-y",
                                         "-f",          "lavfi",
                                         "-i",          sSource,
                                         "-ar",         std::to_string(iRate),
                                         "-ac",         std::to_string(iChannels),
                                         "-sample_fmt", b24Bit ? "s32" : "s16"};
        if (b24Bit)
            argv.insert(argv.end(), {"-bits_per_raw_sample", "24"});
        for (const std::string& sTag : aMetadata)
            argv.insert(argv.end(), {"-metadata", sTag});
        argv.push_back(path.string());
        const SRun run = RunProgram(argv);
        EXPECT_EQ(run.iExit, 0) << run.sErr;
        return path;
    }

    // Three tracks of one album by their tags, in two folders, of different
    // loudness, rates and bits; and a second album by its folder, without
    // an album tag, one of its files mono.
    void MakeTwoAlbums()
    {
        const std::vector<std::string> tags = {"album=Tide", "album_artist=Shore"};
        m_aAlbum = {
            MakeInput("disc1/01.flac", "anoisesrc=d=8:c=pink:a=0.08:seed=1", 44100, 2, false, tags),
            MakeInput("disc1/02.flac", "sine=f=440:d=5,volume=0.7", 48000, 2, true, tags),
            MakeInput("disc2/03.flac", "anoisesrc=d=6:c=pink:a=0.5:seed=2", 96000, 2, true, tags),
        };
        m_aFolder = {
            MakeInput("singles/a.flac", "anoisesrc=d=6:c=brown:a=0.3:seed=3", 44100, 1, false),
            MakeInput("singles/b.flac", "sine=f=3000:d=4,volume=0.2", 44100, 2, false),
        };
    }

    std::vector<std::string> AllInputs() const
    {
        std::vector<std::string> args;
        for (const auto* pList : {&m_aAlbum, &m_aFolder})
            for (const fs::path& path : *pList)
                args.push_back(path.string());
        return args;
    }

    // The output of an input: its name under -o out/.
    fs::path Out(const fs::path& input) const { return Dir() / "out" / input.filename().replace_extension(".mp3"); }

    std::vector<fs::path> m_aAlbum;
    std::vector<fs::path> m_aFolder;
};

// Each file's track values and its album's values are loudgain's (its gain
// within 0.1 dB), its sample peaks sox's (2 % where the rate changes), for an album by tags across
// two folders and one by its folder; -j 3 gives the same tags as -j 1.
TEST_F(HostReplayGainTest, TrackAndAlbumValuesAreLoudgains)
{
    WX_REQUIRE_MUTAGEN();
    WX_REQUIRE_PROGRAM("ffmpeg");
    WX_REQUIRE_PROGRAM("loudgain");
    WX_REQUIRE_PROGRAM("sox");
    MakeTwoAlbums();
    std::map<std::string, TGains> aByJobs[2];
    for (const int iJobs : {1, 3})
    {
        SCOPED_TRACE("-j " + std::to_string(iJobs));
        fs::remove_all(Dir() / "out");
        fs::create_directories(Dir() / "out");
        std::vector<std::string> args = AllInputs();
        args.insert(args.end(), {"-o", (Dir() / "out").string(), "-y", "-j", std::to_string(iJobs)});
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        for (const auto* pList : {&m_aAlbum, &m_aFolder})
        {
            const SLoudgain scan = Loudgain(*pList, true);
            ASSERT_TRUE(scan.album.has_value());
            for (const fs::path& input : *pList)
            {
                SCOPED_TRACE(input.string());
                std::string sError;
                const TGains gains = ReadReplayGain(Out(input), sError);
                ASSERT_EQ(sError, "");
                aByJobs[iJobs == 1 ? 0 : 1][input.string()] = gains;
                const SScan& track = scan.tracks.at(input.filename().string());
                // The peaks are sample peaks (loudgain gives true peaks):
                // sox's of the input, to 16 bits. The 96 kHz input reaches
                // the MP3 at 48 kHz: its band above 24 kHz is not in the
                // MP3's audio.
                const auto PeakTolerance = [](bool bResampled, double dPeak) {
                    return bResampled ? 0.02 * dPeak : 0.0002;
                };
                double dAlbumPeak = 0.0;
                for (const fs::path& other : *pList)
                    dAlbumPeak = std::max(dAlbumPeak, SamplePeak(other));
                const double dTrackPeak = SamplePeak(input);
                EXPECT_NEAR(GainOf(gains.at("REPLAYGAIN_TRACK_GAIN")), track.dGain, 0.1);
                EXPECT_NEAR(std::atof(gains.at("REPLAYGAIN_TRACK_PEAK").c_str()), dTrackPeak,
                            PeakTolerance(input.filename() == "03.flac", dTrackPeak));
                EXPECT_LE(std::atof(gains.at("REPLAYGAIN_TRACK_PEAK").c_str()), track.dPeak + 0.0002);
                EXPECT_NEAR(GainOf(gains.at("REPLAYGAIN_ALBUM_GAIN")), scan.album->dGain, 0.1);
                EXPECT_NEAR(std::atof(gains.at("REPLAYGAIN_ALBUM_PEAK").c_str()), dAlbumPeak,
                            PeakTolerance(pList == &m_aAlbum, dAlbumPeak));
                EXPECT_EQ(gains.at("REPLAYGAIN_REFERENCE_LOUDNESS"), "-18.00 LUFS");
            }
        }
    }
    EXPECT_EQ(aByJobs[0], aByJobs[1]);
}

// off writes none and keeps the input's own; track writes the track's alone
// in place of the input's (said under -v); so does album (the default) for
// a file alone in its album, and for a stream.
TEST_F(HostReplayGainTest, ModesWriteTheirFrames)
{
    WX_REQUIRE_MUTAGEN();
    WX_REQUIRE_PROGRAM("ffmpeg");
    const fs::path in = MakeInput("in/tagged.flac", "anoisesrc=d=3:c=pink:a=0.2:seed=4", 44100, 2, false,
                                  {"album=A", "REPLAYGAIN_TRACK_GAIN=+9.99 dB", "REPLAYGAIN_ALBUM_GAIN=+8.88 dB"});
    const struct
    {
        std::vector<std::string> aOptions;
        bool bStream;
        std::vector<std::string> aKeys;  // the REPLAYGAIN_ keys written
        std::optional<std::string> sTrackGain;
        bool bReplacedNote;
    } aCases[] = {
        {{"--replaygain", "off"}, false, {"REPLAYGAIN_ALBUM_GAIN", "REPLAYGAIN_TRACK_GAIN"}, "+9.99 dB", false},
        {{"--replaygain", "track"},
         false,
         {"REPLAYGAIN_REFERENCE_LOUDNESS", "REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_PEAK"},
         std::nullopt,
         true},
        {{},
         false,
         {"REPLAYGAIN_REFERENCE_LOUDNESS", "REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_PEAK"},
         std::nullopt,
         true},
        {{"--replaygain", "album"},
         true,
         {"REPLAYGAIN_REFERENCE_LOUDNESS", "REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_PEAK"},
         std::nullopt,
         true},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE((c.aOptions.empty() ? std::string("default") : c.aOptions[1]) + (c.bStream ? " -o -" : ""));
        const fs::path out = Dir() / "out.mp3";
        fs::remove(out);
        std::string sOptions;
        for (const std::string& s : c.aOptions)
            sOptions += " " + s;
        const SRun run = c.bStream ? Shell("\"$WX_HOST\" encode -v \"$1\" -o - " + sOptions + " > \"$2\"",
                                           {in.string(), out.string()})
                                   : [&] {
                                         std::vector<std::string> args = {in.string(), "-o", out.string(), "-y", "-v"};
                                         args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
                                         return Encode(args);
                                     }();
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        std::string sError;
        const TGains gains = ReadReplayGain(out, sError);
        ASSERT_EQ(sError, "");
        std::vector<std::string> aKeys;
        for (const auto& [sKey, sValue] : gains)
            aKeys.push_back(sKey);
        EXPECT_EQ(aKeys, c.aKeys);
        if (c.sTrackGain)
            EXPECT_EQ(gains.at("REPLAYGAIN_TRACK_GAIN"), *c.sTrackGain);
        else
            EXPECT_NE(gains.at("REPLAYGAIN_TRACK_GAIN"), "+9.99 dB");
        EXPECT_EQ(run.sErr.find("ReplayGain tags (REPLAYGAIN_ALBUM_GAIN, REPLAYGAIN_TRACK_GAIN) are replaced") !=
                      std::string::npos,
                  c.bReplacedNote)
            << run.sErr;
        EXPECT_EQ(run.sErr.find("ReplayGain: track ") != std::string::npos, c.aKeys.size() > 2) << run.sErr;
    }
}

// A file of an album that fails (its input is cut short) leaves the others
// written, with the album values of the files written (loudgain's over
// those), and a note under -v that says so; nothing of the failed one is left.
TEST_F(HostReplayGainTest, AnAlbumWithAFailedFileKeepsTheOthers)
{
    WX_REQUIRE_MUTAGEN();
    WX_REQUIRE_PROGRAM("ffmpeg");
    WX_REQUIRE_PROGRAM("loudgain");
    MakeTwoAlbums();
    // The middle file cut in half: its header declares more than it holds.
    const fs::path broken = Dir() / "disc1" / "02b.flac";
    {
        const std::vector<uint8_t> aBytes = ReadBytes(m_aAlbum[1]);
        ASSERT_GT(aBytes.size(), 20000u);
        std::ofstream file(broken, std::ios::binary);
        file.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size() / 2));
    }
    for (const int iJobs : {1, 3})
    {
        SCOPED_TRACE("-j " + std::to_string(iJobs));
        fs::remove_all(Dir() / "out");
        fs::create_directories(Dir() / "out");
        const SRun run = Encode({m_aAlbum[0].string(), broken.string(), m_aAlbum[2].string(), "-o",
                                 (Dir() / "out").string(), "-y", "-v", "-j", std::to_string(iJobs)});
        EXPECT_EQ(run.iExit, 3) << run.sErr;
        EXPECT_NE(run.sErr.find("album's ReplayGain is that of the 2 of its 3 files written"), std::string::npos)
            << run.sErr;
        const SLoudgain scan = Loudgain({m_aAlbum[0], m_aAlbum[2]}, true);
        ASSERT_TRUE(scan.album.has_value());
        for (const fs::path& input : {m_aAlbum[0], m_aAlbum[2]})
        {
            std::string sError;
            const TGains gains = ReadReplayGain(Out(input), sError);
            ASSERT_EQ(sError, "");
            EXPECT_NEAR(GainOf(gains.at("REPLAYGAIN_ALBUM_GAIN")), scan.album->dGain, 0.1);
        }
        std::vector<std::string> aLeft;
        for (const auto& entry : fs::directory_iterator(Dir() / "out"))
            aLeft.push_back(entry.path().filename().string());
        std::sort(aLeft.begin(), aLeft.end());
        EXPECT_EQ(aLeft, (std::vector<std::string>{"01.mp3", "03.mp3"}));
    }
}

// --update re-encodes an album whole when one of its files changed: the
// album's values come from all its files, so its other files are written
// again with them (the dry run says so). An album without a change, and
// every file under --replaygain track, stays as it was.
TEST_F(HostReplayGainTest, UpdateWritesAnAlbumWithAChangedFileWhole)
{
    WX_REQUIRE_MUTAGEN();
    WX_REQUIRE_PROGRAM("ffmpeg");
    WX_REQUIRE_PROGRAM("loudgain");
    MakeTwoAlbums();
    std::vector<std::string> args = AllInputs();
    args.insert(args.end(), {"-o", (Dir() / "out").string(), "--update"});
    ASSERT_EQ(Encode(args).iExit, 0);
    // The first file of the tagged album gets other audio, a newer time.
    const fs::path changed = m_aAlbum[0];
    const fs::path louder = MakeInput("louder.flac", "anoisesrc=d=8:c=pink:a=0.4:seed=9", 44100, 2, false,
                                      {"album=Tide", "album_artist=Shore"});
    fs::rename(louder, changed);
    const auto future = fs::file_time_type::clock::now() + std::chrono::seconds(5);
    fs::last_write_time(changed, future);
    const auto Stamps = [&] {
        std::map<std::string, fs::file_time_type> stamps;
        for (const auto& entry : fs::directory_iterator(Dir() / "out"))
            stamps[entry.path().filename().string()] = fs::last_write_time(entry.path());
        return stamps;
    };

    std::vector<std::string> dry = args;
    dry.push_back("--dry-run");
    const SRun plan = Encode(dry);
    ASSERT_EQ(plan.iExit, 0) << plan.sErr;
    for (const fs::path& input : m_aAlbum)
        EXPECT_NE(plan.sOut.find(Out(input).filename().string() + (input == changed
                                                                       ? " (input is newer; would be replaced)"
                                                                       : " (up to date; would be replaced for its "
                                                                         "album's ReplayGain)")),
                  std::string::npos)
            << plan.sOut;
    for (const fs::path& input : m_aFolder)
        EXPECT_NE(plan.sOut.find(Out(input).filename().string() + " (up to date; would be skipped)"), std::string::npos)
            << plan.sOut;

    const auto before = Stamps();
    const SRun run = Encode(args);
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_NE(run.sErr.find("2 up to date"), std::string::npos) << run.sErr;
    const auto after = Stamps();
    for (const fs::path& input : m_aAlbum)
        EXPECT_NE(after.at(Out(input).filename().string()), before.at(Out(input).filename().string())) << input;
    for (const fs::path& input : m_aFolder)
        EXPECT_EQ(after.at(Out(input).filename().string()), before.at(Out(input).filename().string())) << input;
    const SLoudgain scan = Loudgain(m_aAlbum, true);
    ASSERT_TRUE(scan.album.has_value());
    for (const fs::path& input : m_aAlbum)
    {
        std::string sError;
        const TGains gains = ReadReplayGain(Out(input), sError);
        ASSERT_EQ(sError, "");
        EXPECT_NEAR(GainOf(gains.at("REPLAYGAIN_ALBUM_GAIN")), scan.album->dGain, 0.1) << input;
    }

    // Track values alone: only the changed file is written.
    fs::last_write_time(changed, future + std::chrono::seconds(5));
    std::vector<std::string> track = args;
    track.insert(track.end(), {"--replaygain", "track"});
    const auto beforeTrack = Stamps();
    ASSERT_EQ(Encode(track).iExit, 0);
    const auto afterTrack = Stamps();
    for (const auto& [sName, stamp] : afterTrack)
        EXPECT_EQ(stamp != beforeTrack.at(sName), sName == Out(changed).filename().string()) << sName;
}

}  // namespace
}  // namespace e2e
