// Nothing of the user's is lost: a file that is there before a run is
// replaced only by a complete file and only with consent; a failure, a
// full disk or a stop leaves it byte for byte as it was, and no temporary
// file behind. Standard input and output carry audio and MP3 only.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

using namespace std::chrono_literals;

// Bytes of an earlier MP3 of the user's: a header and a recognisable body.
const std::vector<uint8_t> k_abOlder = [] {
    std::vector<uint8_t> ab = {0xFF, 0xFB, 0x90, 0x64};
    for (int i = 0; i < 4000; ++i)
        ab.push_back(static_cast<uint8_t>(i * 31 + 7));
    return ab;
}();

class OutputSafetyTest : public HostE2ETest
{
protected:
    // An existing output of the user's, with the older bytes.
    fs::path Older(const fs::path& path) const
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(k_abOlder.data()), static_cast<std::streamsize>(k_abOlder.size()));
        return path;
    }

    // The older bytes are all there, and no temporary file is left in the folder.
    static void ExpectAsItWas(const fs::path& path)
    {
        EXPECT_TRUE(ReadBytes(path) == k_abOlder) << path << " changed";
        ExpectNoTemporaryFiles(path.parent_path());
    }

    static void ExpectNoTemporaryFiles(const fs::path& folder)
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        {
            const std::string sName = entry.path().filename().string();
            EXPECT_FALSE(sName.size() > 5 && sName.compare(sName.size() - 5, 5, ".part") == 0) << sName;
        }
    }

    // A file of the given length: long enough at the slowest quality to be
    // stopped while it is encoded.
    fs::path LongInput(double dSeconds = 40.0) const
    {
        return Input("long.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, dSeconds});
    }

    // A file cut after its first nKeep bytes.
    fs::path Cut(const fs::path& path, uintmax_t nKeep) const
    {
        fs::resize_file(path, nKeep);
        return path;
    }
};

// "di3vud-host: ..." lines on stderr.
std::vector<std::string> MessageLines(const SRun& run)
{
    std::vector<std::string> aLines;
    for (const std::string& sLine : Lines(run.sErr))
        if (sLine.rfind("di3vud-host: ", 0) == 0)
            aLines.push_back(sLine);
    return aLines;
}

// The offset of the first Ogg page that holds audio (granule position > 0):
// cut there, the file has its headers and no sound.
uintmax_t FirstAudioPage(const std::vector<uint8_t>& ab)
{
    for (size_t i = 0; i + 14 <= ab.size(); ++i)
    {
        if (std::memcmp(&ab[i], "OggS", 4) != 0)
            continue;
        uint64_t uGranule = 0;
        for (int k = 7; k >= 0; --k)
            uGranule = (uGranule << 8) | ab[i + 6 + static_cast<size_t>(k)];
        if (uGranule != 0 && uGranule != ~uint64_t{0})
            return i;
    }
    return 0;
}

