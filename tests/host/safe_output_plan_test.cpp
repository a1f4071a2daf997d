// Before anything is written: outputs that would destroy an input or each
// other stop the run, and an existing file is replaced only with consent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "cli/EncodeOptions.h"
#include "output/SafeOutputPlan.h"
#include "platform/Platform.h"

namespace
{

namespace fs = std::filesystem;

// Tests the step between command line and encoding: which file each input is written to, which
// combinations stop the run, and what happens to outputs that exist. Plan sends the arguments
// through the real option parser and then PlanOutputs, which fills the jobs or fails with one line
// of text. DecideOverwrites runs afterwards on a successful plan, returns a decision per job and
// sets bReplace in the job's output. Every test has its own folder of tiny text files, since
// planning needs no real audio.
struct SafeOutputPlanTest : ::testing::Test
{
    void SetUp() override
    {
        // The random number keeps test runs at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("di3vud_host_plan_" + std::to_string(std::random_device()()));
        fs::create_directories(dir / "sub");
        // A folder with the name of an output, for the input "folder.wav".
        fs::create_directories(dir / "folder.mp3");
        for (const char* pszName : {"a.wav", "a.flac", "b.wav", "song.mp3", "sub/a.wav"})
            std::ofstream(dir / pszName) << "audio";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Gives a full path as UTF-8, the form of a command line argument. P("") names the test folder
    // itself.
    std::string P(const std::string& sName) const { return Utf8FromPath(dir / PathFromUtf8(sName)); }

    // The plan for a command line of the encode command.
    bool Plan(std::vector<std::string> args, std::vector<SPlannedFile>& aJobs, std::string& sError) const
    {
        SEncodeOptions options;
        std::string sParseError;
        // EXPECT rather than ASSERT: an ASSERT returns without a value, which does not compile in
        // a function that returns bool.
        EXPECT_TRUE(ParseEncodeOptions(args, options, sParseError)) << sParseError;
        return PlanOutputs(options, options.tags.given, aJobs, sError);
    }

    fs::path dir;
};

TEST_F(SafeOutputPlanTest, OutputsThatWouldDestroyAnInputOrEachOtherStopTheRun)
{
    // Outputs are compared with all inputs, not just their own: song.wav would become song.mp3,
    // which is listed as an input too. Two inputs also clash when only their folders or extensions
    // differ, as a.wav and a.flac both give a.mp3. folder.wav and song.wav do not exist, yet the
    // trouble with the output is still what gets reported.
    const struct
    {
        const char* pszName;
        std::vector<std::string> args;
        std::string sFragment;
    } aCases[] = {
        {"an MP3 input beside its own output", {P("song.mp3")}, "would overwrite the input itself"},
        {"-o names the input", {P("a.wav"), "-o", P("a.wav")}, "would overwrite the input itself"},
        {"-o names it another way", {P("a.wav"), "-o", P("sub/../a.wav")}, "would overwrite the input itself"},
        {"one output is another input",
         {P("b.wav"), P("song.wav"), P("song.mp3")},
         "would overwrite the input '" + P("song.mp3") + "'"},
        {"two inputs with one name", {P("a.wav"), P("a.flac")}, "is also the output of " + P("a.wav")},
        {"one input twice", {P("a.wav"), P("sub/../a.wav")}, "is also the output of"},
        {"two folders into one", {P("a.wav"), P("sub/a.wav"), "-o", P("sub")}, "is also the output of"},
        {"the output is a folder",
         {P("folder.wav")},
         "cannot create output file '" + P("folder.mp3") + "': it is a folder"},
        {"standard input without -o", {"-"}, "needs a name for its output"},
        {"standard input into a folder", {"-", "-o", P("sub")}, "needs a name for its output"},
        {"standard output for two inputs", {P("a.wav"), P("b.wav"), "-o", "-"}, "writes one input"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        std::vector<SPlannedFile> aJobs;
        std::string sError;
        EXPECT_FALSE(Plan(c.args, aJobs, sError));
        EXPECT_NE(sError.find(c.sFragment), std::string::npos) << sError;
        // The reason must fit on one line.
        EXPECT_EQ(sError.find('\n'), std::string::npos) << sError;
    }
}

TEST_F(SafeOutputPlanTest, OutputsAreFilesStreamsOrStandardOutput)
{
    std::vector<SPlannedFile> aJobs;
    std::string sError;
    // An existing folder after -o receives one file per input, named after the input with the
    // extension .mp3.
    ASSERT_TRUE(Plan({P("a.wav"), P("b.wav"), "-o", P("sub")}, aJobs, sError)) << sError;
    ASSERT_EQ(aJobs.size(), 2u);
    // Compared as paths, so the kind of separator in the text does not matter.
    EXPECT_EQ(PathFromUtf8(aJobs[0].output.sName), dir / "sub" / "a.mp3");
    EXPECT_EQ(aJobs[0].output.eKind, EOutputKind::file);
    EXPECT_TRUE(aJobs[0].output.path.is_absolute());
    EXPECT_EQ(PathFromUtf8(aJobs[1].output.sName), dir / "sub" / "b.mp3");

    // Emptied so that the count below covers this plan alone.
    aJobs.clear();
    ASSERT_TRUE(Plan({"-", "-o", P("from-stdin.mp3")}, aJobs, sError)) << sError;
    ASSERT_EQ(aJobs.size(), 1u);
    EXPECT_TRUE(aJobs[0].bStandardInput);
    EXPECT_EQ(aJobs[0].sInputName, "standard input");

#ifndef _WIN32
    aJobs.clear();
    ASSERT_TRUE(Plan({P("a.wav"), "-o", "/dev/null"}, aJobs, sError)) << sError;
    // A device cannot be replaced by renaming a file over it, so it is planned as a stream and
    // keeps its path.
    EXPECT_EQ(aJobs[0].output.eKind, EOutputKind::stream);
    EXPECT_EQ(aJobs[0].output.path, "/dev/null");
#endif
}

#ifndef _WIN32
// Links are followed: the identity of a file, not its name, decides.
TEST_F(SafeOutputPlanTest, LinksToAnInputAreTheInput)
{
    fs::create_symlink(dir / "a.wav", dir / "link.mp3");
    // A hard link has no target to resolve; only the identity of the file shows that both names
    // are a.wav.
    fs::create_hard_link(dir / "a.wav", dir / "hard.mp3");
    // Here the link is in the folder part: subLink/a.wav is sub/a.wav.
    fs::create_directory_symlink(dir / "sub", dir / "subLink");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {P("a.wav"), "-o", P("link.mp3")},
             {P("a.wav"), "-o", P("hard.mp3")},
             {P("sub/a.wav"), "-o", P("subLink/a.wav")},
         })
    {
        SCOPED_TRACE(args.back());
        std::vector<SPlannedFile> aJobs;
        std::string sError;
        EXPECT_FALSE(Plan(args, aJobs, sError));
        EXPECT_NE(sError.find("would overwrite the input itself"), std::string::npos) << sError;
    }
    // A link to a file that is no input: the rename replaces what it points at.
    std::ofstream(dir / "old.mp3") << "old";
    fs::create_symlink(dir / "old.mp3", dir / "old-link.mp3");
    std::vector<SPlannedFile> aJobs;
    std::string sError;
    ASSERT_TRUE(Plan({P("b.wav"), "-o", P("old-link.mp3")}, aJobs, sError)) << sError;
    // The path is the resolved target, so a later rename replaces old.mp3 and leaves the link in
    // place, while the name for messages stays as the user typed it.
    EXPECT_EQ(aJobs[0].output.path, fs::canonical(dir / "old.mp3"));
    EXPECT_EQ(aJobs[0].output.sName, P("old-link.mp3"));
}
#endif

TEST_F(SafeOutputPlanTest, ExistingFilesAreReplacedOnlyWithConsent)
{
    using EAction = SOutputDecision::EAction;
    // skip leaves the file by choice, refuse because nobody could be asked. Without a terminal the
    // callback returns nothing, and that must not count as a yes.
    const struct
    {
        const char* pszName;
        EOverwrite eOverwrite;
        std::optional<bool> bAnswer;  // what the user answers; nothing: no terminal
        EAction eAction;
        bool bReplace;
        const char* pszFragment;
    } aCases[] = {
        {"-y", EOverwrite::always, std::nullopt, EAction::write, true, ""},
        {"-n", EOverwrite::never, std::nullopt, EAction::skip, false, "exists; it is left as it is"},
        {"asked, yes", EOverwrite::ask, true, EAction::write, true, ""},
        {"asked, no", EOverwrite::ask, false, EAction::skip, false, "exists; it is left as it is"},
        {"no terminal", EOverwrite::ask, std::nullopt, EAction::refuse, false, "exists; replace it with -y"},
    };
    std::ofstream(dir / "old.mp3") << "old";
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        std::vector<SPlannedFile> aJobs;
        std::string sError;
        // One output that exists, one that does not.
        ASSERT_TRUE(Plan({P("a.wav"), P("b.wav"), "-o", P("")}, aJobs, sError)) << sError;
        // Created only after planning: whether an output exists is looked up by DecideOverwrites,
        // not remembered from PlanOutputs.
        std::ofstream(dir / "a.mp3") << "old";
        std::vector<std::string> aAsked;
        const std::vector<SOutputDecision> aDecisions =
            DecideOverwrites(aJobs, c.eOverwrite, [&](const std::string& sName) {
                // Records each question, to show below that only the existing file is asked about,
                // once, and never with -y or -n.
                aAsked.push_back(sName);
                return c.bAnswer;
            });
        ASSERT_EQ(aDecisions.size(), 2u);
        EXPECT_EQ(aDecisions[0].eAction, c.eAction);
        EXPECT_EQ(aJobs[0].output.bReplace, c.bReplace);
        // An empty fragment is found in every text, so the rows that write put no condition on the
        // message.
        EXPECT_NE(aDecisions[0].sMessage.find(c.pszFragment), std::string::npos) << aDecisions[0].sMessage;
        EXPECT_EQ(aAsked,
                  c.eOverwrite == EOverwrite::ask ? std::vector<std::string>{P("a.mp3")} : std::vector<std::string>{});
        // The new one is written without a question and replaces nothing.
        EXPECT_EQ(aDecisions[1].eAction, EAction::write);
        EXPECT_FALSE(aJobs[1].output.bReplace);
        // The next row has to plan again with no a.mp3 there.
        fs::remove(dir / "a.mp3");
    }
}

TEST_F(SafeOutputPlanTest, ReadOnlyFileIsNotReplacedEvenWithConsent)
{
    std::ofstream(dir / "a.mp3") << "old";
    // On POSIX a rename needs write permission for the folder, not for the file it replaces, so
    // the mode alone would not protect this file; the decision has to look at it.
    fs::permissions(dir / "a.mp3", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<SPlannedFile> aJobs;
    std::string sError;
    ASSERT_TRUE(Plan({P("a.wav")}, aJobs, sError)) << sError;
    const std::vector<SOutputDecision> aDecisions =
        DecideOverwrites(aJobs, EOverwrite::always, [](const std::string&) { return std::optional<bool>(true); });
    EXPECT_EQ(aDecisions[0].eAction, SOutputDecision::EAction::refuse);
    EXPECT_NE(aDecisions[0].sMessage.find("read-only"), std::string::npos) << aDecisions[0].sMessage;
    // Made writable again for TearDown, as Windows can refuse to delete a read-only file.
    fs::permissions(dir / "a.mp3", fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
