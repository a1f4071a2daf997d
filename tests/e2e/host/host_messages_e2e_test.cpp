// What the host prints about files: names and tag texts that hold terminal
// controls come out escaped in every kind of line, the gap of a cut input is
// told exactly, a bad --name says its cause once, shown names are normal,
// -q leaves only errors and stale temporary files are tidied.
#include <algorithm>
#include <chrono>
#include <fstream>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

using HostMessagesTest = HostE2ETest;

// Where the first byte is that would act on a terminal: a C0 control other
// than the line end, DEL, a C1 control in UTF-8 (C2 80 to C2 9F) or a byte
// that is no UTF-8 (0x80 and up outside a well-formed sequence).
std::string::size_type RawControl(const std::string& s)
{
    for (size_t i = 0; i < s.size(); ++i)
    {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b < 0x20 && b != '\n') || b == 0x7F)
            return i;
        if (b < 0x80)
            continue;
        const size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (n == 0 || i + n > s.size() || (b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0))
            return i;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return i;
        i += n - 1;
    }
    return std::string::npos;
}

TEST_F(HostMessagesTest, ControlsInNamesAndTagsArePrintedEscaped)
{
    // Retitles and clears the terminal; a CSI in its C1 form; a Latin-1 byte.
    const std::string sHostile =
        "\x1b]2;owned\a\x1b[2J\xC2\x9B"
        "31m\xE9\r\n";
    const std::string sShown = "\\e]2;owned\\x07\\e[2J\\u009b31m\\xe9\\r\\n";
    const fs::path in = Input("in" + sHostile + ".wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    std::ofstream(Dir() / ("bad" + sHostile + ".wav")) << "no audio";
    fs::create_directory(Dir() / "out");
    const struct
    {
        const char* pszWhat;
        std::vector<std::string> args;
        int iExit;
        size_t nLines;  // on stdout and stderr together
    } aCases[] = {
        // A genre warning, the -v line and the summary, all naming the input or its text.
        {"warning, -v and summary", {in.string(), "--genre", sHostile, "-v", "-y"}, 0, 4},
        {"dry run", {in.string(), "--dry-run"}, 0, 1},
        // The title becomes the output's name (C1 controls are no file
        // system's concern); the ID3v1 block's change of it is warned of.
        {"name from the title",
         {in.string(), "--title", sHostile, "--name", "{title}", "-o", (Dir() / "out").string()},
         0,
         2},
        {"libsndfile's message", {(Dir() / ("bad" + sHostile + ".wav")).string()}, 3, 1},
        {"no such file", {(Dir() / ("gone" + sHostile + ".wav")).string()}, 3, 1},
        {"usage", {in.string(), "--cbr", sHostile}, 2, 1},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        const SRun run = Encode(c.args);
        EXPECT_EQ(run.iExit, c.iExit) << run.sErr;
        const std::string sAll = run.sOut + run.sErr;
        EXPECT_EQ(RawControl(sAll), std::string::npos) << sAll;
        EXPECT_EQ(Lines(sAll).size(), c.nLines) << sAll;
        EXPECT_NE(sAll.find(sShown.substr(0, 20)), std::string::npos) << sAll;
    }
    // The overwrite question on a terminal.
    const SRun asked = RunOnTerminal({WX_HOST_BINARY, "encode", in.string()}, HostEnvironment(), "[y/N] ", {"n\n"});
    std::string sAsked = asked.sOut;
    sAsked.erase(std::remove(sAsked.begin(), sAsked.end(), '\r'), sAsked.end());
    EXPECT_EQ(RawControl(sAsked), std::string::npos) << sAsked;
    EXPECT_NE(sAsked.find(sShown + ".mp3 exists. Overwrite? [y/N] "), std::string::npos) << sAsked;
}

TEST_F(HostMessagesTest, ACutInputTellsTheTimesThatDiffer)
{
    const struct
    {
        int iRate;
        double dSeconds;
        uintmax_t nKeptFrames;
        std::string sFragment;
    } aCases[] = {
        // Tenths would say 0:01.0 twice.
        {44100, 1.0, 43218, "it ends at 0:00.98, its header declares 0:01.00"},
        {44100, 3.0, 44100, "it ends at 0:01.00, its header declares 0:03.00"},
        // One frame short: centiseconds are equal, microseconds are not.
        {96000, 1.0, 95999, "it ends at 0:00.99999, its header declares 0:01.00000"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.sFragment);
        const fs::path wav = Input("cut.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.iRate, 1, c.dSeconds});
        fs::resize_file(wav, 44 + c.nKeptFrames * 2);
        const SRun run = Encode({wav.string(), "-y"});
        EXPECT_EQ(run.iExit, 3);
        ASSERT_EQ(Lines(run.sErr).size(), 1u) << run.sErr;
        EXPECT_NE(run.sErr.find(c.sFragment), std::string::npos) << run.sErr;
    }
}

TEST_F(HostMessagesTest, ABadNamePatternSaysItsCauseOnce)
{
    const fs::path in = Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const std::pair<const char*, const char*> aCases[] = {
        {"{title:05}", "--name: '{title:05}': a width is for the numbers {track} and {disc}"},
        {"{artist:2} - {title}", "not for {artist}"},
        {"{bogus}", "--name: no tag field 'bogus'"},
        {"{track", "--name: a '{' without its '}'"},
    };
    for (const auto& [pszPattern, pszFragment] : aCases)
    {
        SCOPED_TRACE(pszPattern);
        const SRun run = Encode({in.string(), "--name", pszPattern});
        EXPECT_EQ(run.iExit, 2);
        ASSERT_EQ(Lines(run.sErr).size(), 1u) << run.sErr;
        EXPECT_NE(run.sErr.find(pszFragment), std::string::npos) << run.sErr;
        const std::string& sErr = run.sErr;
        EXPECT_EQ(sErr.find("--name"), sErr.rfind("--name")) << "named twice: " << sErr;
        EXPECT_FALSE(fs::exists(Dir() / "song.mp3"));
    }
    // Numbers keep their width.
    const SRun run = Encode({in.string(), "--track", "3", "--name", "{track:02} x", "--dry-run"});
    EXPECT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_NE(run.sOut.find("-> " + (Dir() / "03 x.mp3").string()), std::string::npos) << run.sOut;
}

TEST_F(HostMessagesTest, ShownNamesAreNormalAndQuietPrintsErrorsOnly)
{
    const fs::path in = Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    fs::create_directory(Dir() / "out");
    const std::string sDir = Dir().string();
    const std::pair<std::vector<std::string>, std::string> aCases[] = {
        {{sDir + "/./song.wav"}, sDir + "/song.mp3"},
        {{in.string(), "-o", sDir + "//out/./"}, sDir + "/out/song.mp3"},
        {{in.string(), "-o", sDir + "/out//./named.mp3"}, sDir + "/out/named.mp3"},
        // ".." is left: past a link it leads elsewhere than the name before it.
        {{in.string(), "-o", sDir + "/out/../x.mp3"}, sDir + "/out/../x.mp3"},
    };
    for (const auto& [args, sShown] : aCases)
    {
        SCOPED_TRACE(sShown);
        std::vector<std::string> dry = args;
        dry.push_back("--dry-run");
        const SRun listed = Encode(dry);
        EXPECT_EQ(listed.sOut.substr(listed.sOut.find(" -> ") + 4), sShown + "\n");
        std::vector<std::string> written = args;
        written.push_back("-y");
        const SRun run = Encode(written);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(run.sErr.rfind(sShown + ": 0:00.5, ", 0), 0u) << run.sErr;
    }

    // A warning (the ID3v1 block cuts the title), a stale temporary file
    // beside the output and a failure: -q leaves the failure alone.
    std::ofstream(Dir() / ".song.mp3.Ab12yZ.part") << "of a run that was killed";
    const std::vector<std::string> args = {
        in.string(), (Dir() / "missing.wav").string(), "-o", sDir + "/out", "--title", std::string(40, 't'), "-y"};
    const SRun loud = Encode(args);
    EXPECT_EQ(loud.iExit, 3);
    EXPECT_NE(loud.sErr.find("warning: "), std::string::npos) << loud.sErr;
    std::vector<std::string> quietArgs = args;
    quietArgs.insert(quietArgs.begin(), "-q");
    std::ofstream(Dir() / "out" / ".song.mp3.Ab12yZ.part") << "of a run that was killed";
    const SRun quiet = Encode(quietArgs);
    EXPECT_EQ(quiet.iExit, 3);
    EXPECT_EQ(quiet.sOut, "");
    const std::vector<std::string> aLines = Lines(quiet.sErr);
    ASSERT_EQ(aLines.size(), 1u) << quiet.sErr;
    EXPECT_NE(aLines[0].find("missing.wav: no such file"), std::string::npos) << aLines[0];
}

TEST_F(HostMessagesTest, TemporaryFilesOfKilledRunsAreRemovedADayLaterAndNamedBefore)
{
    const fs::path in = Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path old = Dir() / ".song.mp3.Ab12yZ.part";
    const fs::path fresh = Dir() / ".other.mp3.Qw34eR.part";
    const fs::path nearMiss = Dir() / ".song.mp3.Ab12yZ.part.keep";
    for (const fs::path& path : {old, fresh, nearMiss})
        std::ofstream(path) << "of a run that was killed";
    const auto dayAndMore = fs::file_time_type::clock::now() - std::chrono::hours(25);
    fs::last_write_time(old, dayAndMore);
    fs::last_write_time(nearMiss, dayAndMore);
    const SRun run = Encode({in.string(), "-y"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    const std::vector<std::string> aLines = Lines(run.sErr);
    ASSERT_EQ(aLines.size(), 2u) << run.sErr;
    EXPECT_EQ(aLines[0], "di3vud-host: a temporary file of an earlier or running di3vud-host run is there: '" +
                             fresh.string() + "'; it is left as it is");
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(nearMiss));
    // A dry run writes nothing and removes nothing.
    fs::last_write_time(fresh, dayAndMore);
    EXPECT_EQ(Encode({in.string(), "--dry-run"}).iExit, 0);
    EXPECT_TRUE(fs::exists(fresh));
}

}  // namespace
}  // namespace e2e
