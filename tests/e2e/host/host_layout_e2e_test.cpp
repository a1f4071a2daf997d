// Output folders: -o DIR made when missing, folders from tags with --name
// (hostile tags never lead out of the output folder), alternatives and the
// separators around empty fields, the library layout, and --update.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include <taglib/flacfile.h>
#include <taglib/xiphcomment.h>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

using HostLayoutTest = HostE2ETest;
using TTags = std::vector<std::pair<const char*, std::string>>;

// Every entry under a folder as a path relative to it ("a/", "a/b.mp3"), in
// name order, with the size and time of each file: what a run may not change.
std::map<std::string, std::string> TreeState(const fs::path& root, const fs::path& leftOut = {})
{
    std::map<std::string, std::string> state;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    {
        if (!leftOut.empty() && it->path() == leftOut)
        {
            it.disable_recursion_pending();
            continue;
        }
        const std::string sName = it->path().lexically_relative(root).generic_string();
        if (it->is_directory())
            state[sName + "/"] = "";
        else
            state[sName] = std::to_string(it->file_size()) + " " +
                           std::to_string(it->last_write_time().time_since_epoch().count());
    }
    return state;
}

std::vector<std::string> FilesUnder(const fs::path& root)
{
    std::vector<std::string> aFiles;
    for (const auto& [sName, sState] : TreeState(root))
        if (!sName.ends_with("/"))
            aFiles.push_back(sName);
    return aFiles;
}

// A short FLAC with these Vorbis comments.
fs::path TaggedFlac(const fs::path& path, const TTags& tags)
{
    std::string sError;
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(WriteSignal(path, {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 0.2}, sError)) << sError;
    TagLib::FLAC::File file(path.c_str());
    for (const auto& [pszKey, sValue] : tags)
        file.xiphComment(true)->addField(pszKey, TagLib::String(sValue, TagLib::String::UTF8));
    EXPECT_TRUE(file.save()) << path;
    return path;
}

