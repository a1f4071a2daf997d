// The registry file against what other processes and users put in its way: writers
// killed before their rename, a lock that another process keeps, a FIFO or other
// non-file where the file should be, and a file that is a symbolic link.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <winstand/registry.h>

#include "TestSupport.h"
#include "registry_values.h"

namespace
{

using winstand_test::CScopedEnv;
using winstand_test::CScratchFolder;
using winstand_test::QueryDword;
using winstand_test::ReadAll;
using winstand_test::RunInChild;
using winstand_test::SetDword;
using winstand_test::WriteAll;

constexpr LSTATUS k_lHung = -1;

// Runs calls in a forked child that is stopped after a few seconds, and gives back the
// results the calls returned; every result is k_lHung when the child did not finish.
std::vector<LSTATUS> ResultsWithin(const std::function<std::vector<LSTATUS>()>& calls, size_t cResults)
{
    int aPipe[2];
    if (pipe(aPipe) != 0)
        return std::vector<LSTATUS>(cResults, k_lHung);
    winstand_test::CChildProcess child([&] {
        close(aPipe[0]);
        alarm(20);
        const std::vector<LSTATUS> results = calls();
        const ssize_t cb = static_cast<ssize_t>(results.size() * sizeof(LSTATUS));
        return write(aPipe[1], results.data(), static_cast<size_t>(cb)) == cb ? 0 : 1;
    });
    close(aPipe[1]);
    std::vector<LSTATUS> results(cResults, k_lHung);
    const ssize_t cbRead = read(aPipe[0], results.data(), cResults * sizeof(LSTATUS));
    close(aPipe[0]);
    if (child.Wait() < 0 || cbRead != static_cast<ssize_t>(cResults * sizeof(LSTATUS)))
        return std::vector<LSTATUS>(cResults, k_lHung);
    return results;
}

WINSTAND_REGISTRY_COUNTS Counts()
{
    WINSTAND_REGISTRY_COUNTS counts{};
    WinstandGetRegistryCounts(&counts);
    return counts;
}

class RegistrySafetyTest : public ::testing::Test
{
protected:
    RegistrySafetyTest() : m_sFile(m_scratch / "hkcu.reg"), m_file("WEXA_HKCU", m_sFile) {}

    // A short wait for a held lock keeps the tests quick; what it waits for is the same.
    void SetUp() override { m_dwOldWait = WinstandSetRegistryLockWait(200); }
    void TearDown() override { WinstandSetRegistryLockWait(m_dwOldWait); }

    std::vector<std::string> Entries() const { return EntriesOf(m_scratch.Path()); }
    static std::vector<std::string> EntriesOf(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    CScratchFolder m_scratch;
    const std::string m_sFile;
    const CScopedEnv m_file;
    DWORD m_dwOldWait = 0;
};

// A writer killed after writing its temporary file and before renaming it leaves the file
// behind; the next save removes it (a killed writer's save too, before it makes its own),
// and the killed writer's change never happened.
TEST_F(RegistrySafetyTest, KilledWritersTemporaryFileIsRemovedByTheNextSave)
{
    ASSERT_EQ(SetDword("Software\\Kill", "a", 1), ERROR_SUCCESS);
    const std::string sBefore = ReadAll(m_sFile);
    std::vector<std::string> temporaries;
    for (int iWriter = 0; iWriter < 2; ++iWriter)
    {
        EXPECT_EQ(RunInChild([] {
                      WinstandSetRegistryReplaceHook([](LPCSTR) { raise(SIGKILL); });
                      return static_cast<int>(SetDword("Software\\Kill", "b", 2));
                  }),
                  -1);
        std::vector<std::string> left = Entries();
        std::erase_if(left, [](const std::string& sName) { return sName == "hkcu.reg" || sName == "hkcu.reg.lock"; });
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(left[0].starts_with("hkcu.reg.") && left[0].ends_with(".tmp") && left[0].size() == 19) << left[0];
        temporaries.push_back(left[0]);
    }
    EXPECT_NE(temporaries[0], temporaries[1]);
    EXPECT_EQ(ReadAll(m_sFile), sBefore);

    const WINSTAND_REGISTRY_COUNTS before = Counts();
    ASSERT_EQ(SetDword("Software\\Kill", "c", 3), ERROR_SUCCESS);
    EXPECT_EQ(Counts().cStaleRemoved - before.cStaleRemoved, 1u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"hkcu.reg", "hkcu.reg.lock"}));
    EXPECT_EQ(QueryDword("Software\\Kill", "a"), "1");
    EXPECT_EQ(QueryDword("Software\\Kill", "b"), "error 2");
    EXPECT_EQ(QueryDword("Software\\Kill", "c"), "3");
}

