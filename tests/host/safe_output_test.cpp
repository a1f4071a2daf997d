// One output's temporary file: its name, where it is, what becomes of the
// file that is there when it is published or thrown away.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "platform/Platform.h"
#include "output/SafeOutput.h"
#include "platform/Text.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

namespace fs = std::filesystem;

// Tests the life of one output file. Create makes a temporary file, the test writes into it as the
// encoder would, and Publish puts it under the final name, while Abandon or the destructor throws
// it away. Results are judged by what is on disk: the text of the target and the sorted names in
// its folder, where a forgotten temporary file would show. A stream differs, as its temporary file
// lies in another folder and its bytes are copied into the target.
std::string TextOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The unnamed stream closes at the end of the statement, so the bytes are in the file before
// Publish runs. An existing file is emptied, not created anew, and so keeps its owner and mode.
void WriteText(const fs::path& path, const std::string& s)
{
    std::ofstream(path, std::ios::binary) << s;
}

// The loop reads unsigned char because plain char may be signed, and bytes from 0x80 up would then
// be negative and pass the first comparison.
bool IsPlainAscii(const std::string& s)
{
    for (const unsigned char c : s)
        if (c >= 0x80 || c < 0x20)
            return false;
    return true;
}

struct SafeOutputTest : ::testing::Test
{
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("di3vud_host_safe_" + std::to_string(std::random_device()()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The name for messages is the bare file name, which is why errors below say 'a.mp3' without a
    // folder. bReplace carries the user's consent and is off unless a test asks for it.
    SOutputPlan FilePlan(const fs::path& path, bool bReplace = false) const
    {
        return {path, Utf8FromPath(path.filename()), EOutputKind::file, bReplace};
    }

    // The names in the test folder (or in one below it).
    std::vector<std::string> Names(const fs::path& folder) const
    {
        std::vector<std::string> aNames;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            aNames.push_back(Utf8FromPath(entry.path().filename()));
        // A directory iterator has no fixed order, so the names are sorted to be comparable.
        std::sort(aNames.begin(), aNames.end());
        return aNames;
    }

    fs::path dir;
};

// The name is a dot, the cleaned file name, the given random part and ".part"; passing that part
// in makes the result predictable. Spaces, brackets and characters Windows forbids become '_'. The
// cut at 48 characters counts the extension too, so the long name loses its ".mp3".
TEST(TemporaryNameTest, HiddenPlainAsciiAndRecognisable)
{
    const std::pair<const char*, const char*> aCases[] = {
        {"song.mp3", ".song.mp3.Ab12yZ.part"},
        {"My Song (live).mp3", ".My_Song__live_.mp3.Ab12yZ.part"},
        // One '_' per character, whatever its length in UTF-8.
        {"\xE6\x97\xA5\xE6\x9C\xAC.mp3", ".__.mp3.Ab12yZ.part"},
        {"\xD0\x96.mp3", "._.mp3.Ab12yZ.part"},
        {"\xC4\x85\xC4\x99.mp3", ".__.mp3.Ab12yZ.part"},
        {"\xF0\x9F\x8E\xB5.mp3", "._.mp3.Ab12yZ.part"},
        {"a:b?c*.mp3", ".a_b_c_.mp3.Ab12yZ.part"},
        // Long names are cut to 48 characters.
        {"0123456789012345678901234567890123456789012345678901234567890.mp3",
         ".012345678901234567890123456789012345678901234567.Ab12yZ.part"},
    };
    for (const auto& [pszName, pszExpected] : aCases)
        EXPECT_EQ(CSafeOutput::TemporaryName(pszName, "Ab12yZ"), pszExpected) << pszName;
}

TEST_F(SafeOutputTest, NewOutputAppearsOnlyWhenPublished)
{
    const fs::path out = dir / "new.mp3";
    CSafeOutput output;
    std::string sError;
    ASSERT_TRUE(output.Create(FilePlan(out), sError)) << sError;
    const fs::path temporary = output.TemporaryPath();
    // In the target's own folder, hence on the same file system, where a rename can put it in
    // place in one step.
    EXPECT_EQ(temporary.parent_path(), dir);
    const std::string sTemporaryName = Utf8FromPath(temporary.filename());
    EXPECT_EQ(sTemporaryName.rfind(".new.mp3.", 0), 0u) << sTemporaryName;
    EXPECT_TRUE(fs::exists(temporary));
    EXPECT_FALSE(fs::exists(out));
    const std::string sLocation = Utf8FromWide(output.Location().c_str());
    // The location names the temporary file, not the target, and must be plain ASCII.
    EXPECT_TRUE(IsPlainAscii(sLocation)) << sLocation;
    EXPECT_NE(sLocation.find(sTemporaryName), std::string::npos) << sLocation;

    WriteText(temporary, "the module's bytes");
    ASSERT_TRUE(output.Publish(sError)) << sError;
    EXPECT_EQ(TextOf(out), "the module's bytes");
    EXPECT_EQ(output.PublishedSize(), 18u);
    // The output object still exists here, so Publish itself has taken the temporary name away.
    EXPECT_EQ(Names(dir), std::vector<std::string>{"new.mp3"});
}

// What happens to a file that is there, for each way an output ends.
TEST_F(SafeOutputTest, ExistingFileIsReplacedOnlyByAPublishedFileWithConsent)
{
    enum class EEnd
    {
        publish,
        abandon,
        // Neither Publish nor Abandon is called: the destructor has to clean up.
        destroy,
    };
    const struct
    {
        const char* pszName;
        bool bReplace;
        EEnd eEnd;
        bool bPublished;
        const char* pszAfter;
    } aCases[] = {
        {"publish with consent", true, EEnd::publish, true, "new"},
        // It was not there when the user was asked: it appeared meanwhile.
        {"publish without consent", false, EEnd::publish, false, "old"},
        {"abandon", true, EEnd::abandon, false, "old"},
        {"destroyed unpublished", true, EEnd::destroy, false, "old"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const fs::path out = dir / "song.mp3";
        // Written anew for every row, since the first one leaves "new" behind.
        WriteText(out, "old");
        {
            // The inner block ends the object's life before the folder is examined; the last row
            // depends on that.
            CSafeOutput output;
            std::string sError;
            ASSERT_TRUE(output.Create(FilePlan(out, c.bReplace), sError)) << sError;
            WriteText(output.TemporaryPath(), "new");
            if (c.eEnd == EEnd::publish)
            {
                EXPECT_EQ(output.Publish(sError), c.bPublished);
                if (!c.bPublished)
                {
                    EXPECT_NE(sError.find("appeared while it was encoded"), std::string::npos) << sError;
                }
            }
            else if (c.eEnd == EEnd::abandon)
            {
                output.Abandon();
            }
        }
        EXPECT_EQ(TextOf(out), c.pszAfter);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"song.mp3"});
    }
}

TEST_F(SafeOutputTest, NamesOutsideTheAnsiCodePageGetAPlainLocation)
{
    // A folder and a file whose names no Western code page holds.
    const fs::path folder = dir / PathFromUtf8("\xD0\x9F\xC3\xA9\xD1\x81\xD0\xBD\xD1\x8F \xE6\x97\xA5\xE6\x9C\xAC");
    fs::create_directory(folder);
    // The emoji lies outside the basic plane and takes two UTF-16 units, so the conversion of
    // surrogate pairs is tried as well.
    const fs::path out = folder / PathFromUtf8("\xD0\x96 \xF0\x9F\x8E\xB5.mp3");
    CSafeOutput output;
    std::string sError;
    ASSERT_TRUE(output.Create(FilePlan(out), sError)) << sError;
    const std::string sLocation = Utf8FromWide(output.Location().c_str());
    // Neither the folder's nor the file's name can appear in the location as it is, since both
    // hold letters outside ASCII.
    EXPECT_TRUE(IsPlainAscii(sLocation)) << sLocation;
    WriteText(output.TemporaryPath(), "bytes");
    ASSERT_TRUE(output.Publish(sError)) << sError;
    EXPECT_EQ(TextOf(out), "bytes");
    // The published file has its real name again, not the cleaned one.
    EXPECT_EQ(Names(folder), std::vector<std::string>{"\xD0\x96 \xF0\x9F\x8E\xB5.mp3"});
}

TEST_F(SafeOutputTest, MissingFolderIsSaidSo)
{
    CSafeOutput output;
    std::string sError;
    EXPECT_FALSE(output.Create(FilePlan(dir / "nowhere" / "a.mp3"), sError));
    EXPECT_NE(sError.find("cannot create output file 'a.mp3': no such folder"), std::string::npos) << sError;
    // A failed Create leaves nothing behind and does not make the missing folder.
    EXPECT_TRUE(Names(dir).empty());
}

#ifndef _WIN32

TEST_F(SafeOutputTest, ReplacementKeepsTheOwnerAndPermissionsOfTheFileItReplaces)
{
    const fs::path out = dir / "song.mp3";
    WriteText(out, "old");
    // 0640 is neither the common default 0644 nor the 0600 of a private temporary file, so finding
    // it afterwards means it was carried over.
    ASSERT_EQ(chmod(out.c_str(), 0640), 0);
    // Only root may give a file to another user.
    const bool bRoot = geteuid() == 0;
    if (bRoot)
    {
        // With another owner than root, a file that root newly made could not pass for the kept
        // one.
        ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);
    }
    CSafeOutput output;
    std::string sError;
    ASSERT_TRUE(output.Create(FilePlan(out, true), sError)) << sError;
    WriteText(output.TemporaryPath(), "new");
    ASSERT_TRUE(output.Publish(sError)) << sError;
    struct stat st = {};
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_uid, bRoot ? 65534u : geteuid());
    EXPECT_EQ(TextOf(out), "new");
}

