/*
 * Gives each test a fresh folder under /tmp and runs programs against files in it. SetUp makes the
 * folder, and the registry file, the configuration folder and the input signals take their paths
 * from it, so one test's settings do not reach another. Encode and Shell both start their program
 * with the environment that HostEnvironment builds. ExpectCleanMp3 reads a written file four ways:
 * with the frame reader, ffprobe, mpg123 and ffmpeg.
 */
#include "host_e2e_fixture.h"

#include <unistd.h>

#include <fstream>

namespace e2e
{

void HostE2ETest::StoreSettings(const std::string& sValues) const
{
    // Opening the stream truncates the file, so the values given here replace those of an earlier
    // call.
    std::ofstream reg(RegistryFile(), std::ios::binary);
    reg << "REGEDIT4\r\n\r\n[" << k_pszSettingsKey << "]\r\n" << sValues << "\r\n";
}

void HostE2ETest::SetUp()
{
    char szDir[] = "/tmp/di3vud_host_e2e.XXXXXX";
    ASSERT_NE(mkdtemp(szDir), nullptr);
    m_dir = szDir;
}

void HostE2ETest::TearDown()
{
    // With an error code remove_all does not throw; a folder that cannot be deleted leaves the
    // test's result alone.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

SRun HostE2ETest::Encode(const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env) const
{
    std::vector<std::string> argv = {WX_HOST_BINARY, "encode"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, HostEnvironment(env));
}

TEnvironment HostE2ETest::HostEnvironment(const TEnvironment& env) const
{
    TEnvironment allEnv = {
        {"WEXA_HKCU", RegistryFile().string()},
        {"XDG_CONFIG_HOME", (m_dir / "config").string()},
        {"LC_ALL", "en_US.UTF-8"},
        {"WX_HOST", WX_HOST_BINARY},
    };
    allEnv.insert(allEnv.end(), env.begin(), env.end());
    return allEnv;
}

SRun HostE2ETest::Shell(const std::string& sScript, const std::vector<std::string>& args, const TEnvironment& env) const
{
    // The sh after the script becomes $0, so that args start at $1.
    std::vector<std::string> argv = {"/bin/sh", "-c", sScript, "sh"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, HostEnvironment(env));
}

fs::path HostE2ETest::Input(const std::string& sName, const SSignal& signal) const
{
    const fs::path path = m_dir / sName;
    std::string sError;
    // A failed write is reported, yet the path is still returned: ASSERT_TRUE needs a void
    // function.
    EXPECT_TRUE(WriteSignal(path, signal, sError)) << sName << ": " << sError;
    return path;
}

void HostE2ETest::ExpectCleanMp3(const fs::path& path, double dSeconds, int iRate, int iChannels) const
{
    SCOPED_TRACE(path.string());
    std::vector<SFrameHeader> aFrames;
    std::string sError;
    ASSERT_TRUE(ReadFrames(path, aFrames, sError)) << sError;
    ASSERT_FALSE(aFrames.empty());
    for (const SFrameHeader& frame : aFrames)
        ASSERT_EQ(frame.iSampleRate, iRate) << "frame at byte " << frame.offset;
    // One frame's length is the tolerance below: 1152 samples at 44100 Hz are about 0.026 s.
    const double dFrame = static_cast<double>(aFrames.back().Samples()) / iRate;

    const SProbe probe = Probe(path);
    EXPECT_EQ(probe.iExit, 0);
    EXPECT_EQ(probe.sErr, "");
    EXPECT_EQ(probe.Field("codec_name"), "mp3");
    EXPECT_EQ(probe.Field("sample_rate"), std::to_string(iRate));
    EXPECT_EQ(probe.Field("channels"), std::to_string(iChannels));
    if (aFrames.front().bInfoFrame)
    {
        EXPECT_NEAR(probe.AudioDuration(), dSeconds, dFrame) << "start " << probe.Field("start_time");
    }
    else
    {
        // Frames too small to hold the summary frame (a low bitrate): the
        // file cannot tell the encoder's delay, which players then play.
        EXPECT_GE(probe.AudioDuration(), dSeconds - dFrame);
        EXPECT_LE(probe.AudioDuration(), dSeconds + 4 * dFrame);
    }

    // mpg123 notes every junk byte, bad header or resync on stderr.
    const SRun mpg123 = RunProgram({"mpg123", "-t", path.string()});
    EXPECT_EQ(mpg123.iExit, 0);
    // Some words lack their first letter so that Warning and warning both match.
    for (const char* pszWord : {"Note:", "arning", "rror", "Illegal", "resync"})
        EXPECT_EQ(mpg123.sErr.find(pszWord), std::string::npos) << mpg123.sErr;

    // A full decode, checking the CRC of frames that have one.
    const SRun ffmpeg = RunProgram(
        {"ffmpeg", "-nostdin", "-v", "error", "-err_detect", "crccheck", "-i", path.string(), "-f", "null", "-"});
    EXPECT_EQ(ffmpeg.iExit, 0);
    EXPECT_EQ(ffmpeg.sErr, "");
}

}  // namespace e2e
