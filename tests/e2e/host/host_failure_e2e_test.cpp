// Every way the encode command can fail ends in one line on stderr that
// names the file, a non-zero exit, and no half-written output.
#include <windows.h>

#include <algorithm>
#include <fstream>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

using HostFailureTest = HostE2ETest;

// One line "di3vud-host: ..." that holds the fragment, and the exit status of its cause.
void ExpectOneLineFailure(const SRun& run, const std::string& sFragment, int iExit)
{
    EXPECT_EQ(run.iExit, iExit);
    const std::vector<std::string> aLines = Lines(run.sErr);
    ASSERT_EQ(aLines.size(), 1u) << run.sErr;
    EXPECT_EQ(aLines[0].rfind("di3vud-host: ", 0), 0u) << aLines[0];
    EXPECT_NE(aLines[0].find(sFragment), std::string::npos) << aLines[0];
}

TEST_F(HostFailureTest, BadInputsAndOutputsGiveOneLineEach)
{
    const fs::path good = Input("good.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    std::ofstream(Dir() / "notes.wav") << "these are notes, not audio";
    fs::create_directory(Dir() / "folder.wav");
    const fs::path other = Input("other.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path plain = Dir() / "plain.mp3";
    std::ofstream(plain) << "a file of the user's";
    const std::string sMissingFolder = (Dir() / "nowhere" / "x.mp3").string();
    struct SCase
    {
        std::vector<std::string> args;
        std::string sFragment;
        std::vector<fs::path> aNotCreated;
        int iExit;  // 2 usage, 3 input, 4 output, 5 module
    };
    const SCase aCases[] = {
        {{(Dir() / "missing.wav").string()}, "missing.wav: no such file", {Dir() / "missing.mp3"}, 3},
        {{(Dir() / "notes.wav").string()}, "notes.wav: not an audio format the host reads", {Dir() / "notes.mp3"}, 3},
        {{(Dir() / "folder.wav").string()}, "folder.wav: is a folder", {Dir() / "folder.mp3"}, 3},
        {{good.string(), "-o", sMissingFolder}, "good.wav: cannot create output file '" + sMissingFolder + "'", {}, 4},
        // An output folder that is missing is made; one that is a file is refused.
        {{good.string(), other.string(), "-o", plain.string()},
         "the output folder '" + plain.string() + "' is a file",
         {},
         4},
        {{good.string(), "-o", plain.string() + "/"}, "cannot make the output folder", {}, 4},
        {{good.string(), "--cbr", "150"}, "--cbr", {Dir() / "good.mp3"}, 2},
        {{}, "inputs is required", {}, 2},
        {{good.string(), "--bogus"}, "--bogus", {Dir() / "good.mp3"}, 2},
        {{good.string(), "--module", (Dir() / "no.so").string()}, "no.so' not found", {Dir() / "good.mp3"}, 5},
        {{good.string(), (Dir() / "." / "good.wav").string()}, "is also the output of", {Dir() / "good.mp3"}, 4},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.sFragment);
        ExpectOneLineFailure(Encode(c.args), c.sFragment, c.iExit);
        for (const fs::path& path : c.aNotCreated)
            EXPECT_FALSE(fs::exists(path)) << path;
    }
    EXPECT_FALSE(fs::exists(Dir() / "nowhere"));
}

TEST_F(HostFailureTest, OutputThatAnotherProgramHoldsIsLeftAlone)
{
    const fs::path in = Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path busy = Dir() / "busy.mp3";
    // Another Windows program has the file open for writing and shares it with nobody.
    const std::string sWindowsPath = "Z:" + [&] {
        std::string s = busy.string();
        std::replace(s.begin(), s.end(), '/', '\\');
        return s;
    }();
    HANDLE hBusy =
        CreateFileA(sWindowsPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hBusy, INVALID_HANDLE_VALUE);
    DWORD dwWritten = 0;
    ASSERT_TRUE(WriteFile(hBusy, "theirs", 6, &dwWritten, nullptr));

    // Without consent it is not touched; with it, the host sees that the
    // file is in use (as a rename on Windows would) and still leaves it.
    ExpectOneLineFailure(Encode({in.string(), "-o", busy.string()}), "song.wav: '" + busy.string() + "' exists; ", 4);
    ExpectOneLineFailure(Encode({in.string(), "-o", busy.string(), "-y"}),
                         "song.wav: cannot replace '" + busy.string() + "': another program has it open", 4);
    CloseHandle(hBusy);
    EXPECT_EQ(ReadText(busy), "theirs");
}

TEST_F(HostFailureTest, FileThatCannotBeWrittenToTheEndIsRemoved)
{
    WX_REQUIRE_PROGRAM("sh");
    // A file size limit of 40 kB: the module's writes fail part way through.
    const fs::path in = Input("long.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 10.0});
    const fs::path out = Dir() / "long.mp3";
    const SRun run = RunProgram({"sh", "-c", "trap '' XFSZ; ulimit -f 80; exec \"$@\"", "sh", WX_HOST_BINARY, "encode",
                                 in.string(), "-o", out.string()},
                                {{"WEXA_HKCU", RegistryFile().string()}});
    ExpectOneLineFailure(
        run, "long.wav: cannot write to output file '" + out.string() + "': the file would pass the file size limit",
        4);
    EXPECT_FALSE(fs::exists(out));
    // Nor the temporary file it was written to.
    for (const fs::directory_entry& entry : fs::directory_iterator(Dir()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST_F(HostFailureTest, OneBadInputAmongSeveralSpoilsOnlyItself)
{
    const fs::path a = Input("a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    std::ofstream(Dir() / "b.wav") << "not audio";
    const fs::path c = Input("c.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const SRun run = Encode({a.string(), (Dir() / "b.wav").string(), c.string(), "-j", "3"});
    EXPECT_EQ(run.iExit, 3);  // an unreadable input
    // One line per input, in the order they finish (no terminal).
    const std::vector<std::string> aLines = Lines(run.sErr);
    ASSERT_EQ(aLines.size(), 3u) << run.sErr;
    const std::string aExpected[] = {
        "a.mp3: 0:00.5", "di3vud-host: " + (Dir() / "b.wav").string() + ": not an audio format the host reads",
        "c.mp3: 0:00.5"};
    for (const std::string& sExpected : aExpected)
        EXPECT_EQ(std::count_if(aLines.begin(), aLines.end(),
                                [&](const std::string& sLine) { return sLine.find(sExpected) != std::string::npos; }),
                  1)
            << sExpected << " in:\n"
            << run.sErr;
    EXPECT_FALSE(fs::exists(Dir() / "b.mp3"));
}

TEST_F(HostFailureTest, InputIsNeverOverwritten)
{
    // An MP3 input whose output would be itself.
    const fs::path in = Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    ASSERT_EQ(Encode({in.string()}).iExit, 0);
    const fs::path mp3 = Dir() / "song.mp3";
    const std::string sBefore = ReadText(mp3);
    ExpectOneLineFailure(Encode({mp3.string()}), "song.mp3: ", 4);
    EXPECT_EQ(ReadText(mp3), sBefore);
}

}  // namespace
}  // namespace e2e