// A program that works on the file through locks (as the Win32 stand-in does
// for a share mode) keeps it: a rename would pull it away from under it.
TEST_F(SafeOutputTest, FileLockedByAnotherProgramIsNotReplaced)
{
    const fs::path out = dir / "busy.mp3";
    WriteText(out, "theirs");
    const int iFd = open(out.c_str(), O_RDWR);
    ASSERT_GE(iFd, 0);
    // Zeroed because a lock of this kind requires l_pid to be 0.
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    // One byte at offset 1048576, far past the six bytes of the file. Locks may lie beyond the
    // end, so a check limited to the file's contents would miss this one.
    lock.l_start = 1 << 20;
    lock.l_len = 1;
    // An F_OFD lock belongs to the open file, not to the process, so it also conflicts with locks
    // tried through another descriptor in this same process. An ordinary F_SETLK lock would go
    // unnoticed here.
    ASSERT_EQ(fcntl(iFd, F_OFD_SETLK, &lock), 0);

    CSafeOutput output;
    std::string sError;
    ASSERT_TRUE(output.Create(FilePlan(out, true), sError)) << sError;
    WriteText(output.TemporaryPath(), "ours");
    EXPECT_FALSE(output.Publish(sError));
    EXPECT_NE(sError.find("another program has it open"), std::string::npos) << sError;
    // Closing releases the lock, so it has to wait until Publish has been tried.
    close(iFd);
    EXPECT_EQ(TextOf(out), "theirs");
    // output is still alive, so the failed Publish has removed its temporary file by itself.
    EXPECT_EQ(Names(dir), std::vector<std::string>{"busy.mp3"});
}