TEST_F(OutputSafetyTest, FailureAfterTheOutputWasOpenedLeavesTheFileThatWasThere)
{
    const fs::path out = Dir() / "song.mp3";
    const fs::path wav = Input("cut.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 3.0});
    Cut(wav, 44 + 44100 * 4);  // one of its three seconds
    const fs::path flac = Input("cut.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 3.0});
    Cut(flac, fs::file_size(flac) * 6 / 10);
    const fs::path empty = Input("empty.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.0});
    const fs::path ogg = Input("silent.ogg", {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 3.0});
    Cut(ogg, FirstAudioPage(ReadBytes(ogg)));
    const fs::path ten = Input("ten.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 10.0});
    std::string sAsanOptions = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";

    const struct
    {
        const char* pszName;
        fs::path input;
        TEnvironment env;
        std::string sFragment;
        int iExit = 3;  // a damaged input; 4 an output that failed
    } aCases[] = {
        {"WAV cut short", wav, {}, "cut.wav: the input is cut short: it ends at 0:01.00, its header declares 0:03.00"},
        {"FLAC cut short", flac, {}, "cut.flac: the input is damaged or cut short: decoding stopped at 0:0"},
        {"no audio", empty, {}, "empty.wav: the input holds no audio"},
        {"Ogg cut before its first audio page", ogg, {}, "silent.ogg: the input holds no audio"},
        // Writes that fail after 40 kB, as on a full disk (a tiny file
        // system of its own follows below where the test may mount one).
        {"disk full",
         ten,
         {{"LD_PRELOAD", WX_FULL_DISK_SHIM},
          {"WX_FULL_DISK_AFTER", "40000"},
          {"ASAN_OPTIONS", sAsanOptions + (sAsanOptions.empty() ? "" : ":") + "verify_asan_link_order=0"}},
         "ten.wav: cannot write to output file '" + out.string() + "': the disk is full",
         4},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        Older(out);
        const SRun run = Encode({c.input.string(), "-o", out.string(), "-y"}, c.env);
        EXPECT_EQ(run.iExit, c.iExit);
        EXPECT_EQ(run.sOut, "");
        const std::vector<std::string> aLines = Lines(run.sErr);
        ASSERT_EQ(aLines.size(), 1u) << run.sErr;
        EXPECT_NE(aLines[0].find(c.sFragment), std::string::npos) << aLines[0];
        ExpectAsItWas(out);
    }
}

TEST_F(OutputSafetyTest, KeepPartialWritesWhatCouldBeDecoded)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    const fs::path wav = Cut(Input("cut.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 3.0}), 44 + 44100 * 4);
    const fs::path out = Older(Dir() / "song.mp3");
    const SRun run = Encode({wav.string(), "-o", out.string(), "-y", "--keep-partial"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    const std::vector<std::string> aLines = Lines(run.sErr);
    ASSERT_EQ(aLines.size(), 2u) << run.sErr;
    EXPECT_EQ(
        aLines[0].rfind("di3vud-host: warning: " + wav.string() + ": the input is cut short: it ends at 0:01.00,", 0),
        0u)
        << aLines[0];
    EXPECT_EQ(aLines[1].rfind(out.string() + ": 0:01.0, ", 0), 0u) << aLines[1];
    ExpectCleanMp3(out, 1.0, 44100);
    ExpectNoTemporaryFiles(Dir());
}

// A file system of 256 kB of its own, in a mount namespace of the run's own
// (skipped where the test may not mount one; the full disk above does not
// need the right). The host finds the reasons itself.
TEST_F(OutputSafetyTest, FullAndReadOnlyFileSystemsLeaveTheFileThatWasThere)
{
    WX_REQUIRE_PROGRAM("unshare");
    const fs::path input = Input("ten.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 30.0});
    const fs::path older = Older(Dir() / "older.mp3");
    const struct
    {
        const char* pszName;
        const char* pszRemount;  // after the older file is there
        std::string sFragment;
    } aCases[] = {
        {"full", "", ": the disk is full"},
        {"read-only", "remount,ro", ": the file system is read-only"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const fs::path mount = Dir() / "mount";
        const fs::path after = Dir() / "after";
        fs::create_directories(mount);
        fs::remove_all(after);
        fs::create_directories(after);
        // Mounts, puts the older file there, runs the host, and copies what
        // is left (hidden files too) out before the mount goes with the namespace.
        const std::string sScript = R"(
            unshare -m -r sh -c '
                mount -t tmpfs -o size=256k tmpfs "$1" 2>/dev/null || exit 77
                cp "$2" "$1/song.mp3"
                if [ -n "$5" ]; then mount -o "$5" "$1" || exit 78; fi
                "$WX_HOST" encode "$3" -o "$1/song.mp3" -y
                rc=$?
                cp -a "$1/." "$4/"
                exit $rc' sh "$@" || exit $?)";
        const SRun run = Shell(sScript, {mount.string(), older.string(), input.string(), after.string(), c.pszRemount});
        if (run.iExit == 77)
            GTEST_SKIP() << "no right to mount a file system here: " << run.sErr;
        EXPECT_EQ(run.iExit, 4) << run.sErr;
        const std::vector<std::string> aLines = MessageLines(run);
        ASSERT_EQ(aLines.size(), 1u) << run.sErr;
        EXPECT_NE(aLines[0].find(c.sFragment), std::string::npos) << aLines[0];
        // Appended rather than added to a literal: GCC 12's optimiser warns
        // falsely (-Wrestrict) about the literal-first form.
        std::string sQuoted(1, '\'');
        sQuoted.append((mount / "song.mp3").string()).push_back('\'');
        EXPECT_EQ(aLines[0].find(sQuoted), aLines[0].find('\'')) << aLines[0];
        ExpectAsItWas(after / "song.mp3");
    }
}

// The disk fills while the ID3v2 tag and the encoded file are written into
// the tagged file: the run fails, names the full disk, and the file that was
// there stays byte for byte, with no temporary file left. Both a preloaded
// write failure and a small file system of its own (where the test may
// mount one).
TEST_F(OutputSafetyTest, AFullDiskWhileTaggingLeavesTheFileThatWasThere)
{
    const fs::path input = Input("two.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 2.0});
    // A cover of about 1 MB: the tag is larger than the encoded file.
    const fs::path cover = Dir() / "cover.jpg";
    {
        std::vector<char> ab(1000000);
        for (size_t i = 0; i < ab.size(); ++i)
            ab[i] = static_cast<char>(i * 131 + 17);
        ab[0] = '\xFF', ab[1] = '\xD8', ab[2] = '\xFF';
        std::ofstream(cover, std::ios::binary).write(ab.data(), static_cast<std::streamsize>(ab.size()));
    }
    const fs::path plain = Dir() / "plain" / "plain.mp3";
    fs::create_directories(plain.parent_path());
    ASSERT_EQ(Encode({input.string(), "-o", plain.string(), "--id3v1-only"}).iExit, 0);
    const uintmax_t nEncoded = fs::file_size(plain);
    std::string sAsanOptions = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
    const TEnvironment fullAfterTheEncodedFile = {
        {"LD_PRELOAD", WX_FULL_DISK_SHIM},
        {"WX_FULL_DISK_AFTER", std::to_string(nEncoded + 500000)},
        {"ASAN_OPTIONS", sAsanOptions + (sAsanOptions.empty() ? "" : ":") + "verify_asan_link_order=0"}};

    const fs::path mount = Dir() / "mount";
    const fs::path after = Dir() / "after";
    fs::create_directories(mount);
    fs::create_directories(after);
    const fs::path out = Dir() / "out" / "song.mp3";
    fs::create_directories(out.parent_path());
    const struct
    {
        const char* pszName;
        bool bSmallFileSystem;
    } aCases[] = {{"preloaded", false}, {"small file system", true}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        SRun run;
        fs::path result = out;
        fs::path shown = out;
        if (c.bSmallFileSystem)
        {
            // 1 MB: the older file and the encoded one fit, the tagged copy not.
            const std::string sScript = R"(
                unshare -m -r sh -c '
                    mount -t tmpfs -o size=1m tmpfs "$1" 2>/dev/null || exit 77
                    cp "$2" "$1/song.mp3"
                    "$WX_HOST" encode "$3" -o "$1/song.mp3" -y --cover "$5"
                    rc=$?
                    cp -a "$1/." "$4/"
                    exit $rc' sh "$@" || exit $?)";
            Older(Dir() / "older.mp3");
            run = Shell(sScript, {mount.string(), (Dir() / "older.mp3").string(), input.string(), after.string(),
                                  cover.string()});
            if (run.iExit == 77)
                GTEST_SKIP() << "no right to mount a file system here: " << run.sErr;
            result = after / "song.mp3";
            shown = mount / "song.mp3";
        }
        else
        {
            Older(out);
            run =
                Encode({input.string(), "-o", out.string(), "-y", "--cover", cover.string()}, fullAfterTheEncodedFile);
        }
        EXPECT_EQ(run.iExit, 4) << run.sErr;
        const std::vector<std::string> aLines = MessageLines(run);
        ASSERT_EQ(aLines.size(), 1u) << run.sErr;
        EXPECT_EQ(aLines[0], "di3vud-host: " + input.string() + ": cannot write the tagged file '" + shown.string() +
                                 "': the disk is full");
        ExpectAsItWas(result);
    }
}

TEST_F(OutputSafetyTest, ReasonsForAnOutputThatCannotBeCreated)
{
    const fs::path input = Input("a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path locked = Dir() / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root may write anywhere: the test then runs the host as nobody, which
    // needs to reach the input and a registry file it may write.
    std::vector<std::string> asUser;
    TEnvironment env;
    if (geteuid() == 0)
    {
        WX_REQUIRE_PROGRAM("setpriv");
        asUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        fs::permissions(Dir(), fs::perms::all);
        fs::create_directories(Dir() / "nobody");
        fs::permissions(Dir() / "nobody", fs::perms::all);
        env = {{"WEXA_HKCU", (Dir() / "nobody" / "hkcu.reg").string()}};
    }
    const struct
    {
        fs::path out;
        std::string sReason;
    } aCases[] = {
        {locked / "a.mp3", "no permission to write in its folder"},
        {Dir() / "missing" / "a.mp3", "no such folder"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.out.string());
        std::vector<std::string> argv = asUser;
        argv.insert(argv.end(), {WX_HOST_BINARY, "encode", input.string(), "-o", c.out.string()});
        const SRun run = RunProgram(argv, HostEnvironment(env));
        EXPECT_EQ(run.iExit, 4);
        EXPECT_EQ(run.sErr, "di3vud-host: " + input.string() + ": cannot create output file '" + c.out.string() +
                                "': " + c.sReason + "\n");
    }
    EXPECT_TRUE(fs::is_empty(locked));
}

// Ctrl-C and SIGTERM while the file is encoded: the module closes its file,
// the host removes it, and the status tells the signal. A second Ctrl-C ends
// the host at once, and still removes the file.
TEST_F(OutputSafetyTest, StopRequestsMidEncodeLeaveTheFileThatWasThere)
{
    const fs::path input = LongInput();
    const fs::path out = Dir() / "song.mp3";
    const struct
    {
        const char* pszName;
        std::vector<int> aSignals;
        int iExit;
        const char* pszMessage;  // the last line; empty for none
    } aCases[] = {
        {"Ctrl-C", {SIGINT}, 130, "interrupted (Ctrl-C): not written: "},
        {"SIGTERM", {SIGTERM}, 143, "stopped (SIGTERM): not written: "},
        {"Ctrl-C twice", {SIGINT, SIGINT}, 130, ""},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        Older(out);
        CRunningProgram host;
        std::string sError;
        ASSERT_TRUE(host.Start({WX_HOST_BINARY, "encode", input.string(), "-o", out.string(), "-y", "--quality", "0"},
                               HostEnvironment(), sError))
            << sError;
        // Mid-encode: the temporary file has frames in it.
        bool bWriting = false;
        for (int i = 0; i < 3000 && !bWriting; ++i)
        {
            std::this_thread::sleep_for(5ms);
            for (const fs::directory_entry& entry : fs::directory_iterator(Dir()))
                bWriting = bWriting || (entry.path().extension() == ".part" && fs::file_size(entry.path()) > 4096);
        }
        ASSERT_TRUE(bWriting) << "the host wrote no temporary file";
        for (const int iSignal : c.aSignals)
            host.Signal(iSignal);
        const SRun run = host.Wait();
        EXPECT_EQ(run.iExit, c.iExit) << run.sErr;
        const std::vector<std::string> aLines = Lines(run.sErr);
        if (c.pszMessage[0] != '\0')
        {
            ASSERT_EQ(aLines.size(), 1u) << run.sErr;
            EXPECT_EQ(aLines[0], "di3vud-host: " + std::string(c.pszMessage) + input.string() +
                                     "; every file that was there is as it was");
        }
        ExpectAsItWas(out);
    }
}

TEST_F(OutputSafetyTest, ExistingFileIsReplacedOnlyWithConsent)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    const fs::path input = Input("a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    const fs::path out = Dir() / "a.mp3";
    const struct
    {
        std::vector<std::string> aOptions;
        int iExit;
        std::string sMessage;  // the one line on stderr besides a summary; empty for none
        bool bReplaced;
    } aCases[] = {
        // No terminal to ask on (standard input is /dev/null): an output refused.
        {{},
         4,
         "di3vud-host: " + input.string() + ": '" + out.string() +
             "' exists; replace it with -y (--overwrite), or skip it with -n (--no-overwrite)",
         false},
        {{"-n"}, 0, "di3vud-host: " + input.string() + ": '" + out.string() + "' exists; it is left as it is", false},
        {{"--no-overwrite"},
         0,
         "di3vud-host: " + input.string() + ": '" + out.string() + "' exists; it is left as it is",
         false},
        {{"-y"}, 0, "", true},
        {{"--overwrite"}, 0, "", true},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.aOptions.empty() ? "no option" : c.aOptions[0]);
        Older(out);
        std::vector<std::string> args = {input.string()};
        args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
        const SRun run = Encode(args);
        EXPECT_EQ(run.iExit, c.iExit) << run.sErr;
        EXPECT_EQ(MessageLines(run),
                  c.sMessage.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sMessage});
        if (c.bReplaced)
            ExpectCleanMp3(out, 1.0, 44100);
        else
            ExpectAsItWas(out);
    }
}

// The question on a terminal, once per existing file, driven through a
// pseudo-terminal: yes replaces, no, an empty answer and the end of input
// leave the file.
TEST_F(OutputSafetyTest, TerminalAsksOncePerExistingFile)
{
    const fs::path a = Input("a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path b = Input("b.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path c = Input("c.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path outDir = Dir() / "out";
    fs::create_directories(outDir);
    const struct
    {
        std::vector<std::string> aAnswers;  // for a.mp3 and b.mp3; c.mp3 is new
        bool bReplacesA, bReplacesB;
    } aCases[] = {
        {{"y\r", "n\r"}, true, false},
        {{"\r", "YES\r"}, false, true},
        {{"no\r"}, false, false},  // then the end of input
    };
    for (const auto& t : aCases)
    {
        SCOPED_TRACE(t.aAnswers[0]);
        fs::remove(outDir / "c.mp3");
        Older(outDir / "a.mp3");
        Older(outDir / "b.mp3");
        const SRun run =
            RunOnTerminal({WX_HOST_BINARY, "encode", a.string(), b.string(), c.string(), "-o", outDir.string()},
                          HostEnvironment(), "Overwrite? [y/N] ", t.aAnswers);
        EXPECT_EQ(run.iExit, 0) << run.sOut;
        for (const fs::path& path : {outDir / "a.mp3", outDir / "b.mp3"})
        {
            const std::string sQuestion = path.string() + " exists. Overwrite? [y/N] ";
            const size_t iFirst = run.sOut.find(sQuestion);
            EXPECT_NE(iFirst, std::string::npos) << run.sOut;
            EXPECT_EQ(run.sOut.find(sQuestion, iFirst + 1), std::string::npos) << "asked twice:\n" << run.sOut;
        }
        EXPECT_EQ(run.sOut.find((outDir / "c.mp3").string() + " exists"), std::string::npos) << run.sOut;
        EXPECT_EQ(ReadBytes(outDir / "a.mp3") != k_abOlder, t.bReplacesA);
        EXPECT_EQ(ReadBytes(outDir / "b.mp3") != k_abOlder, t.bReplacesB);
        EXPECT_TRUE(fs::exists(outDir / "c.mp3"));
        ExpectNoTemporaryFiles(outDir);
    }
}

TEST_F(OutputSafetyTest, OutputsThatWouldDestroyAnInputStopTheRunBeforeAnythingIsWritten)
{
    const fs::path wav = Input("a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path flac = Input("a.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path b = Input("b.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path mp3 = Older(Dir() / "c.mp3");
    fs::create_symlink(wav, Dir() / "link.mp3");
    const std::vector<uint8_t> abWav = ReadBytes(wav);
    const struct
    {
        std::vector<std::string> args;
        std::string sFragment;
    } aCases[] = {
        {{mp3.string()}, "c.mp3: its output '" + mp3.string() + "' would overwrite the input itself"},
        {{wav.string(), "-o", (Dir() / "link.mp3").string()}, "would overwrite the input itself"},
        {{b.string(), (Dir() / "c.wav").string(), mp3.string()}, "would overwrite the input '" + mp3.string() + "'"},
        {{wav.string(), flac.string()},
         "a.flac: its output '" + (Dir() / "a.mp3").string() + "' is also the output of " + wav.string()},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.sFragment);
        std::vector<std::string> args = c.args;
        args.push_back("-y");  // consent to replace would not help
        const SRun run = Encode(args);
        EXPECT_EQ(run.iExit, 4);
        const std::vector<std::string> aLines = Lines(run.sErr);
        ASSERT_EQ(aLines.size(), 1u) << run.sErr;
        EXPECT_NE(aLines[0].find(c.sFragment), std::string::npos) << aLines[0];
        // Nothing was written: not even the outputs that were fine.
        EXPECT_FALSE(fs::exists(Dir() / "a.mp3"));
        EXPECT_FALSE(fs::exists(Dir() / "b.mp3"));
        ExpectAsItWas(mp3);
        EXPECT_TRUE(ReadBytes(wav) == abWav);
    }
}

// -o - and -o /dev/stdout into a pipe give the very bytes of a file,
// which ffprobe reads from the pipe; the summary goes to stderr.
TEST_F(OutputSafetyTest, StandardOutputCarriesTheMp3AndNothingElse)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    const fs::path input = Input("a.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 2.0});
    const fs::path file = Dir() / "file.mp3";
    ASSERT_EQ(Encode({input.string(), "-o", file.string()}).iExit, 0);
    const std::vector<uint8_t> abFile = ReadBytes(file);

    SRun run = Encode({input.string(), "-o", "-"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_TRUE(std::vector<uint8_t>(run.sOut.begin(), run.sOut.end()) == abFile)
        << run.sOut.size() << " bytes on standard output, " << abFile.size() << " in the file";
    EXPECT_EQ(run.sErr, "standard output: 0:02.0, CBR 128 kbit/s, 44100 Hz stereo\n");

    run =
        Shell(R"("$WX_HOST" encode "$1" -o /dev/stdout | cat > "$2")", {input.string(), (Dir() / "cat.mp3").string()});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_TRUE(ReadBytes(Dir() / "cat.mp3") == abFile);
    EXPECT_EQ(run.sErr, "/dev/stdout: 0:02.0, CBR 128 kbit/s, 44100 Hz stereo\n");

    run = Shell(
        R"("$WX_HOST" encode "$1" -o - | ffprobe -v error -show_entries stream=codec_name,sample_rate,channels -of flat -)",
        {input.string()});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_NE(run.sOut.find("codec_name=\"mp3\""), std::string::npos) << run.sOut;
    EXPECT_NE(run.sOut.find("sample_rate=\"44100\""), std::string::npos) << run.sOut;
    EXPECT_NE(run.sOut.find("channels=2"), std::string::npos) << run.sOut;
    ExpectNoTemporaryFiles(Dir());

    // Not onto a terminal's screen.
    run = RunOnTerminal({WX_HOST_BINARY, "encode", input.string(), "-o", "-"}, HostEnvironment(), "", {});
    EXPECT_EQ(run.iExit, 4);
    EXPECT_NE(run.sOut.find("di3vud-host: standard output is a terminal"), std::string::npos) << run.sOut;
    EXPECT_EQ(run.sOut.find("\xFF\xFB"), std::string::npos);
}

TEST_F(OutputSafetyTest, StandardInputFromAPipe)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    WX_REQUIRE_PROGRAM("ffmpeg");
    const fs::path wav = Input("a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 2.0});
    const fs::path flac = Input("b.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 1, 1.5});
    const fs::path out = Dir() / "out.mp3";
    const struct
    {
        const char* pszName;
        std::string sScript;
        double dSeconds;
        int iRate;
        int iChannels;  // the FLAC input is mono
    } aCases[] = {
        {"WAV", R"(cat "$1" | "$WX_HOST" encode - -o "$3")", 2.0, 44100, 2},
        {"FLAC", R"(cat "$2" | "$WX_HOST" encode - -o "$3")", 1.5, 48000, 1},
        // A WAV writer on a pipe cannot put the length in the header.
        {"streamed WAV", R"(ffmpeg -v error -i "$1" -f wav - | "$WX_HOST" encode - -o "$3")", 2.0, 44100, 2},
        {"both ends", R"(cat "$2" | "$WX_HOST" encode - -o - > "$3")", 1.5, 48000, 1},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        fs::remove(out);
        const SRun run = Shell(c.sScript, {wav.string(), flac.string(), out.string()});
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(run.sErr.rfind(std::string(c.pszName) == "both ends" ? "standard output: " : out.string() + ": ", 0),
                  0u)
            << run.sErr;
        ExpectCleanMp3(out, c.dSeconds, c.iRate, c.iChannels);
    }
    ExpectNoTemporaryFiles(Dir());
}

TEST_F(OutputSafetyTest, OutputsThatAreNoFilesGetTheStreamAndNoSize)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    const fs::path input = Input("a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    SRun run = Encode({input.string(), "-o", "/dev/null"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_EQ(run.sErr, "/dev/null: 0:01.0, CBR 128 kbit/s, 44100 Hz stereo\n");

    // A named pipe, read by another program: no question, no rename.
    const fs::path fifo = Dir() / "pipe.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    run = Shell(R"(cat "$2" > "$3" & "$WX_HOST" encode "$1" -o "$2"; rc=$?; wait; exit $rc)",
                {input.string(), fifo.string(), (Dir() / "read.mp3").string()});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_EQ(run.sErr, fifo.string() + ": 0:01.0, CBR 128 kbit/s, 44100 Hz stereo\n");
    ExpectCleanMp3(Dir() / "read.mp3", 1.0, 44100);
    ExpectNoTemporaryFiles(Dir());
}

// The module writes a temporary file of a plain ASCII name; the host gives
// the finished file the user's name, whatever characters it holds.
TEST_F(OutputSafetyTest, NamesOutsideTheAnsiCodePage)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    const fs::path input = Input("a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path folder = Dir() / "\xD0\x9F\xC3\xA9\xD1\x81\xD0\xBD\xD1\x8F \xE6\x97\xA5\xE6\x9C\xAC";
    fs::create_directories(folder);
    for (const char* pszName : {"\xE6\x97\xA5\xE6\x9C\xAC.mp3", "\xD0\x96.mp3", "\xC4\x85\xC4\x99.mp3",
                                "\xF0\x9F\x8E\xB5 \xF0\x9F\x8E\xB6.mp3"})
    {
        for (const fs::path& out : {Dir() / pszName, folder / pszName})
        {
            SCOPED_TRACE(out.string());
            const SRun run = Encode({input.string(), "-o", out.string()});
            ASSERT_EQ(run.iExit, 0) << run.sErr;
            EXPECT_EQ(run.sErr.rfind(out.string() + ": 0:00.5, ", 0), 0u) << run.sErr;
            ExpectCleanMp3(out, 0.5, 44100);
        }
    }
    ExpectNoTemporaryFiles(Dir());
    ExpectNoTemporaryFiles(folder);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);
}

}  // namespace
}  // namespace e2e
