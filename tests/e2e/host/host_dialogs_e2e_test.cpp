// The host's dialog commands: `configure` worked by keys on a real terminal
// (tmux), `configure --set` without any terminal, `about`, and the clean
// failure of a dialog that no one could see.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

int CountLines(const std::string& s)
{
    int n = 0;
    for (const char ch : s)
        n += ch == '\n' ? 1 : 0;
    return n;
}

// A host command on a terminal of its own: a tmux server of the test (its
// own socket in the test's folder) with one window (80 x 24 unless given) that runs the
// command, its standard output and error going to files and its exit status
// to a third when it ends.
class CTerminalRun
{
public:
    CTerminalRun(const fs::path& dir, const TEnvironment& env, const std::vector<std::string>& args, int nCols = 80,
                 int nRows = 24)
        : m_socket(dir / "tmux.socket"), m_out(dir / "out.txt"), m_err(dir / "err.txt"), m_status(dir / "status.txt")
    {
        std::string sCommand = "env";
        for (const auto& [sName, sValue] : env)
            sCommand += " '" + sName + "=" + sValue + "'";
        sCommand += " TERM=tmux-256color '" + std::string(WX_HOST_BINARY) + "'";
        for (const std::string& sArg : args)
            sCommand += " '" + sArg + "'";
        sCommand += " >'" + m_out.string() + "' 2>'" + m_err.string() + "'; echo $? >'" + m_status.string() +
                    ".part'; mv '" + m_status.string() + ".part' '" + m_status.string() + "'";
        m_bStarted =
            Tmux({"new-session", "-d", "-x", std::to_string(nCols), "-y", std::to_string(nRows), "sh", "-c", sCommand})
                .iExit == 0;
    }
    ~CTerminalRun() { Tmux({"kill-server"}); }
    CTerminalRun(const CTerminalRun&) = delete;
    CTerminalRun& operator=(const CTerminalRun&) = delete;

    bool Started() const { return m_bStarted; }

    // The terminal grows or shrinks as a user would drag its window.
    void Resize(int nCols, int nRows)
    {
        Tmux({"resize-window", "-x", std::to_string(nCols), "-y", std::to_string(nRows)});
    }

    // Keys in tmux's names (Tab, BTab, Down, Space, Enter, Escape, F4, M-Down).
    void Send(const std::string& sKey) { Tmux({"send-keys", sKey}); }

    // The screen's text; with bLooks the terminal's escape sequences for
    // reverse video, dimming and the like stay in.
    std::string Screen(bool bLooks = false)
    {
        return Tmux(bLooks ? std::vector<std::string>{"capture-pane", "-p", "-e"}
                           : std::vector<std::string>{"capture-pane", "-p"})
            .sOut;
    }

    // Waits until the screen shows (or, with bShown false, no longer shows)
    // the text; false when it never does within the grace time.
    bool WaitForScreen(const std::string& sText, bool bShown = true, bool bLooks = false)
    {
        for (int i = 0; i < k_iGraceSteps; ++i)
        {
            if ((Screen(bLooks).find(sText) != std::string::npos) == bShown)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(k_iStepMs));
        }
        return false;
    }

    // Waits for the command's end; its exit status, or -1 when it never ends.
    int WaitForExit()
    {
        for (int i = 0; i < k_iGraceSteps; ++i)
        {
            if (fs::exists(m_status))
                return std::stoi(ReadText(m_status));
            std::this_thread::sleep_for(std::chrono::milliseconds(k_iStepMs));
        }
        return -1;
    }

    std::string Out() const { return ReadText(m_out); }
    std::string Err() const { return ReadText(m_err); }

private:
    static constexpr int k_iStepMs = 50;
    static constexpr int k_iGraceSteps = 200;

    SRun Tmux(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"tmux", "-S", m_socket.string(), "-f", "/dev/null"});
        return RunProgram(args);
    }

    fs::path m_socket, m_out, m_err, m_status;
    bool m_bStarted = false;
};

#define WX_REQUIRE_TMUX() WX_REQUIRE_PROGRAM("tmux")

