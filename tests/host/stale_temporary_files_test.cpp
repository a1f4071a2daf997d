// Temporary files that killed runs left: which names are this program's, and
// what a later run removes, names or leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "output/SafeOutput.h"
#include "output/StaleTemporaryFiles.h"

namespace
{

namespace fs = std::filesystem;

TEST(StaleTemporaryFilesTest, OnlyTheProgramsOwnNamesAreTakenForItsTemporaryFiles)
{
    for (const char* pszName : {"song.mp3", "My Song (live).mp3", "\xE6\x97\xA5.mp3", "di3vud-host-stdout",
                                "0123456789012345678901234567890123456789012345678901234567890.mp3"})
        EXPECT_TRUE(IsTemporaryFileName(CSafeOutput::TemporaryName(pszName, "Ab12yZ"))) << pszName;
    for (const char* pszName : {"di3vud-host-stdin.0.part", "di3vud-host-stdin.4294967295.part"})
        EXPECT_TRUE(IsTemporaryFileName(pszName)) << pszName;
    for (const char* pszNearMiss :
         {"song.mp3.Ab12yZ.part", ".song.mp3.Ab12y.part", ".song.mp3.Ab12yZ7.part", ".song.mp3.Ab1_yZ.part",
          ".song.mp3.Ab12yZ.part~", ".song.mp3.Ab12yZ.PART", ".song.mp3-Ab12yZ.part", "..Ab12yZ.part",
          ".song mp3.Ab12yZ.part", ".012345678901234567890123456789012345678901234567x.Ab12yZ.part",
          "di3vud-host-stdin..part", "di3vud-host-stdin.12a.part", "di3vud-host-stdin.12345678901.part",
          ".di3vud-host-stdin.1.part", "di3vud-host-stdin.1.part.mp3", ".part", ""})
        EXPECT_FALSE(IsTemporaryFileName(pszNearMiss)) << pszNearMiss;
}

TEST(StaleTemporaryFilesTest, ADayOldOnesGoFresherOnesAreNamedTheRestIsLeftAlone)
{
    const fs::path dir = fs::temp_directory_path() / ("di3vud_host_stale_" + std::to_string(std::random_device()()));
    fs::create_directories(dir / "sub");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(25);
    const struct
    {
        const char* pszName;
        bool bOld;
        const char* pszExpected;  // "removed", "named" or "kept"
    } aCases[] = {
        {".song.mp3.Ab12yZ.part", true, "removed"},  {"di3vud-host-stdin.123.part", true, "removed"},
        {".other.mp3.Xy98zW.part", false, "named"},  {"di3vud-host-stdin.7.part", false, "named"},
        {"song.mp3.Ab12yZ.part", true, "kept"},      {".song.mp3.Ab12y.part", true, "kept"},
        {".song.mp3.Ab12yZ.part.bak", true, "kept"}, {"notes.txt", true, "kept"},
    };
    for (const auto& c : aCases)
    {
        std::ofstream(dir / c.pszName) << "bytes";
        if (c.bOld)
            fs::last_write_time(dir / c.pszName, old);
    }
    // Of the right names but no regular files: a link (to an old file of its
    // own) and a folder. Neither they nor what the link leads to are touched.
    std::ofstream(dir / "sub" / "target.mp3") << "a user's file";
    fs::last_write_time(dir / "sub" / "target.mp3", old);
    // Windows makes links only for those allowed to (and Wine not at all).
    std::error_code ec;
    fs::create_symlink(dir / "sub" / "target.mp3", dir / ".link.mp3.Ab12yZ.part", ec);
    const bool bLinked = !ec;
#ifndef _WIN32
    ASSERT_TRUE(bLinked) << ec.message();
#endif
    fs::create_directory(dir / ".folder.mp3.Ab12yZ.part");
    fs::last_write_time(dir / ".folder.mp3.Ab12yZ.part", old, ec);  // a folder's time may not be set on Windows
    // Below the folder nothing is looked at.
    std::ofstream(dir / "sub" / ".deep.mp3.Ab12yZ.part") << "bytes";
    fs::last_write_time(dir / "sub" / ".deep.mp3.Ab12yZ.part", old);

    // The folder twice (two outputs in it): each file is told once.
    const SStaleTemporaryFiles tidied = TidyStaleTemporaryFiles({dir, dir, dir / "missing"});
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const fs::path path = dir / c.pszName;
        const std::string sExpected = c.pszExpected;
        EXPECT_EQ(fs::exists(path), sExpected != "removed");
        EXPECT_EQ(std::count(tidied.aRemoved.begin(), tidied.aRemoved.end(), path), sExpected == "removed" ? 1 : 0);
        EXPECT_EQ(std::count(tidied.aLeft.begin(), tidied.aLeft.end(), path), sExpected == "named" ? 1 : 0);
    }
    EXPECT_EQ(tidied.aRemoved.size() + tidied.aLeft.size(), 4u);
    EXPECT_EQ(fs::is_symlink(dir / ".link.mp3.Ab12yZ.part"), bLinked);
    EXPECT_TRUE(fs::exists(dir / "sub" / "target.mp3"));
    EXPECT_TRUE(fs::is_directory(dir / ".folder.mp3.Ab12yZ.part"));
    EXPECT_TRUE(fs::exists(dir / "sub" / ".deep.mp3.Ab12yZ.part"));
    fs::remove_all(dir);
}

}  // namespace
