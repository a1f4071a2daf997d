// The registry file as users and other processes see it: hand-written and exported files,
// changes by others, concurrent writers, atomic replacement and where the file lives.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <optional>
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
using winstand_test::ReadAll;
using winstand_test::RunInChild;
using winstand_test::SetDword;
using winstand_test::WriteAll;

// Ties the registry calls to the text file behind them, each test working on a hkcu.reg in a
// scratch folder of its own that WEXA_HKCU names. A test changes one side, through SetDword or the
// Reg functions or by writing the file directly with WriteAll, and checks the other, with Query
// for what a caller reads and ReadAll for the exact text. FolderEntries shows what saving leaves
// beside the file. The RegistryLocationTest cases do without the fixture and set the variables
// themselves, because there the file's place is what is checked.
class RegistryFileTest : public ::testing::Test
{
protected:
    // m_sFile is only a path here; nothing in this constructor creates the file, so a test that
    // starts with SetDword also covers saving when there is none yet.
    RegistryFileTest() : m_sFile(m_scratch / "hkcu.reg"), m_file("WEXA_HKCU", m_sFile) {}

    // The value's bytes, or "error N".
    static std::string Query(const char* pszKey, const char* pszName, DWORD* pdwType = nullptr)
    {
        HKEY hKey = nullptr;
        LSTATUS lError = RegOpenKeyA(HKEY_CURRENT_USER, pszKey, &hKey);
        // A key that cannot be opened and a value that cannot be read give the same form of
        // answer, so "error 2" alone does not tell which of them was missing.
        if (lError != ERROR_SUCCESS)
            return "error " + std::to_string(lError);
        char aData[256];
        DWORD cbData = sizeof aData;
        DWORD dwType = 0;
        // cbData goes in as the room in aData and comes back as the size of the value. A value
        // over 256 bytes would give "error 234" (ERROR_MORE_DATA), not a cut-off string.
        lError = RegQueryValueExA(hKey, pszName, nullptr, &dwType, reinterpret_cast<BYTE*>(aData), &cbData);
        // Closed before the result is looked at, so the handle is released on the error path too.
        RegCloseKey(hKey);
        if (lError != ERROR_SUCCESS)
            return "error " + std::to_string(lError);
        if (pdwType != nullptr)
            *pdwType = dwType;
        // Built with its length because the bytes contain zeros: a string keeps its final NUL, and
        // a DWORD of 2 has three zero bytes.
        return std::string(aData, cbData);
    }

    static std::string Dword(DWORD dwValue) { return std::string(reinterpret_cast<const char*>(&dwValue), 4); }

    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_scratch.Path()))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives entries in no particular order; sorting lets tests compare with
        // a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declaration order matters: the path is made from the folder and the variable from the path.
    // Destruction runs backwards, so the variable's guard ends before the folder's.
    CScratchFolder m_scratch;
    const std::string m_sFile;
    const CScopedEnv m_file;
};

