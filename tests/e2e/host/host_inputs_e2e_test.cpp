// Inputs that are no plain readable audio files: each says its one cause in
// one line. Named pipes are read once into a temporary file, with their tags;
// one that nobody writes into is reported, not waited on for ever; a stop
// while a pipe or standard input is read ends the run with the stop's status
// and its reason.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

class HostInputsTest : public HostE2ETest
{
protected:
    void SetUp() override
    {
        HostE2ETest::SetUp();
        fs::create_directory(Temporary());
    }

    // TMPDIR of the host: where its temporary copies of pipes go.
    fs::path Temporary() const { return Dir() / "tmp"; }
    TEnvironment WithTemporary() const { return {{"TMPDIR", Temporary().string()}}; }

    // A FLAC file with a title and an artist.
    fs::path TaggedFlac() const
    {
        return Input("song.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                                   44100,
                                   2,
                                   1.5,
                                   1000.0,
                                   {{SF_STR_TITLE, "Through the pipe"}, {SF_STR_ARTIST, "Band"}}});
    }

    fs::path Fifo(const std::string& sName) const
    {
        const fs::path path = Dir() / sName;
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    void ExpectNoCopiesLeft() const { EXPECT_TRUE(fs::is_empty(Temporary())) << "a temporary copy stayed"; }
};

// As a user who is not root sees it: root reads files of mode 000. Root runs
// the host as nobody, who needs to reach the test's folder and a registry
// file of its own.
std::vector<std::string> AsUser(const fs::path& dir, TEnvironment& env)
{
    if (geteuid() != 0)
        return {};
    fs::permissions(dir, fs::perms::all);
    fs::create_directories(dir / "nobody");
    fs::permissions(dir / "nobody", fs::perms::all);
    env.push_back({"WEXA_HKCU", (dir / "nobody" / "hkcu.reg").string()});
    return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

TEST_F(HostInputsTest, EachUnreadableInputSaysItsOneCause)
{
    if (geteuid() == 0)
        WX_REQUIRE_PROGRAM("setpriv");
    const fs::path mp3 = Dir() / "song.mp3";
    ASSERT_EQ(Encode({Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5}).string()}).iExit, 0);
    fs::copy_file(mp3, Dir() / "locked.mp3");
    fs::permissions(Dir() / "locked.mp3", fs::perms::none);
    std::ofstream(Dir() / "notes.mp3") << "these are notes, not audio\n";
    std::ofstream(Dir() / "notes.wav") << "these are notes, not audio\n";
    std::ofstream(Dir() / "empty.mp3");
    fs::create_directory(Dir() / "folder.mp3");
    fs::create_symlink(Dir() / "gone.mp3", Dir() / "link.mp3");
    const struct
    {
        std::string sInput;
        const char* pszCause;
    } aCases[] = {
        {(Dir() / "missing.mp3").string(), "no such file"},
        {(Dir() / "link.mp3").string(), "no such file"},
        {(Dir() / "locked.mp3").string(), "no permission to read it"},
        // libsndfile's MPEG decoder is not asked: no notes of its own on stderr.
        {(Dir() / "notes.mp3").string(), "not an audio format the host reads"},
        {(Dir() / "notes.wav").string(), "not an audio format the host reads"},
        {(Dir() / "empty.mp3").string(), "the file is empty"},
        {(Dir() / "folder.mp3").string(), "is a folder, not an audio file"},
        {"/dev/zero", "is a device, not an audio file"},
    };
    TEnvironment env;
    const std::vector<std::string> asUser = AsUser(Dir(), env);
    fs::create_directory(Dir() / "out");
    fs::permissions(Dir() / "out", fs::perms::all);
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.sInput);
        std::vector<std::string> argv = asUser;
        argv.insert(argv.end(), {WX_HOST_BINARY, "encode", c.sInput, "-o", (Dir() / "out" / "x.mp3").string()});
        const SRun run = RunProgram(argv, HostEnvironment(env));
        EXPECT_EQ(run.iExit, 3);
        EXPECT_EQ(run.sErr, "di3vud-host: " + c.sInput + ": " + c.pszCause + "\n");
    }
    EXPECT_TRUE(fs::is_empty(Dir() / "out"));
    // The same file readable: the cause was the mode.
    fs::permissions(Dir() / "locked.mp3", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<std::string> argv = asUser;
    argv.insert(argv.end(),
                {WX_HOST_BINARY, "encode", (Dir() / "locked.mp3").string(), "-o", (Dir() / "out" / "x.mp3").string()});
    EXPECT_EQ(RunProgram(argv, HostEnvironment(env)).iExit, 0);
}