class HostDialogsTest : public HostE2ETest
{
protected:
    SRun Host(const std::vector<std::string>& args) const
    {
        std::vector<std::string> argv = {WX_HOST_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, HostEnvironment());
    }
};

// ---------------------------------------------------------------------------
// On a terminal

TEST_F(HostDialogsTest, ConfigureOnATerminalIsWorkedByKeysAndOkSavesWhatTheyChose)
{
    WX_REQUIRE_TMUX();
    CTerminalRun run(Dir(), HostEnvironment(), {"configure"});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForScreen("MP3 Settings")) << run.Screen();
    // Collapsed: the expert part is cut off; the default button is marked.
    EXPECT_EQ(run.Screen().find("Original bit"), std::string::npos) << run.Screen();
    EXPECT_NE(run.Screen().find("<    OK     >"), std::string::npos) << run.Screen();

    // The focus starts on the quality list: Down chooses the next entries.
    run.Send("Down");
    run.Send("Down");
    ASSERT_TRUE(run.WaitForScreen("[7 ")) << run.Screen();
    // F4 opens the list, Up moves in it, Enter closes it with that entry and
    // leaves the dialog open.
    run.Send("F4");
    ASSERT_TRUE(run.WaitForScreen("|9 (lowest/fastest)")) << run.Screen();
    run.Send("Up");
    run.Send("Enter");
    ASSERT_TRUE(run.WaitForScreen("|9 (lowest/fastest)", false)) << run.Screen();
    EXPECT_NE(run.Screen().find("[6 "), std::string::npos) << run.Screen();
    // Alt+Down opens it too; Escape closes it with the entry it opened on,
    // and the dialog stays.
    run.Send("M-Down");
    ASSERT_TRUE(run.WaitForScreen("|9 (lowest/fastest)")) << run.Screen();
    run.Send("Down");
    run.Send("Escape");
    ASSERT_TRUE(run.WaitForScreen("|9 (lowest/fastest)", false)) << run.Screen();
    EXPECT_NE(run.Screen().find("[6 "), std::string::npos) << run.Screen();

    // Tab: the bitrate list has the focus, shown in reverse video.
    run.Send("Tab");
    ASSERT_TRUE(run.WaitForScreen("\x1b[7m128 kBit", true, true)) << run.Screen(true);
    run.Send("Down");
    ASSERT_TRUE(run.WaitForScreen("[160 kBit")) << run.Screen();

    // Three more to the expert toggle (the variable bitrate list is disabled
    // and skipped), Space expands the dialog, Tab goes on to its first check box.
    for (int i = 0; i < 4; ++i)
        run.Send("Tab");
    run.Send("Space");
    ASSERT_TRUE(run.WaitForScreen("[ ] Original bit")) << run.Screen();
    EXPECT_NE(run.Screen().find("Expert <<"), std::string::npos) << run.Screen();
    run.Send("Tab");
    run.Send("Space");
    ASSERT_TRUE(run.WaitForScreen("[x] Original bit")) << run.Screen();
    // Shift+Tab back to the toggle, and Enter is OK's.
    run.Send("BTab");
    ASSERT_TRUE(run.WaitForScreen("7m[ Expert << ]", true, true)) << run.Screen(true);
    run.Send("Enter");

    ASSERT_EQ(run.WaitForExit(), 0) << run.Err();
    const std::string sOut = run.Out();
    for (const char* pszLine : {"quality=6\n", "bitrate=cbr:160\n", "mode=stereo\n", "original=on\n", "crc=off\n"})
        EXPECT_NE(sOut.find(pszLine), std::string::npos) << pszLine << " in:\n" << sOut;
    const std::string sStored = ReadText(RegistryFile());
    for (const char* pszValue :
         {"\"iQuality\"=dword:00000006", "\"iCBR\"=dword:000000a0", "\"bOriginal\"=dword:00000001"})
        EXPECT_NE(sStored.find(pszValue), std::string::npos) << pszValue << " in:\n" << sStored;
}

