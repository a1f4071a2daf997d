// What reading and saving cost in file operations (counted by the stand-in), that the
// kept registry document notices every way in which others change the file, and threads
// reading it while others save.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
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

constexpr const char* k_pszKey = "Software\\Host\\Second\\Ruro RE3 Zurirer";
constexpr const char* k_apszNames[] = {"iQuality",  "ChannelMode", "eBitrateMode", "iCBR",      "iVBR",
                                       "bOriginal", "bPrivate",    "bCopyright",   "bWriteCRC", "ePaddingType"};

// Reads the ten settings the way the plug-in's settings store does: a key opened and
// closed for each value.
std::vector<std::string> LoadSettings()
{
    std::vector<std::string> values;
    for (const char* pszName : k_apszNames)
        values.push_back(QueryDword(k_pszKey, pszName));
    return values;
}

// Saves them the way the store does, and checks after each value that the file on disk
// holds it already: another process must see it once RegSetValueExA has returned.
void SaveSettings(const std::string& sFile, const std::vector<DWORD>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        ASSERT_EQ(SetDword(k_pszKey, k_apszNames[i], values[i]), ERROR_SUCCESS);
        char szLine[64];
        std::snprintf(szLine, sizeof szLine, "\"%s\"=dword:%08x\n", k_apszNames[i], values[i]);
        EXPECT_NE(ReadAll(sFile).find(szLine), std::string::npos) << szLine;
    }
}

// The counts since the object was made.
class CCountsSince
{
public:
    CCountsSince() { WinstandGetRegistryCounts(&m_start); }
    struct SDelta
    {
        DWORD cReads;
        DWORD cReplacements;
        DWORD cSyncs;
        bool operator==(const SDelta&) const = default;
    };
    SDelta Delta() const
    {
        WINSTAND_REGISTRY_COUNTS now{};
        WinstandGetRegistryCounts(&now);
        return {now.cReads - m_start.cReads, now.cReplacements - m_start.cReplacements, now.cSyncs - m_start.cSyncs};
    }

private:
    WINSTAND_REGISTRY_COUNTS m_start{};
};

void PrintTo(const CCountsSince::SDelta& delta, std::ostream* pOut)
{
    *pOut << "{reads " << delta.cReads << ", replacements " << delta.cReplacements << ", fsyncs " << delta.cSyncs
          << "}";
}

// Gives the file a modification time well in the past, as a file that another program
// wrote a while ago has: a file changed within the current clock tick is read again at
// the next look, and the counts would then depend on the clock.
void AgeFile(const std::string& sFile)
{
    timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, sFile.c_str(), times, 0), 0);
}

class RegistryCacheTest : public ::testing::Test
{
protected:
    RegistryCacheTest() : m_sFile(m_scratch / "hkcu.reg"), m_file("WEXA_HKCU", m_sFile) {}

    CScratchFolder m_scratch;
    const std::string m_sFile;
    const CScopedEnv m_file;
};

// The settings store's round trip on a file that holds other programs' keys: the file is
// read once, the values come from the kept document, a save replaces the file once per
// value written (and once for a key it makes), and values that did not change cost nothing.
TEST_F(RegistryCacheTest, SaveReplacesTheFileOncePerValueWrittenAndReadsParseOnce)
{
    WriteAll(m_sFile, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"kept\"=dword:00000001\n");
    AgeFile(m_sFile);
    using SDelta = CCountsSince::SDelta;

    {
        const CCountsSince counts;
        EXPECT_EQ(LoadSettings(), std::vector<std::string>(10, "error 2"));
        EXPECT_EQ(counts.Delta(), (SDelta{1, 0, 0}));
    }
    const std::vector<DWORD> values = {5, 1, 0, 128, 4, 0, 0, 1, 0, 2};
    {
        const CCountsSince counts;
        SaveSettings(m_sFile, values);
        // The new key (with the three above it, in one change), then each value; every
        // replacement syncs the new file and its folder.
        EXPECT_EQ(counts.Delta(), (SDelta{0, 11, 22}));
    }
    {
        const CCountsSince counts;
        SaveSettings(m_sFile, values);
        std::vector<std::string> expected;
        for (const DWORD dwValue : values)
            expected.push_back(std::to_string(dwValue));
        EXPECT_EQ(LoadSettings(), expected);
        EXPECT_EQ(counts.Delta(), (SDelta{0, 0, 0}));
    }

    // Another process changes three of them: the next load reads the file once.
    ASSERT_EQ(RunInChild([] {
                  for (int i = 0; i < 3; ++i)
                      if (SetDword(k_pszKey, k_apszNames[i], 90 + static_cast<DWORD>(i)) != ERROR_SUCCESS)
                          return 1;
                  return 0;
              }),
              0);
    AgeFile(m_sFile);
    {
        const CCountsSince counts;
        const std::vector<std::string> loaded = LoadSettings();
        EXPECT_EQ(counts.Delta(), (SDelta{1, 0, 0}));
        EXPECT_EQ(std::vector<std::string>(loaded.begin(), loaded.begin() + 4),
                  (std::vector<std::string>{"90", "91", "92", "128"}));
    }
    {
        const CCountsSince counts;
        std::vector<DWORD> changed = {90, 91, 92, 160, 4, 0, 0, 1, 0, 3};
        SaveSettings(m_sFile, changed);
        EXPECT_EQ(counts.Delta(), (SDelta{0, 2, 4}));
    }
    EXPECT_EQ(QueryDword("Software\\Other", "kept"), "1");
}