// The pipe's bytes are read once into a temporary file, which the decoder
// and the tag reader both read: the tags come through, the length is whole.
// The writer may come a little after the host.
TEST_F(HostInputsTest, NamedPipeWithAWriterIsReadWithItsTags)
{
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    WX_REQUIRE_MUTAGEN();
    const fs::path flac = TaggedFlac();
    const fs::path pipe = Fifo("pipe.flac");
    const fs::path out = Dir() / "out.mp3";
    fs::create_directory(Dir() / "named");
    const struct
    {
        const char* pszName;
        const char* pszScript;
        fs::path written;
    } aCases[] = {
        {"writer first", R"(cat "$1" > "$2" & "$WX_HOST" encode "$2" -o "$3"; rc=$?; wait; exit $rc)", out},
        {"writer later", R"((sleep 0.2; cat "$1" > "$2") & "$WX_HOST" encode "$2" -o "$3"; rc=$?; wait; exit $rc)",
         out},
        {"name from the tags",
         R"(cat "$1" > "$2" & "$WX_HOST" encode "$2" -o "$4" --name "{artist} - {title}"; rc=$?; wait; exit $rc)",
         Dir() / "named" / "Band - Through the pipe.mp3"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        fs::remove(out);
        const SRun run = Shell(c.pszScript, {flac.string(), pipe.string(), out.string(), (Dir() / "named").string()},
                               WithTemporary());
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(run.sErr.rfind(c.written.string() + ": 0:01.5, ", 0), 0u) << run.sErr;
        ExpectCleanMp3(c.written, 1.5, 44100);
        std::string sError;
        std::map<std::string, std::string> tag = ReadTagWithMutagen(c.written, sError);
        EXPECT_EQ(sError, "");
        EXPECT_EQ(tag["title"], "Through the pipe");
        EXPECT_EQ(tag["artist"], "Band");
        ExpectNoCopiesLeft();
    }
}

// Nobody writes into the pipe: one line and the input's status, soon (the
// harness's timeout ends a host that waits for ever, which fails the test).
TEST_F(HostInputsTest, NamedPipeWithoutAWriterIsReportedNotWaitedOn)
{
    WX_REQUIRE_PROGRAM("timeout");
    const fs::path pipe = Fifo("pipe.wav");
    const fs::path out = Dir() / "out.mp3";
    const SRun run =
        Shell(R"(exec timeout 30 "$WX_HOST" encode "$1" -o "$2")", {pipe.string(), out.string()}, WithTemporary());
    EXPECT_EQ(run.iExit, 3);
    EXPECT_EQ(run.sErr, "di3vud-host: " + pipe.string() +
                            ": no program opened the named pipe to write into it within 2 seconds\n");
    EXPECT_FALSE(fs::exists(out));
    ExpectNoCopiesLeft();
}

// A writer that holds the pipe (or standard input) open and has no more to
// say: the host waits for the user's input, and a stop request ends the wait
// with its status and its reason; no temporary copy stays.
TEST_F(HostInputsTest, AStopWhileAPipeOrStandardInputIsReadEndsWithItsReason)
{
    const fs::path flac = TaggedFlac();
    const fs::path pipe = Fifo("pipe.flac");
    const fs::path out = Dir() / "out.mp3";
    // $5 is the host's input: the pipe itself, or - with standard input from
    // it. The host's stderr apart from the shell's, which reports the signal.
    const std::string sScript = R"(
        if [ "$5" = - ]; then "$WX_HOST" encode - -o "$3" < "$2" 2> "$3.err" & host=$!
        else "$WX_HOST" encode "$2" -o "$3" 2> "$3.err" & host=$!; fi
        exec 3> "$2"
        cat "$1" >&3
        i=0
        while [ $i -lt 600 ] && ! ls "$TMPDIR"/di3vud-host-stdin.* > /dev/null 2>&1; do sleep 0.05; i=$((i+1)); done
        sleep 0.2
        exec 4>&2 2> /dev/null
        kill -s "$4" $host
        wait $host
        rc=$?
        exec 3>&-
        cat "$3.err" >&4
        exit $rc)";
    const struct
    {
        const char* pszSignal;
        bool bStandardInput;
        int iExit;
        std::string sMessage;
    } aCases[] = {
        {"INT", false, 130,
         "di3vud-host: " + pipe.string() + ": interrupted (Ctrl-C) while reading the named pipe; nothing was written"},
        {"TERM", false, 143,
         "di3vud-host: " + pipe.string() + ": stopped (SIGTERM) while reading the named pipe; nothing was written"},
        {"TERM", true, 143,
         "di3vud-host: stopped (SIGTERM): not written: standard input; every file that was there is as it was"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszSignal) + (c.bStandardInput ? " standard input" : " named pipe"));
        const SRun run = Shell(
            sScript, {flac.string(), pipe.string(), out.string(), c.pszSignal, c.bStandardInput ? "-" : pipe.string()},
            WithTemporary());
        EXPECT_EQ(run.iExit, c.iExit) << run.sErr;
        EXPECT_EQ(run.sErr, c.sMessage + "\n");
        EXPECT_FALSE(fs::exists(out));
        ExpectNoCopiesLeft();
        fs::remove(out.string() + ".err");
    }
}

}  // namespace
}  // namespace e2e