// Only temporary files of this registry file whose writer is gone go: a writer that still
// holds its file (here this process, through a description of its own: flock locks belong
// to open file descriptions, so it stands for another process), and names that merely look
// alike, stay.
TEST_F(RegistrySafetyTest, SaveRemovesOnlyTemporaryFilesWhoseWriterIsGone)
{
    std::filesystem::create_directory(m_scratch / "elsewhere");
    WriteAll(m_scratch / "elsewhere/kept", "not ours");
    const struct
    {
        const char* pszName;
        bool bRemoved;
    } aCases[] = {
        {"hkcu.reg.Gone42.tmp", true},    // unlocked: its writer is gone
        {"hkcu.reg.Held42.tmp", false},   // its writer still holds it
        {"hkcu.reg.backup", false},       // the user's own copy
        {"hkcu.reg.Gone4.tmp", false},    // five random characters
        {"hkcu.reg.Gone423.tmp", false},  // seven
        {"hkcu.reg.Gone-4.tmp", false},   // not of mkostemps' alphabet
        {"other.reg.Gone42.tmp", false},  // another file's
        {"hkcu.reg.Dir042.tmp", false},   // a folder
        {"hkcu.reg.Lnk042.tmp", false},   // a symbolic link, which is not followed either
    };
    for (const auto& testCase : aCases)
    {
        const std::string sPath = m_scratch / testCase.pszName;
        if (std::string_view(testCase.pszName).starts_with("hkcu.reg.Dir"))
            std::filesystem::create_directory(sPath);
        else if (std::string_view(testCase.pszName).starts_with("hkcu.reg.Lnk"))
            std::filesystem::create_symlink(m_scratch / "elsewhere/kept", sPath);
        else
            WriteAll(sPath, "REGEDIT4\n");
    }
    const int iHeld = open((m_scratch / "hkcu.reg.Held42.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(iHeld, 0);
    ASSERT_EQ(flock(iHeld, LOCK_EX), 0);

    ASSERT_EQ(SetDword("Software\\Tidy", "a", 1), ERROR_SUCCESS);
    for (const auto& testCase : aCases)
        EXPECT_EQ(!std::filesystem::exists(std::filesystem::symlink_status(m_scratch / testCase.pszName)),
                  testCase.bRemoved)
            << testCase.pszName;
    EXPECT_EQ(ReadAll(m_scratch / "elsewhere/kept"), "not ours");

    // Once its writer lets go, the held one goes at the next save.
    close(iHeld);
    ASSERT_EQ(SetDword("Software\\Tidy", "a", 2), ERROR_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "hkcu.reg.Held42.tmp"));
}

// Another process keeps the lock (a host stopped in its save): changes fail after the
// wait with the error of a registry in use, reads go on, and the file is untouched. Once
// the lock is free, changes work again.
TEST_F(RegistrySafetyTest, LockHeldByAnotherProcessFailsChangesAfterTheWait)
{
    ASSERT_EQ(SetDword("Software\\Busy", "a", 1), ERROR_SUCCESS);
    const std::string sBefore = ReadAll(m_sFile);
    const int iLock = open((m_sFile + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(iLock, 0);
    ASSERT_EQ(flock(iLock, LOCK_EX), 0);  // a description of its own, as another process has

    const std::vector<LSTATUS> results = ResultsWithin(
        [] {
            // Twice: the second change waits less, and fails the same way.
            return std::vector<LSTATUS>{SetDword("Software\\Busy", "a", 2), SetDword("Software\\Busy", "a", 3),
                                        SetDword("Software\\Busy\\New", "a", 2)};
        },
        3);
    EXPECT_EQ(results,
              (std::vector<LSTATUS>{ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION}));
    EXPECT_EQ(QueryDword("Software\\Busy", "a"), "1");
    EXPECT_EQ(ReadAll(m_sFile), sBefore);

    close(iLock);

    // Once the holder lets go, changes work again, also in a process whose wait ran out.
    const std::vector<LSTATUS> later = ResultsWithin(
        [this] {
            const int iOwnLock = open((m_sFile + ".lock").c_str(), O_RDWR | O_CLOEXEC);
            flock(iOwnLock, LOCK_EX);
            const LSTATUS lBusy = SetDword("Software\\Busy", "a", 2);
            close(iOwnLock);
            return std::vector<LSTATUS>{lBusy, SetDword("Software\\Busy", "a", 2)};
        },
        2);
    EXPECT_EQ(later, (std::vector<LSTATUS>{ERROR_SHARING_VIOLATION, ERROR_SUCCESS}));
    EXPECT_EQ(QueryDword("Software\\Busy", "a"), "2");
}

// A FIFO would block a reader until a writer comes, and a rename over it would put a file
// where the user keeps a pipe; what is no regular file is refused and left as it is.
TEST_F(RegistrySafetyTest, PathThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    const struct
    {
        const char* pszCase;
        std::function<void(const CScratchFolder&, const std::string&)> make;
    } aCases[] = {
        {"a FIFO", [](const CScratchFolder&, const std::string& sFile) { ASSERT_EQ(mkfifo(sFile.c_str(), 0600), 0); }},
        {"a link to a FIFO",
         [](const CScratchFolder& scratch, const std::string& sFile) {
             ASSERT_EQ(mkfifo((scratch / "pipe").c_str(), 0600), 0);
             ASSERT_EQ(symlink("pipe", sFile.c_str()), 0);
         }},
        {"a FIFO as the lock file",
         [](const CScratchFolder&, const std::string& sFile) {
             WriteAll(sFile, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Pipe]\n\"a\"=dword:00000001\n");
             ASSERT_EQ(mkfifo((sFile + ".lock").c_str(), 0600), 0);
         }},
    };
    for (const auto& testCase : aCases)
    {
        SCOPED_TRACE(testCase.pszCase);
        const CScratchFolder scratch;
        const std::string sFile = scratch / "hkcu.reg";
        const CScopedEnv file("WEXA_HKCU", sFile);
        testCase.make(scratch, sFile);
        const std::vector<std::string> before = EntriesOf(scratch.Path());
        const bool bFileReadable = std::string_view(testCase.pszCase) == "a FIFO as the lock file";

        const std::vector<LSTATUS> results = ResultsWithin(
            [] {
                HKEY hKey = nullptr;
                const LSTATUS lOpen = RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Pipe", &hKey);
                return std::vector<LSTATUS>{lOpen, SetDword("Software\\Pipe", "a", 2)};
            },
            2);
        if (bFileReadable)
            EXPECT_EQ(results, (std::vector<LSTATUS>{ERROR_SUCCESS, ERROR_CANTWRITE}));
        else
            EXPECT_EQ(results, (std::vector<LSTATUS>{ERROR_CANTREAD, ERROR_CANTREAD}));
        EXPECT_EQ(EntriesOf(scratch.Path()), before);
        struct stat st = {};
        ASSERT_EQ(stat(bFileReadable ? (sFile + ".lock").c_str() : sFile.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

// A registry file kept elsewhere through a link (dotfiles in a repository, a synced
// folder): the link stays a link with its text, the file it leads to gets the values,
// and the lock and temporary files live beside that file.
TEST_F(RegistrySafetyTest, LinkedFileStaysALinkAndItsTargetGetsTheValues)
{
    const struct
    {
        const char* pszCase;
        std::vector<std::pair<std::string, std::string>> links;  // link name, its text; the first is $WEXA_HKCU
        bool bTargetExists;
    } aCases[] = {
        {"a relative link", {{"hkcu.reg", "real/hkcu.reg"}}, true},
        {"an absolute link", {{"hkcu.reg", "@/real/hkcu.reg"}}, true},
        {"a chain of links", {{"hkcu.reg", "chain"}, {"chain", "real/hkcu.reg"}}, true},
        {"a link to a file not made yet", {{"hkcu.reg", "real/hkcu.reg"}}, false},
    };
    for (const auto& testCase : aCases)
    {
        SCOPED_TRACE(testCase.pszCase);
        const CScratchFolder scratch;
        std::filesystem::create_directory(scratch / "real");
        const std::string sTarget = scratch / "real/hkcu.reg";
        if (testCase.bTargetExists)
        {
            WriteAll(sTarget, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Linked]\n\"old\"=dword:00000007\n");
            ASSERT_EQ(chmod(sTarget.c_str(), 0640), 0);
        }
        std::vector<std::pair<std::string, std::string>> links;
        for (const auto& [sName, sText] : testCase.links)
        {
            links.emplace_back(scratch / sName, sText[0] == '@' ? scratch.Path().string() + sText.substr(1) : sText);
            ASSERT_EQ(symlink(links.back().second.c_str(), links.back().first.c_str()), 0);
        }
        const CScopedEnv file("WEXA_HKCU", links.front().first);

        ASSERT_EQ(SetDword("Software\\Linked", "new", 8), ERROR_SUCCESS);
        ASSERT_EQ(SetDword("Software\\Linked", "new", 9), ERROR_SUCCESS);
        for (const auto& [sLink, sText] : links)
        {
            struct stat st = {};
            ASSERT_EQ(lstat(sLink.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << sLink;
            EXPECT_EQ(std::filesystem::read_symlink(sLink).string(), sText);
        }
        const std::string sText = ReadAll(sTarget);
        EXPECT_NE(sText.find("\"new\"=dword:00000009\n"), std::string::npos) << sText;
        EXPECT_EQ(sText.find("\"old\"=dword:00000007\n") != std::string::npos, testCase.bTargetExists) << sText;
        struct stat st = {};
        ASSERT_EQ(stat(sTarget.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, testCase.bTargetExists ? 0640u : 0600u);
        EXPECT_EQ(EntriesOf(scratch / "real"), (std::vector<std::string>{"hkcu.reg", "hkcu.reg.lock"}));
        EXPECT_EQ(QueryDword("Software\\Linked", "new"), "9");
    }
}

TEST_F(RegistrySafetyTest, LinksInALoopAreRefused)
{
    ASSERT_EQ(symlink("loop", m_sFile.c_str()), 0);
    ASSERT_EQ(symlink("hkcu.reg", (m_scratch / "loop").c_str()), 0);
    HKEY hKey = nullptr;
    EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Loop", &hKey), ERROR_CANT_RESOLVE_FILENAME);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software", &hKey), ERROR_CANT_RESOLVE_FILENAME);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"hkcu.reg", "loop"}));
}

}  // namespace
