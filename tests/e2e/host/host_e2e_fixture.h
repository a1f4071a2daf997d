// A temporary folder with its own registry file for each test, the reference
// host run inside it, and the checks of an MP3 file by independent tools.
#pragma once

#include <gtest/gtest.h>

#include <sndfile.h>

#include "e2e_support.h"

namespace e2e
{

// Skips the test when a checker is missing (CI installs all of them).
#define WX_REQUIRE_PROGRAM(name)                                                                      \
    do                                                                                               \
    {                                                                                                \
        if (!::e2e::FindProgram(name))                                                               \
            GTEST_SKIP() << name << " is not installed (Debian: ffmpeg, mpg123); skipping this check"; \
    } while (0)
#define WX_REQUIRE_MUTAGEN()                                                                         \
    do                                                                                               \
    {                                                                                                \
        if (!::e2e::HaveMutagen())                                                                   \
            GTEST_SKIP() << "/usr/bin/python3 with mutagen is not installed (Debian: python3-mutagen)"; \
    } while (0)

class HostE2ETest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // di3vud-host encode ARGS..., with the test's own registry and a Western locale.
    SRun Encode(const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& env = {}) const;
    // Writes an input file in the test folder and returns its path.
    fs::path Input(const std::string& sName, const SSignal& signal) const;
    // The registry file of the test, for the module's stored settings.
    fs::path RegistryFile() const { return m_dir / "hkcu.reg"; }
    const fs::path& Dir() const { return m_dir; }

    // ffprobe and mpg123 decode it without a word, at the rate, channels and
    // duration (within one frame) expected; every frame has the rate.
    void ExpectCleanMp3(const fs::path& path, double dSeconds, int iRate, int iChannels = 2) const;

private:
    fs::path m_dir;
};

}  // namespace e2e