TEST_F(HostLayoutTest, AMissingOutputFolderIsMadeWhenAFileIsWritten)
{
    const fs::path in = Input("in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.2});
    const fs::path other = Input("other.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.2});
    fs::create_directories(Dir() / "lib" / "A");
    fs::copy_file(in, Dir() / "lib" / "A" / "1.wav");
    struct SCase
    {
        std::vector<std::string> args;
        fs::path expected;  // the file written
    };
    const SCase aCases[] = {
        {{"-r", (Dir() / "lib").string(), "-o", (Dir() / "new1" / "deeper").string()}, "new1/deeper/A/1.mp3"},
        {{in.string(), other.string(), "-o", (Dir() / "new2").string()}, "new2/other.mp3"},
        {{in.string(), "-o", (Dir() / "new3").string() + "/"}, "new3/in.mp3"},
        {{in.string(), "-o", (Dir() / "new4.mp3").string()}, "new4.mp3"},  // one input: a file
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.expected.string());
        const fs::path top = Dir() / *c.expected.begin();
        std::vector<std::string> args = c.args;
        args.push_back("--dry-run");
        SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        const bool bFolder = c.expected.has_parent_path();
        EXPECT_EQ(run.sOut.find("(folder would be made)") != std::string::npos, bFolder) << run.sOut;
        EXPECT_FALSE(fs::exists(top)) << "a dry run made it";

        run = Encode(c.args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_TRUE(fs::is_regular_file(Dir() / c.expected));
        EXPECT_EQ(fs::is_directory(top), bFolder);
    }
}

// The names a dry run shows have no "." steps or doubled separators, on the
// input's side as on the output's.
TEST_F(HostLayoutTest, DryRunNamesAreWrittenWithoutDotSteps)
{
    fs::create_directories(Dir() / "lib" / "A");
    std::string sError;
    ASSERT_TRUE(WriteSignal(Dir() / "lib" / "A" / "1.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.2}, sError));
    const SRun run = Shell(R"(cd "$1" && "$WX_HOST" encode -r ./lib/./ -o ./out/.//x/ --dry-run)", {Dir().string()});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_EQ(run.sOut, "lib/A/1.wav -> out/x/A/1.mp3 (folder would be made)\n");
}

// Tags that name places elsewhere, or nothing, or no file system's names:
// every file lands under -o DIR at the name the rules give, and nothing
// outside that folder changes.
TEST_F(HostLayoutTest, HostileTagsNeverLeaveTheOutputFolder)
{
    const fs::path lib = Dir() / "lib";
    const std::string s300(300, 'x');
    struct SCase
    {
        TTags tags;
        const char* pszExpected;  // under out/
    };
    const std::vector<SCase> aCases = {
        {{{"ARTIST", "../x"}, {"ALBUM", ".."}, {"TITLE", "/etc/x"}}, "_x/_etc_x.mp3"},
        {{{"ARTIST", "AC/DC"},
          {"ALBUM", "CON"},
          {"TITLE",
           "a\x01"
           "b\x1b"
           "c\x7f"}},
         "AC_DC/_CON/a_b_c_.mp3"},
        {{{"ARTIST", ""}, {"ALBUM", ""}, {"TITLE", ""}}, "in2.mp3"},
        {{{"ARTIST", s300}, {"TITLE", "."}}, nullptr},  // checked below: cut to 200 bytes
        {{{"ARTIST", ".."}, {"ALBUM", "/"}, {"TITLE", "..\\.."}}, "_/_.mp3"},
        {{{"ARTIST", "/"}, {"ALBUM", "nul.txt"}, {"TITLE", "C:\\Windows\\x"}}, "_/_nul.txt/C__Windows_x.mp3"},
    };
    for (size_t i = 0; i < aCases.size(); ++i)
        TaggedFlac(lib / ("in" + std::to_string(i) + ".flac"), aCases[i].tags);
    fs::create_directory(Dir() / "etc");
    const fs::path out = Dir() / "box" / "out";
    const std::map<std::string, std::string> before = TreeState(Dir());

    for (const char* pszPattern : {"{artist}/{album}/{title}", "library"})
    {
        SCOPED_TRACE(pszPattern);
        fs::remove_all(Dir() / "box");
        const SRun run = Encode({"-r", lib.string(), "-o", out.string(), "--name", pszPattern});
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        // Outside the output folder: exactly what was there.
        // (The test's registry file and its lock are the module's settings.)
        const auto Outside = [](std::map<std::string, std::string> state) {
            std::erase_if(
                state, [](const auto& entry) { return entry.first == "box/" || entry.first.starts_with("hkcu.reg"); });
            return state;
        };
        EXPECT_EQ(Outside(TreeState(Dir(), Dir() / "box")), Outside(before));
        // Inside it: one file per input, each name safe and under the folder.
        const std::vector<std::string> aFiles = FilesUnder(out);
        EXPECT_EQ(aFiles.size(), aCases.size()) << run.sErr;
        const std::string sRoot = fs::weakly_canonical(out).string() + "/";
        for (const std::string& sFile : aFiles)
        {
            EXPECT_EQ(fs::weakly_canonical(out / sFile).string().rfind(sRoot, 0), 0u) << sFile;
            for (const fs::path& part : fs::path(sFile))
            {
                const std::string sPart = part.string();
                EXPECT_TRUE(!sPart.empty() && sPart.find_first_not_of('.') != std::string::npos &&
                            sPart.size() <= 204 &&
                            std::none_of(sPart.begin(), sPart.end(), [](char c) { return c > 0 && c < 0x20; }))
                    << sFile;
            }
        }
        if (std::string(pszPattern) == "library")
            continue;
        for (size_t i = 0; i < aCases.size(); ++i)
        {
            if (aCases[i].pszExpected)
            {
                EXPECT_TRUE(fs::is_regular_file(out / aCases[i].pszExpected)) << aCases[i].pszExpected;
            }
        }
        EXPECT_TRUE(fs::is_regular_file(out / std::string(200, 'x') / "in3.mp3"));
    }
}

// Alternatives take the first field that is not empty, and the pattern's
// separators around an empty field go; a tag's own text stays as it is.
TEST_F(HostLayoutTest, AlternativesAndSeparatorsAroundEmptyFields)
{
    const fs::path in = Input("take.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.2});
    struct SCase
    {
        const char* pszPattern;
        std::vector<std::string> aTags;
        const char* pszExpected;  // beside the input
    };
    const SCase aCases[] = {
        {"{albumartist|artist}/{album}/{track:02} {title|stem}", {"--artist", "Band", "--track", "3"}, "Band/03 take"},
        {"{albumartist|artist}/{title}", {"--artist", "Band", "--album-artist", "All"}, "All/take"},
        {"{artist} - {album} - {title}", {"--artist", "Band", "--title", "Song"}, "Band - Song"},
        {"{artist} - {album} - {title}", {"--album", "Live", "--title", "Song"}, "Live - Song"},
        {"{artist} - {album} - {title}", {"--artist", "Band"}, "Band"},
        {"{artist} ({year}) [{genre}]", {"--artist", "Band"}, "Band"},
        {"[{year}] {title}", {"--title", "Song", "--year", "1999"}, "[1999] Song"},
        {"{track:02}-{title}", {"--title", "Song"}, "Song"},
        {"{disc}-{track:02} {title}", {"--title", "Song", "--track", "1"}, "01 Song"},
        {"{title}", {"--title", "A - - B"}, "A - - B"},
        {"{albumartist|artist|stem}", {}, "take"},
        {"{album}/{title|name}", {}, "take"},
        {"library", {"--album-artist", "AA", "--album", "Al", "--track", "1", "--title", "T"}, "AA/Al/01 T"},
        {"library", {"--album-artist", "AA", "--album", "Al", "--track", "1/9", "--disc", "2/2"}, "AA/Al/2-01 take"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszPattern) + " -> " + c.pszExpected);
        std::vector<std::string> args = {in.string(), "--dry-run", "--name", c.pszPattern};
        args.insert(args.end(), c.aTags.begin(), c.aTags.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        const bool bFolder = std::string(c.pszExpected).find('/') != std::string::npos;
        EXPECT_EQ(run.sOut, in.string() + " -> " + (Dir() / c.pszExpected).string() + ".mp3" +
                                (bFolder ? " (folder would be made)" : "") + "\n");
    }
    // The pattern's own folders stay under the output folder.
    for (const char* pszBad : {"../{title}", "/{title}", "a//{title}", "{title}/", "./{title}", "x/.../{title}"})
    {
        SCOPED_TRACE(pszBad);
        const SRun run = Encode({in.string(), "--name", pszBad, "-o", (Dir() / "out").string() + "/"});
        EXPECT_EQ(run.iExit, 2);
        EXPECT_EQ(run.sErr.rfind("di3vud-host: --name: ", 0), 0u) << run.sErr;
        EXPECT_FALSE(fs::exists(Dir() / "out"));
    }
}

// The library layout over a tagged tree: Album Artist/Album/01 Title.mp3,
// wherever the inputs lie.
TEST_F(HostLayoutTest, TheLibraryLayoutNamesFoldersFromTags)
{
    const fs::path lib = Dir() / "flac";
    TaggedFlac(
        lib / "x" / "a.flac",
        {{"ALBUMARTIST", "Various"}, {"ARTIST", "One"}, {"ALBUM", "Mix"}, {"TRACKNUMBER", "1"}, {"TITLE", "Hi"}});
    TaggedFlac(
        lib / "y" / "b.flac",
        {{"ALBUMARTIST", "Various"}, {"ARTIST", "Two"}, {"ALBUM", "Mix"}, {"TRACKNUMBER", "2"}, {"TITLE", "Yo"}});
    TaggedFlac(lib / "c.flac", {{"ARTIST", "Solo"}, {"ALBUM", "First"}, {"TRACKNUMBER", "7"}, {"TITLE", "Go"}});
    const SRun run = Encode({"-r", lib.string(), "-o", (Dir() / "mp3").string(), "--name", "library"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_EQ(FilesUnder(Dir() / "mp3"),
              (std::vector<std::string>{"Solo/First/07 Go.mp3", "Various/Mix/01 Hi.mp3", "Various/Mix/02 Yo.mp3"}));
}

// --update encodes exactly the inputs whose output is missing or older, as
// the files the host opens show; an unchanged library opens no input.
TEST_F(HostLayoutTest, UpdateEncodesExactlyTheChangedInputs)
{
    WX_REQUIRE_PROGRAM("strace");
    const fs::path lib = Dir() / "lib";
    fs::create_directories(lib / "A");
    std::string sError;
    const std::vector<std::string> aNames = {"A/changed.wav", "A/touched.wav", "A/kept.wav", "deleted.wav",
                                             "taggedout.wav"};
    for (const std::string& sName : aNames)
        ASSERT_TRUE(WriteSignal(lib / sName, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.2}, sError)) << sError;
    const fs::path out = Dir() / "out";
    ASSERT_EQ(Encode({"-r", lib.string(), "-o", out.string()}).iExit, 0);
    // The inputs an hour older than their outputs, as after a run long ago.
    const auto now = fs::file_time_type::clock::now();
    for (const std::string& sName : aNames)
    {
        fs::last_write_time(lib / sName, now - std::chrono::hours(2));
        fs::last_write_time(fs::path(out / sName).replace_extension(".mp3"), now - std::chrono::hours(1));
    }
    // Opens of the inputs by a run of the host under strace, by name.
    const auto Opened = [&](const std::vector<std::string>& args, SRun& run) {
        const fs::path log = Dir() / "opens.log";
        std::string sScript = R"(strace -f -qq -e trace=open,openat -o "$1" "$WX_HOST" encode)";
        std::vector<std::string> aArgs = {log.string()};
        for (size_t i = 0; i < args.size(); ++i)
        {
            sScript += " \"$" + std::to_string(i + 2) + "\"";
            aArgs.push_back(args[i]);
        }
        // The sanitizers' leak check cannot run under ptrace.
        const char* pszAsan = std::getenv("ASAN_OPTIONS");
        run = Shell(sScript, aArgs,
                    {{"ASAN_OPTIONS", std::string(pszAsan != nullptr ? pszAsan : "") + ":detect_leaks=0"}});
        std::set<std::string> opened;
        for (const std::string& sLine : Lines(ReadText(log)))
            for (const std::string& sName : aNames)
                if (sLine.find("\"" + (lib / sName).string() + "\"") != std::string::npos &&
                    sLine.find("= -1") == std::string::npos)
                    opened.insert(sName);
        return opened;
    };
    // Track values only: with an album's values, an album with a changed
    // file is written whole (tested with ReplayGain).
    const std::vector<std::string> aUpdate = {"-r",       lib.string(),   "-o",   out.string(),
                                              "--update", "--replaygain", "track"};
    SRun run;
    EXPECT_EQ(Opened(aUpdate, run), std::set<std::string>());
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_EQ(run.sErr, "di3vud-host: 5 up to date\n");

    // New audio in one input, a new time on another, one output gone, one
    // output retagged since (newer: it stays).
    ASSERT_TRUE(WriteSignal(lib / "A/changed.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.4}, sError));
    fs::last_write_time(lib / "A/touched.wav", now);
    fs::remove(out / "deleted.mp3");
    fs::last_write_time(out / "taggedout.mp3", now);
    const std::map<std::string, std::string> before = TreeState(out);

    std::vector<std::string> aDry = aUpdate;
    aDry.push_back("--dry-run");
    EXPECT_TRUE(Opened(aDry, run).empty());
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_EQ(Lines(run.sOut), (std::vector<std::string>{
                                   (lib / "A/changed.wav").string() + " -> " + (out / "A/changed.mp3").string() +
                                       " (input is newer; would be replaced)",
                                   (lib / "A/kept.wav").string() + " -> " + (out / "A/kept.mp3").string() +
                                       " (up to date; would be skipped)",
                                   (lib / "A/touched.wav").string() + " -> " + (out / "A/touched.mp3").string() +
                                       " (input is newer; would be replaced)",
                                   (lib / "deleted.wav").string() + " -> " + (out / "deleted.mp3").string(),
                                   (lib / "taggedout.wav").string() + " -> " + (out / "taggedout.mp3").string() +
                                       " (up to date; would be skipped)",
                               }));
    EXPECT_EQ(TreeState(out), before);

    EXPECT_EQ(Opened(aUpdate, run), (std::set<std::string>{"A/changed.wav", "A/touched.wav", "deleted.wav"}));
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_NE(run.sErr.find("di3vud-host: 2 up to date\n"), std::string::npos) << run.sErr;
    const std::map<std::string, std::string> after = TreeState(out);
    EXPECT_EQ(after.at("A/kept.mp3"), before.at("A/kept.mp3"));
    EXPECT_EQ(after.at("taggedout.mp3"), before.at("taggedout.mp3"));
    EXPECT_NE(after.at("A/changed.mp3"), before.at("A/changed.mp3"));
    ExpectCleanMp3(out / "A/changed.mp3", 0.4, 44100);
    ExpectCleanMp3(out / "deleted.mp3", 0.2, 44100);

    // And once more: everything up to date.
    EXPECT_TRUE(Opened(aUpdate, run).empty());
    EXPECT_EQ(run.sErr, "di3vud-host: 5 up to date\n");
}

TEST_F(HostLayoutTest, UpdateRefusesWhatItCannotCompare)
{
    const fs::path in = Input("in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.2});
    const std::vector<std::string> aCases[] = {
        {in.string(), "--update", "-y"},
        {in.string(), "--update", "-n"},
        {in.string(), "--update", "-o", "-"},
        {"-", "--update", "-o", (Dir() / "x.mp3").string()},
    };
    for (const std::vector<std::string>& args : aCases)
    {
        SCOPED_TRACE(args[2]);
        const SRun run = Shell(R"("$WX_HOST" encode "$@" < /dev/null)", args);
        EXPECT_EQ(run.iExit, 2);
        EXPECT_NE(run.sErr.find("--update"), std::string::npos) << run.sErr;
        EXPECT_EQ(Lines(run.sErr).size(), 1u) << run.sErr;
        EXPECT_FALSE(fs::exists(Dir() / "in.mp3"));
        EXPECT_FALSE(fs::exists(Dir() / "x.mp3"));
    }
}

}  // namespace
}  // namespace e2e