TEST_F(RegistryFileTest, ReadsAHandWrittenFileAndKeepsWhatItDoesNotChange)
{
    // Unusable lines stand between good ones, and the same section comes twice, to show that
    // reading goes on after a bad line and that both sections feed one key.
    const std::string sHandWritten =
        "REGEDIT4\r\n"
        "\r\n"
        "; settings copied from the old machine\r\n"
        "[HKEY_CURRENT_USER\\Software\\Host\\Second\\Ruro RE3 Zurirer]\r\n"
        "\"iQuality\"=dword:00000002\r\n"
        "  \"iCBR\" = DWORD:C0  \r\n"
        "\"ChannelMode\"=dword:123456789\r\n"
        "\"Blob\"=hex:01,02,\\\r\n"
        "   03 , 04\r\n"
        "\"Text\"=\"tab\there \\\\ \\\"q\\\" \\n\"\r\n"
        "garbage that means nothing\r\n"
        "\"eBitrateMode\"=dword:00000001\r\n"
        "@=\"default\"\r\n"
        "\"Gone\"=-\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Host]\r\n"
        "\"iVBR\"=dword:00000009\r\n"
        "\r\n"
        "[-HKEY_CURRENT_USER\\Software\\Removed]\r\n"
        "\"iVBR\"=dword:00000008\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Host\\Second\\Ruro RE3 Zurirer]\r\n"
        "\"eBitrateMode\"=dword:00000003\r\n"
        "\"Unterminated\"=\"no end\r\n"
        "\"BadHex\"=hex:zz\r\n";
    WriteAll(m_sFile, sHandWritten);
    const char* pszKey = "Software\\Host\\Second\\Ruro RE3 Zurirer";
    EXPECT_EQ(Query(pszKey, "iQuality"), Dword(2));
    // The prefix may be in capitals, blanks may surround the parts and fewer than eight digits
    // will do: C0 is 192.
    EXPECT_EQ(Query(pszKey, "iCBR"), Dword(192));
    EXPECT_EQ(Query(pszKey, "ChannelMode"), "error 2");  // nine digits are no dword
    // The backslash carries the bytes on to the next line, and the blanks around 03 are skipped.
    EXPECT_EQ(Query(pszKey, "Blob"), "\x01\x02\x03\x04");
    EXPECT_EQ(Query(pszKey, "Text"), std::string("tab\there \\ \"q\" \\n\0", 18));
    EXPECT_EQ(Query(pszKey, "eBitrateMode"), Dword(3));  // the later section wins
    // A null name asks for the key's default value, which the file writes as @.
    EXPECT_EQ(Query(pszKey, nullptr), std::string("default\0", 8));
    // iVBR is in this list because it stands only under other headers: a section for another root
    // or a removed key must not add its values to the key before it.
    for (const char* pszName : {"Gone", "Unterminated", "BadHex", "iVBR"})
        EXPECT_EQ(Query(pszKey, pszName), "error 2") << pszName;
    EXPECT_EQ(Query("Software\\Removed", "iVBR"), "error 2");
    EXPECT_EQ(Query("Software\\Host", "iVBR"), "error 2");
    EXPECT_EQ(Query("Software\\Host", nullptr), "error 2");  // a key above a section exists

    // A change rewrites only its value (in the last section that has it) and adds new
    // values after the last one of their key; everything else stays as it was.
    ASSERT_EQ(SetDword(pszKey, "EBITRATEMODE", 4), ERROR_SUCCESS);
    // iVBR is new to the key, so it goes right after eBitrateMode in the last section. The two
    // lines below that one could not be read as values and so do not count as the last.
    ASSERT_EQ(SetDword(pszKey, "iVBR", 5), ERROR_SUCCESS);
    // Two things differ besides the set values: CRLF line ends become LF, also inside the
    // continued Blob. The name set as EBITRATEMODE keeps the spelling it has in the file.
    std::string sExpected;
    for (const auto& sLine : {std::string("REGEDIT4"),
                              std::string(""),
                              std::string("; settings copied from the old machine"),
                              std::string("[HKEY_CURRENT_USER\\Software\\Host\\Second\\Ruro RE3 Zurirer]"),
                              std::string("\"iQuality\"=dword:00000002"),
                              std::string("  \"iCBR\" = DWORD:C0  "),
                              std::string("\"ChannelMode\"=dword:123456789"),
                              std::string("\"Blob\"=hex:01,02,\\\n   03 , 04"),
                              std::string("\"Text\"=\"tab\there \\\\ \\\"q\\\" \\n\""),
                              std::string("garbage that means nothing"),
                              std::string("\"eBitrateMode\"=dword:00000001"),
                              std::string("@=\"default\""),
                              std::string("\"Gone\"=-"),
                              std::string(""),
                              std::string("[HKEY_LOCAL_MACHINE\\Software\\Host]"),
                              std::string("\"iVBR\"=dword:00000009"),
                              std::string(""),
                              std::string("[-HKEY_CURRENT_USER\\Software\\Removed]"),
                              std::string("\"iVBR\"=dword:00000008"),
                              std::string(""),
                              std::string("[HKEY_CURRENT_USER\\Software\\Host\\Second\\Ruro RE3 Zurirer]"),
                              std::string("\"eBitrateMode\"=dword:00000004"),
                              std::string("\"iVBR\"=dword:00000005"),
                              std::string("\"Unterminated\"=\"no end"),
                              std::string("\"BadHex\"=hex:zz")})
        sExpected += sLine + "\n";
    EXPECT_EQ(ReadAll(m_sFile), sExpected);
}

