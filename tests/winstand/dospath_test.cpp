// Mapping of Windows paths to Linux paths: drives, dosdevices links, shares, separators,
// relative parts, trimming, forbidden characters and code pages.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <windows.h>
#include <winstand/dospath.h>

#include "TestSupport.h"

namespace
{

using winstand_test::CScopedEnv;
using winstand_test::CScratchFolder;

// A configuration folder with drive C: and the share \\Server\Share, and a current
// folder of its own.
class DosPathTest : public ::testing::Test
{
protected:
    DosPathTest() : m_config("XDG_CONFIG_HOME", m_scratch / "config")
    {
        const std::filesystem::path devices = m_scratch.Path() / "config/wexa/dosdevices";
        std::filesystem::create_directories(devices / "unc/Server");
        std::filesystem::create_directories(m_scratch.Path() / "cdrive");
        std::filesystem::create_directories(m_scratch.Path() / "share");
        std::filesystem::create_directories(m_scratch.Path() / "work");
        std::filesystem::create_directory_symlink(m_scratch.Path() / "cdrive", devices / "c:");
        std::filesystem::create_directory_symlink(m_scratch.Path() / "share", devices / "unc/Server/Share");
        m_sDevices = devices.string();
        m_sWork = m_scratch / "work";
        m_sOldCwd = std::filesystem::current_path().string();
        std::filesystem::current_path(m_sWork);
    }
    ~DosPathTest() override { std::filesystem::current_path(m_sOldCwd); }

    // The mapped path, or "error N".
    static std::string Map(UINT uCodePage, const char* pszDos)
    {
        SetLastError(0);
        const DWORD cchNeeded = WinstandDosPathToUnix(uCodePage, pszDos, nullptr, 0);
        if (cchNeeded == 0)
            return "error " + std::to_string(GetLastError());
        std::string sPath(cchNeeded, '\0');
        const DWORD cchPath = WinstandDosPathToUnix(uCodePage, pszDos, sPath.data(), cchNeeded);
        EXPECT_EQ(cchPath + 1, cchNeeded);
        sPath.resize(cchPath);
        return sPath;
    }

    // Puts the scratch locations in place of {DEV} and {CWD}.
    std::string Expand(std::string sText) const
    {
        for (const auto& [sKey, sValue] :
             {std::pair<std::string, std::string>{"{DEV}", m_sDevices}, {"{CWD}", m_sWork}})
        {
            for (size_t uAt = sText.find(sKey); uAt != std::string::npos; uAt = sText.find(sKey))
                sText.replace(uAt, sKey.size(), sValue);
        }
        return sText;
    }

    CScratchFolder m_scratch;
    CScopedEnv m_config;
    std::string m_sDevices;
    std::string m_sWork;
    std::string m_sOldCwd;
};

struct SPathCase
{
    const char* pszDos;
    const char* pszExpected;  // a Linux path, or "error N"
};

TEST_F(DosPathTest, MapsWindowsPathsAsWindowsResolvesThem)
{
    const SPathCase aCases[] = {
        // Z: is the root; both separators; empty parts, "." and ".." (never above the root)
        {"Z:\\music\\a.mp3", "/music/a.mp3"},
        {"z:/music/a.mp3", "/music/a.mp3"},
        {"Z:\\music\\\\sub\\.\\a.mp3", "/music/sub/a.mp3"},
        {"Z:\\a\\..\\..\\..\\b", "/b"},
        {"Z:\\", "/"},
        {"Z:\\dir\\", "/dir/"},
        // other drives through dosdevices, the letter in either case
        {"C:\\x\\y.mp3", "{DEV}/c:/x/y.mp3"},
        {"c:/x", "{DEV}/c:/x"},
        {"C:\\..\\..\\x", "{DEV}/c:/x"},
        {"C:y", "{DEV}/c:/y"},
        {"Q:\\x", "error 3"},
        // shares through dosdevices/unc, names ignoring case; ".." stays in the share
        {"\\\\server\\SHARE\\f.mp3", "{DEV}/unc/Server/Share/f.mp3"},
        {"//Server/Share/../../f", "{DEV}/unc/Server/Share/f"},
        {"\\\\?\\UNC\\server\\share\\f", "{DEV}/unc/Server/Share/f"},
        {"\\\\nobody\\share\\f", "error 53"},
        {"\\\\server\\other\\f", "error 53"},
        {"\\\\server", "error 161"},
        {"\\\\?\\Z:\\music\\a", "/music/a"},
        {"\\\\.\\COM1", "error 3"},
        // relative to the current folder, or to the root of the current drive Z:
        {"a\\b.mp3", "{CWD}/a/b.mp3"},
        {"..\\work\\b", "{CWD}/b"},
        {"Z:b", "{CWD}/b"},
        {"\\top\\b", "/top/b"},
        {"", "error 3"},
        // trailing dots and blanks: one dot from a folder, all from the last name
        {"Z:\\dir.\\song.mp3. . ", "/dir/song.mp3"},
        {"Z:\\dir..\\x", "/dir../x"},
        {"Z:\\dir \\x", "/dir /x"},
        {"Z:\\dir\\...", "/dir"},
        // characters that Windows forbids in names
        {"Z:\\a<b", "error 123"},
        {"Z:\\a>b", "error 123"},
        {"Z:\\a:b", "error 123"},
        {"Z:\\a\"b", "error 123"},
        {"Z:\\a|b", "error 123"},
        {"Z:\\a?b", "error 123"},
        {"Z:\\a*b\\c", "error 123"},
        {"Z:\\a\x01"
         "b",
         "error 123"},
        {"Z:\\a\x1f"
         "b",
         "error 123"},
        {"1:\\x", "error 123"},
        {"\\\\ser*ver\\share\\f", "error 123"},
    };
    for (const SPathCase& test : aCases)
        EXPECT_EQ(Map(1252, test.pszDos), Expand(test.pszExpected)) << "path " << test.pszDos;
}

TEST_F(DosPathTest, NullPathIsPathNotFound)
{
    EXPECT_EQ(Map(1252, nullptr), "error 3");
}

TEST_F(DosPathTest, ConvertsTheCodePageToUtf8)
{
    const struct
    {
        UINT uCodePage;
        const char* pszDos;
        const char* pszExpected;
    } aCases[] = {
        {1252, "Z:\\m\\Caf\xe9 \x80.mp3", "/m/Caf\u00e9 \u20ac.mp3"},
        {1251, "Z:\\m\\\xcf\xf0\xe8\xe2\xe5\xf2.mp3", "/m/\u041f\u0440\u0438\u0432\u0435\u0442.mp3"},
        // 0x5C is the second byte of this Shift-JIS character, not a separator
        {932, "Z:\\m\\\x95\x5c.mp3", "/m/\u8868.mp3"},
        {CP_UTF8, "Z:\\m\\\xc3\xa4.mp3", "/m/\u00e4.mp3"},
        // a byte that is no character of the code page becomes '?', which no name may hold
        {1251, "Z:\\m\\a\x98.mp3", "error 123"},
        {1252, "Z:\\m\\a\x81.mp3", "error 123"},
    };
    for (const auto& test : aCases)
        EXPECT_EQ(Map(test.uCodePage, test.pszDos), test.pszExpected) << "code page " << test.uCodePage;
}

TEST_F(DosPathTest, TooSmallBufferGivesTheSizeNeeded)
{
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(WinstandDosPathToUnix(1252, "Z:\\abc", buffer, 4), 5u);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(WinstandDosPathToUnix(1252, "Z:\\ab", buffer, 4), 3u);
    EXPECT_STREQ(buffer, "/ab");
}

}  // namespace