TEST_F(HostDialogsTest, EscapeOnATerminalCancelsAndKeepsTheStoredSettings)
{
    WX_REQUIRE_TMUX();
    ASSERT_EQ(Host({"configure", "--set", "quality=3"}).iExit, 0);
    const std::string sStoredBefore = ReadText(RegistryFile());
    CTerminalRun run(Dir(), HostEnvironment(), {"configure"});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForScreen("MP3 Settings")) << run.Screen();
    run.Send("Down");
    run.Send("Down");
    run.Send("Down");
    ASSERT_TRUE(run.WaitForScreen("[6 ")) << run.Screen();
    run.Send("Escape");
    EXPECT_EQ(run.WaitForExit(), 1);  // cancelled: a status of its own
    EXPECT_EQ(run.Err(), "di3vud-host: cancelled; nothing changed\n");
    EXPECT_EQ(run.Out(), "");
    EXPECT_EQ(ReadText(RegistryFile()), sStoredBefore);
}

// On a terminal too small for it the dialog says what it needs and takes no
// key but Escape; grown, the terminal shows it whole.
TEST_F(HostDialogsTest, ATerminalTooSmallSaysWhatItNeedsAndChangesNothing)
{
    WX_REQUIRE_TMUX();
    ASSERT_EQ(Host({"configure", "--set", "quality=3"}).iExit, 0);
    const std::string sStoredBefore = ReadText(RegistryFile());
    for (const bool bGrow : {false, true})
    {
        SCOPED_TRACE(bGrow ? "grown" : "cancelled");
        fs::remove(Dir() / "status.txt");  // the first run's
        CTerminalRun run(Dir(), HostEnvironment(), {"configure"}, 50, 15);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForScreen("The dialog needs a terminal of ")) << run.Screen();
        EXPECT_NE(run.Screen().find("this one is 50 x 15"), std::string::npos) << run.Screen();
        EXPECT_EQ(run.Screen().find("MP3 Settings"), std::string::npos) << run.Screen();
        // Keys that would work the dialog are not taken blind.
        run.Send("Down");
        run.Send("Enter");
        if (bGrow)
        {
            run.Resize(80, 24);
            ASSERT_TRUE(run.WaitForScreen("MP3 Settings")) << run.Screen();
            EXPECT_NE(run.Screen().find("[3 "), std::string::npos) << run.Screen();
        }
        run.Send("Escape");
        EXPECT_EQ(run.WaitForExit(), 1);
        EXPECT_EQ(run.Err(), "di3vud-host: cancelled; nothing changed\n");
        EXPECT_EQ(ReadText(RegistryFile()), sStoredBefore);
    }
}

TEST_F(HostDialogsTest, AboutOnATerminalShowsTheBoxUntilOk)
{
    WX_REQUIRE_TMUX();
    CTerminalRun run(Dir(), HostEnvironment(), {"about"});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForScreen("Version 1.0")) << run.Screen();
    EXPECT_NE(run.Screen().find("http://lame.sourceforge.net"), std::string::npos) << run.Screen();
    // Every text whole on an 80 x 24 terminal.
    EXPECT_NE(run.Screen().find("This software is based on the Lame encoder"), std::string::npos) << run.Screen();
    run.Send("Enter");
    EXPECT_EQ(run.WaitForExit(), 0) << run.Err();
}

// ---------------------------------------------------------------------------
// Without a terminal