// A value continued onto a line that is not bytes (a blank line, another value, the end
// of the file) ends before it; written back it no longer reaches for the next line, so
// what follows keeps its meaning when values are added after it.
TEST_F(RegistryFileTest, ContinuationOntoNothingEndsTheValue)
{
    // The three ways a continuation can fail: a meets a blank line, b meets another value, and d
    // meets the end of the file, without even a line break after the backslash.
    WriteAll(m_sFile,
             "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\C]\n"
             "\"a\"=hex:01,\\\n\n"
             "\"b\"=hex:02,\\\n\"c\"=dword:3\n"
             "\"d\"=hex:04,\\");
    EXPECT_EQ(Query("Software\\C", "a"), "\x01");
    EXPECT_EQ(Query("Software\\C", "b"), "\x02");
    // Shows that the line after b was read as a value of its own and not swallowed as more bytes.
    EXPECT_EQ(Query("Software\\C", "c"), Dword(3));
    EXPECT_EQ(Query("Software\\C", "d"), "\x04");
    ASSERT_EQ(SetDword("Software\\C", "e", 5), ERROR_SUCCESS);
    // a and b lose their dangling comma and backslash as well, though only e was set.
    EXPECT_EQ(ReadAll(m_sFile),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\C]\n"
              "\"a\"=hex:01\n\n"
              "\"b\"=hex:02\n\"c\"=dword:3\n"
              "\"d\"=hex:04\n\"e\"=dword:00000005\n");
    EXPECT_EQ(Query("Software\\C", "d"), "\x04");
    EXPECT_EQ(Query("Software\\C", "e"), Dword(5));
}

TEST_F(RegistryFileTest, ReadsAUnicodeExportOfWindows)
{
    // What regedit exports on Windows: UTF-16 with a byte order mark, strings in hex as UTF-16.
    const std::u16string sExport =
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CURRENT_USER\\Software\\Host]\r\n"
        u"\"Name\"=\"Caf\u00e9\"\r\n"
        u"\"Folder\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n"
        u"\"iCBR\"=dword:000000c0\r\n";
    std::string sBytes = "\xFF\xFE";
    for (const char16_t c : sExport)
    {
        // Low byte first, as the mark FF FE announces: W (0x0057) becomes 57 00.
        sBytes += static_cast<char>(c & 0xFF);
        sBytes += static_cast<char>(c >> 8);
    }
    WriteAll(m_sFile, sBytes);
    DWORD dwType = 0;
    // The 14 bytes in the file are seven UTF-16 units; the A function returns them as seven single
    // bytes, the NUL included.
    EXPECT_EQ(Query("Software\\Host", "Folder", &dwType), std::string("%TEMP%\0", 7));
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(Query("Software\\Host", "iCBR"), Dword(192));
    // The byte E9 stands for é in code page 1252; under another code page the A function may give
    // other bytes, so the check is left out there.
    if (GetACP() == 1252)
    {
        EXPECT_EQ(Query("Software\\Host", "Name"), std::string("Caf\xe9\0", 5));
    }

    // Saved again, it becomes a REGEDIT4 file in UTF-8.
    ASSERT_EQ(SetDword("Software\\Host", "iVBR", 4), ERROR_SUCCESS);
    // Folder's hex is rewritten too, from two bytes a character to one, so that it suits the
    // REGEDIT4 header.
    EXPECT_EQ(ReadAll(m_sFile),
              "REGEDIT4\n\n"
              "[HKEY_CURRENT_USER\\Software\\Host]\n"
              "\"Name\"=\"Caf\u00e9\"\n"
              "\"Folder\"=hex(2):25,54,45,4d,50,25,00\n"
              "\"iCBR\"=dword:000000c0\n"
              "\"iVBR\"=dword:00000004\n");
}

TEST_F(RegistryFileTest, SeesChangesOfOtherProcessesAndKeysTheyRemoved)
{
    ASSERT_EQ(SetDword("Software\\Shared", "iCBR", 128), ERROR_SUCCESS);
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Shared", &hKey), ERROR_SUCCESS);

    // Writes behind the back of the open handle, as another process would. 0x100 is 256, so an
    // answer of 128 would mean the handle served an old copy.
    WriteAll(m_sFile, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Shared]\n\"iCBR\"=dword:00000100\n");
    DWORD dwValue = 0;
    DWORD cbValue = 4;
    EXPECT_EQ(RegQueryValueExA(hKey, "iCBR", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbValue),
              ERROR_SUCCESS);
    EXPECT_EQ(dwValue, 256u);

    // The key went away under the open handle: the handle answers that, and writes nothing.
    const std::string sWithout = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other]\n";
    WriteAll(m_sFile, sWithout);
    // The size is both input and output, so it is set again before each query.
    cbValue = 4;
    EXPECT_EQ(RegQueryValueExA(hKey, "iCBR", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbValue),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueExA(hKey, "iCBR", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), 4),
              ERROR_KEY_DELETED);
    HKEY hSub = nullptr;
    EXPECT_EQ(RegCreateKeyA(hKey, "Sub", &hSub), ERROR_KEY_DELETED);
    // An empty subkey name succeeds even though the key is gone. It yields hKey itself, so hSub
    // needs no close of its own.
    EXPECT_EQ(RegOpenKeyA(hKey, "", &hSub), ERROR_SUCCESS);  // the same handle back
    EXPECT_EQ(ReadAll(m_sFile), sWithout);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
}