// Every way another program can change the file under a kept document is seen at the
// next read, and the next save builds on the changed file.
TEST_F(RegistryCacheTest, EveryChangeByOthersIsSeen)
{
    const std::string sOne = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Seen]\n\"v\"=dword:00000001\n";
    const std::string sTwo = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Seen]\n\"v\"=dword:00000002\n";
    const struct
    {
        const char* pszCase;
        std::function<void(const std::string&)> change;
        const char* pszSeen;
    } aCases[] = {
        // A file made elsewhere with the same length and time (as cp -p or rsync -t leave
        // it) and renamed over the file: only the inode tells.
        {"replaced by a rename, same length and time",
         [&](const std::string& sFile) {
             WriteAll(sFile + ".new", sTwo);
             AgeFile(sFile + ".new");
             ASSERT_EQ(std::rename((sFile + ".new").c_str(), sFile.c_str()), 0);
         },
         "2"},
        {"rewritten in place, another length",
         [&](const std::string& sFile) {
             WriteAll(sFile, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Seen]\n\"v\"=dword:00000010\n; note\n");
         },
         "16"},
        {"rewritten in place, same length, another time",
         [&](const std::string& sFile) {
             WriteAll(sFile, sTwo);
             timespec times[2] = {{1'500'000'000, 0}, {1'500'000'000, 0}};
             ASSERT_EQ(utimensat(AT_FDCWD, sFile.c_str(), times, 0), 0);
         },
         "2"},
        // Where file times come from a coarse clock, both writes fall into one tick of it and
        // the file keeps its size and times: the document of so recent a file is read again.
        {"rewritten in place, same length, at once", [&](const std::string& sFile) { WriteAll(sFile, sTwo); }, "2"},
        {"removed", [](const std::string& sFile) { ASSERT_EQ(unlink(sFile.c_str()), 0); }, "error 2"},
    };
    for (const auto& testCase : aCases)
    {
        SCOPED_TRACE(testCase.pszCase);
        const CScratchFolder scratch;
        const std::string sFile = scratch / "hkcu.reg";
        const CScopedEnv file("WEXA_HKCU", sFile);
        WriteAll(sFile, sOne);
        if (std::string_view(testCase.pszCase).find("at once") == std::string_view::npos)
            AgeFile(sFile);
        ASSERT_EQ(QueryDword("Software\\Seen", "v"), "1");
        testCase.change(sFile);
        EXPECT_EQ(QueryDword("Software\\Seen", "v"), testCase.pszSeen);
        ASSERT_EQ(SetDword("Software\\Seen", "w", 7), ERROR_SUCCESS);
        EXPECT_EQ(QueryDword("Software\\Seen", "v"), testCase.pszSeen);
        EXPECT_EQ(QueryDword("Software\\Seen", "w"), "7");
    }
}

// Readers on some threads while others save: every read gets a whole value, never an
// older one than a read before it on the same thread, and never an error.
TEST_F(RegistryCacheTest, ThreadsReadingWhileOthersSaveSeeEveryValueInOrder)
{
    constexpr const char* k_apszWriters[] = {"w0", "w1"};  // each writer's value
    constexpr int k_cWriters = 2;
    constexpr int k_cReaders = 4;
    constexpr DWORD k_dwLast = 40;
    for (int iWriter = 0; iWriter < k_cWriters; ++iWriter)
        ASSERT_EQ(SetDword("Software\\Race", k_apszWriters[iWriter], 0), ERROR_SUCCESS);
    std::atomic<int> cFaults{0};
    std::atomic<int> cWritersDone{0};
    std::vector<std::thread> threads;
    for (int iWriter = 0; iWriter < k_cWriters; ++iWriter)
    {
        threads.emplace_back([&, iWriter] {
            for (DWORD dwValue = 1; dwValue <= k_dwLast; ++dwValue)
                cFaults += SetDword("Software\\Race", k_apszWriters[iWriter], dwValue) != ERROR_SUCCESS;
            ++cWritersDone;
        });
    }
    for (int iReader = 0; iReader < k_cReaders; ++iReader)
    {
        threads.emplace_back([&] {
            DWORD adwSeen[k_cWriters] = {};
            while (cWritersDone.load() < k_cWriters)
            {
                for (int iWriter = 0; iWriter < k_cWriters; ++iWriter)
                {
                    const std::string sValue = QueryDword("Software\\Race", k_apszWriters[iWriter]);
                    const DWORD dwValue = sValue.starts_with("error") ? k_dwLast + 1 : std::stoul(sValue);
                    cFaults += dwValue > k_dwLast || dwValue < adwSeen[iWriter];
                    adwSeen[iWriter] = dwValue;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(cFaults.load(), 0);
    for (int iWriter = 0; iWriter < k_cWriters; ++iWriter)
        EXPECT_EQ(QueryDword("Software\\Race", k_apszWriters[iWriter]), std::to_string(k_dwLast));
}

}  // namespace
