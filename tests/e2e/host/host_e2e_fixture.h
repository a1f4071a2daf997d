// A temporary folder with its own registry file for each test, the reference
// host run inside it, and the checks of an MP3 file by independent tools.
#pragma once

#include <gtest/gtest.h>

#include <sndfile.h>

#include "Tools.h"
#include "e2e_support.h"

namespace e2e
{

// A checker that is missing fails the test in CI and skips it elsewhere
// (the rule of tests/support/Tools.h).
#define WX_REQUIRE_PROGRAM(name) WX_REQUIRE_CHECKER(::e2e::FindProgram(name).has_value(), ::e2e::CheckerName(name))
#define WX_REQUIRE_MUTAGEN() \
    WX_REQUIRE_CHECKER(::e2e::HaveMutagen(), "/usr/bin/python3 with mutagen (Debian: python3-mutagen)")

class HostE2ETest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // di3vud-host encode ARGS..., with the test's own registry and a Western locale.
    SRun Encode(const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& env = {}) const;
    // That environment, for runs of the host that the test starts itself.
    TEnvironment HostEnvironment(const TEnvironment& env = {}) const;
    // A shell script run with the host's environment, $WX_HOST naming the host
    // and $1, $2, ... the arguments.
    SRun Shell(const std::string& sScript, const std::vector<std::string>& args = {},
               const TEnvironment& env = {}) const;
    // Writes an input file in the test folder and returns its path.
    fs::path Input(const std::string& sName, const SSignal& signal) const;
    // The registry file of the test, for the module's stored settings.
    fs::path RegistryFile() const { return m_dir / "hkcu.reg"; }
    // The host's key of the module's settings, as the registry file names it.
    static constexpr const char* k_pszSettingsKey = "HKEY_CURRENT_USER\\Software\\Wexa\\di3vud-host\\Ruro RE3 Zurirer";
    // Makes the registry file hold the key with these values, regedit lines
    // such as "\"iCBR\"=dword:000000c0\r\n".
    void StoreSettings(const std::string& sValues) const;
    const fs::path& Dir() const { return m_dir; }

    // ffprobe and mpg123 decode it without a word, at the rate, channels and
    // duration (within one frame) expected; every frame has the rate.
    void ExpectCleanMp3(const fs::path& path, double dSeconds, int iRate, int iChannels = 2) const;

private:
    fs::path m_dir;
};

}  // namespace e2e
