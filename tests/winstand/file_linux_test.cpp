// The file functions' cases that need Linux itself or the stand-in's own
// configuration: the descriptor behind a handle (/proc) and the drive and share
// links in the stand-in's dosdevices folder. Not built for Windows.
#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "file_test.h"

namespace
{

using winstand_test::CScopedEnv;
using winstand_test::FileTest;
using winstand_test::ReadAll;

// Descriptors of the process that refer to sPath, with their open flags.
std::vector<int> FlagsOfDescriptorsFor(const std::string& sPath)
{
    std::vector<int> flags;
    // Each entry in /proc/self/fd is a symbolic link named after a descriptor number and pointing
    // at the open file.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        // The error_code overload does not throw when a descriptor is gone by the time its link is
        // read, such as the iterator's own; the path is then empty and does not match.
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string() != sPath)
            continue;
        const std::string sInfo = ReadAll("/proc/self/fdinfo/" + entry.path().filename().string());
        const size_t uAt = sInfo.find("flags:");
        // The number starts 6 characters after the start of "flags:"; strtol skips the blanks
        // before it and reads it in base 8, as fdinfo prints it in octal.
        if (uAt != std::string::npos)
            flags.push_back(static_cast<int>(std::strtol(sInfo.c_str() + uAt + 6, nullptr, 8)));
    }
    return flags;
}

// The lookup compares link text, so Unix("f") has to be spelled as the kernel resolves it. The
// first count must be 1, which also shows that the empty result after the close means something.
TEST_F(FileTest, DescriptorIsCloseOnExecAndClosedWithTheHandle)
{
    const HANDLE hFile = Open(Dos("f"), GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    const std::vector<int> flags = FlagsOfDescriptorsFor(Unix("f"));
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_NE(flags[0] & O_CLOEXEC, 0);
    EXPECT_EQ(flags[0] & O_NONBLOCK, 0);
    EXPECT_TRUE(CloseHandle(hFile));
    EXPECT_TRUE(FlagsOfDescriptorsFor(Unix("f")).empty());
}

TEST_F(FileTest, DrivesAndSharesReachTheirLinkedFolders)
{
    // Set before the first open below, and kept until the test ends, so that drive and share
    // lookups use this folder.
    const CScopedEnv config("XDG_CONFIG_HOME", Unix("config"));
    const std::filesystem::path devices = m_scratch.Path() / "config/wexa/dosdevices";
    std::filesystem::create_directories(devices / "unc/nas");
    std::filesystem::create_directories(Unix("d-drive/music"));
    std::filesystem::create_directories(Unix("nas-music"));
    std::filesystem::create_directory_symlink(Unix("d-drive"), devices / "d:");
    std::filesystem::create_directory_symlink(Unix("nas-music"), devices / "unc/nas/music");

    // "Music\.." cancels out, and NAS\Music has to find the link nas/music although the case
    // differs.
    for (const auto& [sDos, sUnix] :
         {std::pair<std::string, std::string>{"d:\\Music\\..\\music\\a.mp3", "d-drive/music/a.mp3"},
          {"\\\\NAS\\Music\\b.mp3", "nas-music/b.mp3"}})
    {
        const HANDLE hFile = Open(sDos, GENERIC_WRITE, 0, CREATE_ALWAYS);
        ASSERT_NE(hFile, INVALID_HANDLE_VALUE) << sDos << " error " << GetLastError();
        // The content is the case's own Windows path, so a file reached through the wrong link
        // would show.
        EXPECT_TRUE(Write(hFile, sDos));
        EXPECT_TRUE(CloseHandle(hFile));
        EXPECT_EQ(ReadAll(Unix(sUnix)), sDos);
    }
    // No e: link was made, so the drive itself is missing and the error is about the path, not the
    // file.
    EXPECT_EQ(Open("E:\\a.mp3", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
