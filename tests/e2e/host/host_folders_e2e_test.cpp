// Folder inputs with -r mirrored under -o DIR, --dry-run, and output names
// from tags.
#include <algorithm>
#include <fstream>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

using HostFoldersTest = HostE2ETest;

// Every file under a folder, as paths relative to it, in name order.
std::vector<std::string> FilesUnder(const fs::path& root)
{
    std::vector<std::string> aFiles;
    // A folder that holds no files leaves no trace in the result, since directories are walked but
    // not listed.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            aFiles.push_back(entry.path().lexically_relative(root).generic_string());
    // Directory iteration has no guaranteed order; sorting lets callers compare the result with a
    // literal list or an earlier snapshot.
    std::sort(aFiles.begin(), aFiles.end());
    return aFiles;
}

// Sets up a nested tree of three audio files, one each of WAV, FLAC and Ogg, plus two files that
// are not audio. The tests below depend on these numbers: three outputs or dry-run lines, two
// skipped files.
class HostTreeTest : public HostE2ETest
{
protected:
    void SetUp() override
    {
        HostE2ETest::SetUp();
        const SSignal signal = {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.3};
        fs::create_directories(Dir() / "music" / "Band" / "Album");
        fs::create_directories(Dir() / "music" / "Other");
        std::string sError;
        for (const char* pszName : {"music/Band/Album/01.wav", "music/Band/Album/02.flac", "music/Other/x.ogg"})
        {
            // A fresh copy for each file, so a format set for one does not carry over to the next;
            // rate, channels and length stay common to all three.
            SSignal s = signal;
            if (std::string(pszName).find(".flac") != std::string::npos)
                s.iFormat = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
            if (std::string(pszName).find(".ogg") != std::string::npos)
                s.iFormat = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
            // A fatal failure here makes GoogleTest skip the test body, so no test runs on an
            // incomplete tree.
            ASSERT_TRUE(WriteSignal(Dir() / pszName, s, sError)) << sError;
        }
        std::ofstream(Dir() / "music" / "Band" / "Album" / "cover.jpg") << "not audio";
        std::ofstream(Dir() / "music" / "notes.txt") << "not audio";
    }
    fs::path Music() const { return Dir() / "music"; }
};

TEST_F(HostTreeTest, RecursiveFolderIsMirroredUnderTheOutputFolderSkippingOtherFiles)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    fs::create_directory(Dir() / "out");
    const SRun run = Encode({"-r", Music().string(), "-o", (Dir() / "out").string()});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_NE(run.sErr.find("2 file(s) in the folders are no audio files and were skipped"), std::string::npos)
        << run.sErr;
    // The exact list shows that paths start below the input folder, without "music", and that
    // cover.jpg and notes.txt produced no output.
    EXPECT_EQ(FilesUnder(Dir() / "out"),
              (std::vector<std::string>{"Band/Album/01.mp3", "Band/Album/02.mp3", "Other/x.mp3"}));
    for (const std::string& sFile : FilesUnder(Dir() / "out"))
        ExpectCleanMp3(Dir() / "out" / sFile, 0.3, 44100);
}

TEST_F(HostTreeTest, DryRunListsWhatWouldBeWrittenAndWritesNothing)
{
    fs::create_directory(Dir() / "out");
    fs::create_directories(Dir() / "out" / "Other");
    // Together with -n this makes x.ogg the one input whose line ends in the note about an
    // existing file.
    std::ofstream(Dir() / "out" / "Other" / "x.mp3") << "there before";
    // Taken after the old output is in place, so it is part of what must be unchanged.
    const std::vector<std::string> aBefore = FilesUnder(Dir());
    const SRun run = Encode({"-r", Music().string(), "-o", (Dir() / "out").string(), "--dry-run", "-n"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    const std::vector<std::string> aLines = Lines(run.sOut);
    ASSERT_EQ(aLines.size(), 3u) << run.sOut;
    EXPECT_EQ(aLines[0],
              (Music() / "Band/Album/01.wav").string() + " -> " + (Dir() / "out" / "Band/Album/01.mp3").string());
    EXPECT_EQ(aLines[2], (Music() / "Other/x.ogg").string() + " -> " + (Dir() / "out" / "Other/x.mp3").string() +
                             " (exists; would be left and skipped)");
    EXPECT_EQ(FilesUnder(Dir()), aBefore);
    // FilesUnder ignores directories, so the comparison above would miss an empty Band folder made
    // by the dry run.
    EXPECT_FALSE(fs::exists(Dir() / "out" / "Band"));
}

TEST_F(HostFoldersTest, OutputNamesComeFromTagsMadeSafe)
{
    const fs::path in = Input("take.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.3});
    struct SCase
    {
        std::vector<std::string> aOptions;
        const char* pszExpected;  // the file name written
    };
    // In the first case track 3 is padded to 03, and the slash, colon and question mark each
    // become an underscore. In the second the missing title leaves "Band - ", whose trailing space
    // is dropped.
    const SCase aCases[] = {
        {{"--name", "{track:02} {title}", "--track", "3", "--title", "AC/DC: Live?"}, "03 AC_DC_ Live_.mp3"},
        {{"--name", "{artist} - {title}", "--artist", "Band"}, "Band -.mp3"},
        {{"--name", "{album}"}, "take.mp3"},  // nothing from the tags: the input's name
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszExpected);
        std::vector<std::string> args = {in.string(), "--dry-run"};
        args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        // The whole output is compared: one line, with the result beside the input because no -o
        // is given. The dry runs leave no file that could add an "exists" note to a later case.
        EXPECT_EQ(run.sOut, in.string() + " -> " + (Dir() / c.pszExpected).string() + "\n");
    }
    // An unknown field is a usage error, status 2, even though this run is not a dry run.
    const SRun bad = Encode({in.string(), "--name", "{bogus}"});
    EXPECT_EQ(bad.iExit, 2);
    EXPECT_NE(bad.sErr.find("--name"), std::string::npos) << bad.sErr;
}

}  // namespace
}  // namespace e2e
