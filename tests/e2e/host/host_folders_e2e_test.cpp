// Folder inputs with -r mirrored under -o DIR, --dry-run, and output names
// from tags.
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
            SSignal s = signal;
            if (std::string(pszName).find(".flac") != std::string::npos)
                s.iFormat = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
            if (std::string(pszName).find(".ogg") != std::string::npos)
                s.iFormat = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
            ASSERT_TRUE(WriteSignal(Dir() / pszName, s, sError)) << sError;
        }
        std::ofstream(Dir() / "music" / "Band" / "Album" / "album.m3u") << "01.wav\n02.flac\n";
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
    std::ofstream(Dir() / "out" / "Other" / "x.mp3") << "there before";
    const std::vector<std::string> aBefore = FilesUnder(Dir());
    const SRun run = Encode({"-r", Music().string(), "-o", (Dir() / "out").string(), "--dry-run", "-n"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    const std::vector<std::string> aLines = Lines(run.sOut);
    ASSERT_EQ(aLines.size(), 3u) << run.sOut;
    EXPECT_EQ(aLines[0], (Music() / "Band/Album/01.wav").string() + " -> " +
                             (Dir() / "out" / "Band/Album/01.mp3").string() + " (folder would be made)");
    EXPECT_EQ(aLines[2], (Music() / "Other/x.ogg").string() + " -> " + (Dir() / "out" / "Other/x.mp3").string() +
                             " (exists; would be left and skipped)");
    EXPECT_EQ(FilesUnder(Dir()), aBefore);
    EXPECT_FALSE(fs::exists(Dir() / "out" / "Band"));
}

// The output folder inside the folder given is no input, however -o spells
// it: a second run skips (-n) or replaces (-y) what the first wrote, also
// once a source is gone, and never writes outputs of outputs.
TEST_F(HostTreeTest, OutputFolderInsideTheInputFolderIsLeftOut)
{
    fs::create_directory(Music() / "mp3");
    fs::create_directory_symlink(Music() / "mp3", Dir() / "link");
    const std::vector<std::string> aWritten = {"Band/Album/01.mp3", "Band/Album/02.mp3", "Other/x.mp3"};
    // Run in the test's folder, so that relative spellings mean what they say.
    const auto Run = [&](const std::string& sOutput, const char* pszOverwrite) {
        return Shell(R"(cd "$1" && "$WX_HOST" encode -r music -o "$2" "$3")", {Dir().string(), sOutput, pszOverwrite});
    };
    for (const std::string& sOutput :
         {std::string("music/mp3"), std::string("music/./mp3"), std::string("music/Band/../mp3"),
          (Music() / "mp3").string(), std::string("link"), std::string("link/")})
    {
        SCOPED_TRACE(sOutput);
        fs::remove_all(Music() / "mp3");
        fs::create_directory(Music() / "mp3");
        SRun run = Run(sOutput, "-y");
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        ASSERT_EQ(FilesUnder(Music() / "mp3"), aWritten);

        run = Run(sOutput, "-n");
        EXPECT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(Lines(run.sErr).size(), 4u) << run.sErr;  // three skipped and the files that are no audio
        for (const std::string& sLine : Lines(run.sErr))
            EXPECT_TRUE(sLine.ends_with("exists; it is left as it is") || sLine.ends_with("were skipped")) << sLine;

        const fs::file_time_type written = fs::last_write_time(Music() / "mp3" / "Other" / "x.mp3");
        fs::last_write_time(Music() / "mp3" / "Other" / "x.mp3", written - std::chrono::hours(1));
        run = Run(sOutput, "-y");
        EXPECT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(Lines(run.sErr).size(), 4u) << run.sErr;  // three summaries and the files that are no audio
        EXPECT_GT(fs::last_write_time(Music() / "mp3" / "Other" / "x.mp3"), written - std::chrono::hours(1));
        EXPECT_EQ(FilesUnder(Music() / "mp3"), aWritten);
    }

    // A source gone: its output stays, and is no input of its own.
    fs::remove(Music() / "Other" / "x.ogg");
    for (const char* pszOverwrite : {"-n", "-y"})
    {
        SCOPED_TRACE(pszOverwrite);
        const SRun run = Run("music/mp3", pszOverwrite);
        EXPECT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(FilesUnder(Music() / "mp3"), aWritten);
    }
    EXPECT_FALSE(fs::exists(Music() / "mp3" / "mp3"));
}

// A folder or file under -r that cannot be read is named with its cause, the
// rest is encoded, and the status tells an input failed. As a user who is
// not root sees it: root reads folders of mode 000, so it runs the host as
// nobody.
TEST_F(HostTreeTest, UnreadableFoldersAndFilesAreNamedAndTheRestIsEncoded)
{
    std::vector<std::string> argv;
    TEnvironment env;
    if (geteuid() == 0)
    {
        WX_REQUIRE_PROGRAM("setpriv");
        argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Dir()))
            fs::permissions(entry.path(), fs::perms::all);
        fs::permissions(Dir(), fs::perms::all);
        env = {{"WEXA_HKCU", (Dir() / "out" / "hkcu.reg").string()}};
    }
    fs::create_directory(Dir() / "out");
    fs::permissions(Dir() / "out", fs::perms::all);
    fs::copy_file(Music() / "Other" / "x.ogg", Music() / "Other" / "locked.ogg");
    fs::permissions(Music() / "Other" / "locked.ogg", fs::perms::none);
    fs::create_symlink(Music() / "gone.wav", Music() / "Other" / "link.wav");
    fs::permissions(Music() / "Band", fs::perms::none);
    argv.insert(argv.end(), {WX_HOST_BINARY, "encode", "-r", Music().string(), "-o", (Dir() / "out").string()});
    const SRun run = RunProgram(argv, HostEnvironment(env));
    fs::permissions(Music() / "Band", fs::perms::all);
    EXPECT_EQ(run.iExit, 3);
    const std::vector<std::string> aLines = Lines(run.sErr);
    ASSERT_EQ(aLines.size(), 5u) << run.sErr;
    EXPECT_EQ(aLines[0], "di3vud-host: cannot read the folder '" + (Music() / "Band").string() + "': no permission");
    EXPECT_EQ(aLines[1],
              "di3vud-host: cannot read '" + (Music() / "Other" / "link.wav").string() + "': the link leads nowhere");
    EXPECT_EQ(aLines[2], "di3vud-host: 1 file(s) in the folders are no audio files and were skipped");
    EXPECT_EQ(aLines[3], "di3vud-host: " + (Music() / "Other" / "locked.ogg").string() + ": no permission to read it");
    EXPECT_EQ(aLines[4].rfind((Dir() / "out" / "Other" / "x.mp3").string() + ": 0:00.3, ", 0), 0u) << aLines[4];
    EXPECT_TRUE(fs::exists(Dir() / "out" / "Other" / "x.mp3"));
}

TEST_F(HostFoldersTest, OutputNamesComeFromTagsMadeSafe)
{
    const fs::path in = Input("take.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.3});
    struct SCase
    {
        std::vector<std::string> aOptions;
        const char* pszExpected;  // the file name written
    };
    const SCase aCases[] = {
        {{"--name", "{track:02} {title}", "--track", "3", "--title", "AC/DC: Live?"}, "03 AC_DC_ Live_.mp3"},
        {{"--name", "{artist} - {title}", "--artist", "Band"}, "Band.mp3"},  // the separator goes with the title
        {{"--name", "{album}"}, "take.mp3"},                                 // nothing from the tags: the input's name
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszExpected);
        std::vector<std::string> args = {in.string(), "--dry-run"};
        args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(run.sOut, in.string() + " -> " + (Dir() / c.pszExpected).string() + "\n");
    }
    const SRun bad = Encode({in.string(), "--name", "{bogus}"});
    EXPECT_EQ(bad.iExit, 2);
    EXPECT_NE(bad.sErr.find("--name"), std::string::npos) << bad.sErr;
}

}  // namespace
}  // namespace e2e