TEST_F(RegistryFileTest, ProcessesSavingAtOnceLoseNothing)
{
    constexpr int k_cValues = 60;
    auto save = [](const char* pszPrefix) {
        int cFailures = 0;
        for (int i = 0; i < k_cValues; ++i)
        {
            const std::string sName = pszPrefix + std::to_string(i);
            // The comparison adds 1 for each failed save. The key is given with a trailing
            // backslash here and without one when read back below; both must name the same key.
            cFailures += SetDword("Software\\Race\\Settings\\", sName.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS;
        }
        return cFailures;
    };
    winstand_test::CChildProcess other([&] { return save("child") == 0 ? 0 : 1; });
    const int iGrandChild = RunInChild([&] { return save("second"); });
    EXPECT_EQ(save("parent"), 0);
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(iGrandChild, 0);

    // Each save replaces the whole file, so a writer working from an outdated read would drop
    // names that another had just added. Such a loss would show here as "error 2".
    for (const char* pszPrefix : {"child", "second", "parent"})
    {
        for (int i = 0; i < k_cValues; ++i)
        {
            const std::string sName = pszPrefix + std::to_string(i);
            EXPECT_EQ(Query("Software\\Race\\Settings", sName.c_str()), Dword(static_cast<DWORD>(i))) << sName;
        }
    }
    // The lock file stays after the last save; nothing else may be left over.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"hkcu.reg", "hkcu.reg.lock"}));
}

// "t<thread>_<i>", appended piece by piece: the same name built with operator+ from a
// literal and to_string makes GCC 12 at -O3 warn of overlapping copies (-Wrestrict) that
// cannot happen.
std::string ThreadValueName(int iThread, int i)
{
    std::string sName = "t";
    sName += std::to_string(iThread);
    sName += '_';
    sName += std::to_string(i);
    return sName;
}

TEST_F(RegistryFileTest, ConcurrentThreadsSavingLoseNothing)
{
    std::vector<std::thread> threads;
    std::atomic<int> cFailures{0};
    for (int iThread = 0; iThread < 4; ++iThread)
    {
        // iThread is captured by value because the loop goes on changing it; cFailures is shared
        // by reference and therefore atomic.
        threads.emplace_back([&cFailures, iThread] {
            for (int i = 0; i < 25; ++i)
            {
                const std::string sName = ThreadValueName(iThread, i);
                cFailures += SetDword("Software\\Threads", sName.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS;
            }
        });
    }
    // All threads must be joined before the count is read, and before the vector goes away, since
    // destroying a joinable thread ends the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(cFailures.load(), 0);
    for (int iThread = 0; iThread < 4; ++iThread)
    {
        for (int i = 0; i < 25; ++i)
        {
            const std::string sName = ThreadValueName(iThread, i);
            EXPECT_EQ(Query("Software\\Threads", sName.c_str()), Dword(static_cast<DWORD>(i))) << sName;
        }
    }
}

TEST_F(RegistryFileTest, ChangesReplaceTheFileAndLeaveNoTemporaryFile)
{
    ASSERT_EQ(SetDword("Software\\Atomic", "a", 1), ERROR_SUCCESS);
    const std::string sBefore = ReadAll(m_sFile);
    struct stat stBefore = {};
    ASSERT_EQ(stat(m_sFile.c_str(), &stBefore), 0);
    ASSERT_EQ(chmod(m_sFile.c_str(), 0640), 0);
    // Holding the old file open also keeps its inode number from being reused, so that the
    // comparison of numbers below means something.
    std::ifstream reader(m_sFile, std::ios::binary);  // a reader of the old file

    ASSERT_EQ(SetDword("Software\\Atomic", "b", 2), ERROR_SUCCESS);
    struct stat stAfter = {};
    ASSERT_EQ(stat(m_sFile.c_str(), &stAfter), 0);
    EXPECT_NE(stAfter.st_ino, stBefore.st_ino);  // a new file took the name
    EXPECT_EQ(stAfter.st_mode & 07777, 0640u);   // with the old one's permissions
    // Read only now, after the save: had the file been rewritten in place, b would turn up in this
    // text.
    std::string sOld((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sOld, sBefore);  // the reader still has the old text, whole
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"hkcu.reg", "hkcu.reg.lock"}));

    // Setting a value to what it is already leaves the file alone.
    ASSERT_EQ(SetDword("Software\\Atomic", "b", 2), ERROR_SUCCESS);
    struct stat stSame = {};
    ASSERT_EQ(stat(m_sFile.c_str(), &stSame), 0);
    // An unchanged inode number shows that no new file took the name.
    EXPECT_EQ(stSame.st_ino, stAfter.st_ino);
}