TEST_F(HostDialogsTest, ConfigureSetWorksTheDialogAndPrintsWhatIsStored)
{
    const struct
    {
        std::vector<std::string> sets;
        std::vector<std::string> expectedLines;
        std::vector<std::string> expectedStored;
    } cases[] = {
        {{"quality=2", "bitrate=cbr:192", "mode=joint"},
         {"quality=2", "bitrate=cbr:192", "mode=joint", "original=off", "padding=no"},
         {"\"iQuality\"=dword:00000002", "\"iCBR\"=dword:000000c0", "\"ChannelMode\"=dword:00000001"}},
        {{"bitrate=vbr:3", "mode=mono"},
         {"quality=5", "bitrate=vbr:3", "mode=mono"},
         {"\"eBitrateMode\"=dword:00000001", "\"iVBR\"=dword:00000003", "\"ChannelMode\"=dword:00000003"}},
        {{"original=on", "private=on", "copyright=on", "crc=on", "padding=adjust"},
         {"original=on", "private=on", "copyright=on", "crc=on", "padding=adjust", "bitrate=cbr:128"},
         {"\"bOriginal\"=dword:00000001", "\"bWriteCRC\"=dword:00000001", "\"ePaddingType\"=dword:00000002"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sets.front());
        fs::remove(RegistryFile());
        std::vector<std::string> args = {"configure"};
        for (const std::string& sSet : c.sets)
            args.insert(args.end(), {"--set", sSet});
        const SRun run = Host(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(CountLines(run.sOut), 8) << run.sOut;
        for (const std::string& sLine : c.expectedLines)
            EXPECT_NE(run.sOut.find(sLine + "\n"), std::string::npos) << sLine << " in:\n" << run.sOut;
        const std::string sStored = ReadText(RegistryFile());
        for (const std::string& sValue : c.expectedStored)
            EXPECT_NE(sStored.find(sValue), std::string::npos) << sValue << " in:\n" << sStored;
    }
}

// settings --reset sets the defaults in the dialog and stores them, whatever
// was stored before.
TEST_F(HostDialogsTest, SettingsResetStoresTheDefaults)
{
    ASSERT_EQ(Host({"configure", "--set", "quality=2", "--set", "bitrate=vbr:7", "--set", "mode=mono", "--set",
                    "crc=on", "--set", "padding=all"})
                  .iExit,
              0);
    const SRun run = Host({"settings", "--reset"});
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_NE(run.sOut.find("quality 5 (good/fast), constant 128 kbit/s, stereo"), std::string::npos) << run.sOut;
    const std::string sStored = ReadText(RegistryFile());
    for (const char* pszValue : {"\"iQuality\"=dword:00000005", "\"eBitrateMode\"=dword:00000000",
                                 "\"iCBR\"=dword:00000080", "\"iVBR\"=dword:00000005", "\"ChannelMode\"=dword:00000000",
                                 "\"bWriteCRC\"=dword:00000000", "\"ePaddingType\"=dword:00000000"})
        EXPECT_NE(sStored.find(pszValue), std::string::npos) << pszValue << " in:\n" << sStored;
}

TEST_F(HostDialogsTest, FailuresChangeNothingAndSayWhyInOneLine)
{
    // A wrong command line, a value the dialog does not offer included, is a
    // usage error (2); a dialog that cannot be shown is the module's (5).
    const struct
    {
        std::vector<std::string> args;
        const char* pszMessage;
        int iExit;
    } cases[] = {
        {{"configure"}, "no terminal to show the dialog on", 5},
        {{"about"}, "no terminal to show the dialog on", 5},
        {{"configure", "--set", "bitrate=cbr:193"}, "offers no constant bitrate 193", 2},
        {{"configure", "--set", "quality=10"}, "is not a quality of 0 to 9", 2},
        {{"configure", "--set", "mode=surround"}, "is not one of stereo, joint, mono", 2},
        {{"configure", "--set", "volume=11"}, "unknown setting 'volume'", 2},
        {{"configure", "--set"}, "--set: 1 required NAME=VALUE missing", 2},
    };
    ASSERT_EQ(Host({"configure", "--set", "quality=3", "--set", "bitrate=vbr:2"}).iExit, 0);
    const std::string sStoredBefore = ReadText(RegistryFile());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszMessage);
        const SRun run = Host(c.args);
        EXPECT_EQ(run.iExit, c.iExit);
        EXPECT_EQ(CountLines(run.sErr), 1) << run.sErr;
        EXPECT_NE(run.sErr.find(c.pszMessage), std::string::npos) << run.sErr;
        EXPECT_EQ(run.sOut, "");
        EXPECT_EQ(ReadText(RegistryFile()), sStoredBefore);
    }
}

}  // namespace
}  // namespace e2e