// A pipe is no file to rename over: the finished file is copied into it.
TEST_F(SafeOutputTest, StreamGetsTheWholeFileAndNoSize)
{
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string sReceived;
    // Opening a pipe blocks until the other end is opened too, so the reader needs a thread of its
    // own, started before Publish.
    std::thread reader([&] { sReceived = TextOf(fifo); });

    const std::string sBytes(300 * 1024, 'm');  // several blocks of the copy
    std::string sError;
    // Results are kept and asserted only after the join: an ASSERT that returned earlier would
    // destroy a running std::thread, which ends the program.
    bool bPublished = false;
    fs::path temporary;
    {
        CSafeOutput output;
        if (output.Create({fifo, "pipe", EOutputKind::stream, false}, sError))
        {
            temporary = output.TemporaryPath();
            WriteText(temporary, sBytes);
            bPublished = output.Publish(sError);
            EXPECT_FALSE(output.PublishedSize().has_value());
        }
        else
        {
            // Nothing to wait for: let the reader go.
            std::ofstream(fifo) << "";
        }
    }
    // sReceived belongs to the reader until this join.
    reader.join();
    ASSERT_TRUE(bPublished) << sError;
    // Compared inside EXPECT_TRUE so that a failure prints the size, not 300 KiB of text.
    EXPECT_TRUE(sReceived == sBytes) << sReceived.size() << " bytes received";
    EXPECT_NE(temporary.parent_path(), dir);  // in the temporary folder
    EXPECT_FALSE(fs::exists(temporary));
}

#endif

}  // namespace