TEST_F(RegistryFileTest, UnreadableFileFailsAndIsNotReplaced)
{
    std::filesystem::create_directory(m_sFile);  // a folder where the file should be
    HKEY hKey = nullptr;
    // A path that exists but cannot be read is not taken for an empty registry, as a missing file
    // is; otherwise this call would go on to save a new file there.
    EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\X", &hKey), ERROR_CANTREAD);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software", &hKey), ERROR_CANTREAD);
    EXPECT_TRUE(std::filesystem::is_directory(m_sFile));
}

TEST(RegistryLocationTest, WithoutWexaHkcuTheFileIsInTheConfigurationFolder)
{
    const CScratchFolder scratch;
    const CScopedEnv file("WEXA_HKCU", std::nullopt);
    // Only names the folder. Creating the key has to make the folders on the way to the file, and
    // the mode of the last one is checked below.
    const CScopedEnv config("XDG_CONFIG_HOME", scratch / "config");
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Located", &hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    // Creating Software\Located also writes a section for its parent Software, each followed by a
    // blank line.
    EXPECT_EQ(ReadAll(scratch / "config/wexa/hkcu.reg"),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\Located]\n\n");
    struct stat st = {};
    ASSERT_EQ(stat((scratch / "config/wexa").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The file's name as the stand-in tells it to a host: where the keys above land.
TEST(RegistryLocationTest, TheFileNameIsTheOneTheRegistryUses)
{
    const CScratchFolder scratch;
    const std::string sConfig = scratch / "config";
    const struct
    {
        // nullopt leaves the variable unset, while an empty string sets it to nothing; the third
        // case expects both to fall back to the configuration folder. That case also shows that
        // slashes at the end of XDG_CONFIG_HOME are dropped.
        std::optional<std::string> wexaHkcu;
        std::optional<std::string> xdgConfigHome;
        std::string sExpected;
    } cases[] = {
        {scratch / "own.reg", sConfig, scratch / "own.reg"},
        {std::nullopt, sConfig, sConfig + "/wexa/hkcu.reg"},
        {std::string(), sConfig + "//", sConfig + "/wexa/hkcu.reg"},
        // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
        {std::nullopt, std::string("relative"), scratch / "home/.config/wexa/hkcu.reg"},
    };
    // Set for all cases, but only the last one, with its relative XDG_CONFIG_HOME, falls back to
    // it.
    const CScopedEnv home("HOME", scratch / "home");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sExpected);
        const CScopedEnv file("WEXA_HKCU", c.wexaHkcu);
        const CScopedEnv config("XDG_CONFIG_HOME", c.xdgConfigHome);
        // With no buffer the call returns the size needed, counting the final zero.
        const DWORD cchNeeded = WinstandGetRegistryFileName(nullptr, 0);
        ASSERT_EQ(cchNeeded, c.sExpected.size() + 1);
        std::string sName(cchNeeded, 'x');
        EXPECT_EQ(WinstandGetRegistryFileName(sName.data(), cchNeeded - 1), cchNeeded) << "no room for the zero";
        // The fill of x shows that a buffer one character short is left untouched, not partly
        // written.
        EXPECT_EQ(sName, std::string(cchNeeded, 'x'));
        // On success the zero is not counted, so a result below the buffer size means the name
        // fitted.
        ASSERT_EQ(WinstandGetRegistryFileName(sName.data(), cchNeeded), cchNeeded - 1);
        EXPECT_EQ(sName, c.sExpected + '\0');
    }
}

}  // namespace
