// The host's dialog commands: `configure` worked by keys on a real terminal
// (tmux), `configure --set` without any terminal, `about`, and the clean
// failure of a dialog that no one could see.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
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

// A run that changes no stored setting writes none back: a save at its end
// would put what it loaded over what another run stored in the meantime.
TEST_F(HostDialogsTest, RunsThatChangeNoSettingLeaveTheStoredOnesAlone)
{
    const fs::path wav = Input("tone.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const std::vector<std::vector<std::string>> runs = {
        {"settings"},
        {"encode", wav.string(), "-o", (Dir() / "tone.mp3").string(), "-y"},
        {"encode", "--dry-run", wav.string(), "-o", (Dir() / "dry.mp3").string()},
        {"info"},
    };
    for (const bool bStored : {true, false})
        for (const std::vector<std::string>& args : runs)
        {
            SCOPED_TRACE(args.front() + (bStored ? " with stored settings" : " without a settings file"));
            fs::remove(RegistryFile());
            if (bStored)
                StoreSettings("\"iQuality\"=dword:00000002\r\n\"iCBR\"=dword:000000c0\r\n");
            struct stat before = {};
            const bool bHadFile = ::stat(RegistryFile().c_str(), &before) == 0;
            const std::string sBefore = bHadFile ? ReadText(RegistryFile()) : std::string();
            const SRun run = Host(args);
            EXPECT_EQ(run.iExit, 0) << run.sErr;
            struct stat after = {};
            ASSERT_EQ(::stat(RegistryFile().c_str(), &after) == 0, bHadFile) << "the settings file came or went";
            if (bHadFile)
            {
                // The stand-in replaces the file for every value it stores.
                EXPECT_EQ(after.st_ino, before.st_ino) << "the settings file was written";
                EXPECT_EQ(ReadText(RegistryFile()), sBefore);
            }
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

// ---------------------------------------------------------------------------
// A settings file that cannot be written or read

// configure --set and settings --reset say that nothing was stored (4),
// naming the file and the cause, and print no settings; settings says that it
// shows the defaults when the file cannot be read (3). Root may read and
// write anywhere: the host then runs as nobody.
TEST_F(HostDialogsTest, SettingsThatCannotBeStoredOrReadAreNeverShownAsStored)
{
    std::vector<std::string> asUser;
    if (geteuid() == 0)
    {
        WX_REQUIRE_PROGRAM("setpriv");
        asUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        fs::permissions(Dir(), fs::perms::all);
    }
    auto Run = [&](const fs::path& file, const std::vector<std::string>& args) {
        std::vector<std::string> argv = asUser;
        argv.push_back(WX_HOST_BINARY);
        argv.insert(argv.end(), args.begin(), args.end());
        TEnvironment env = HostEnvironment();
        for (auto& [sName, sValue] : env)
            if (sName == "WEXA_HKCU")
                sValue = file.string();
        return RunProgram(argv, env);
    };
    const std::string sDefaults = Lines(Host({"settings"}).sOut).at(0);
    ASSERT_EQ(Host({"configure", "--set", "quality=3"}).iExit, 0);
    const std::string sStored = ReadText(RegistryFile());
    const std::string sStoredShown = Lines(Host({"settings"}).sOut).at(0);
    ASSERT_NE(sStoredShown, sDefaults);
    constexpr auto k_readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

    const struct
    {
        const char* pszName;
        bool bFileThere;   // the file holds quality=3 (else nothing is there)
        bool bFolder;      // the settings file is a folder
        fs::perms folder;  // the folder's permissions
        fs::perms file;    // the file's permissions
        std::string sWriteCause;
        std::string sReadCause;  // empty: settings shows what is stored
        int iResetExit;          // the defaults read back where nothing was stored
    } aCases[] = {
        {"a folder", false, true, fs::perms::all, fs::perms::all, "it is a folder", "it is a folder", 4},
        {"read-only folder", true, false, k_readOnly, fs::perms::owner_read | fs::perms::others_read,
         "no permission to write in its folder ", "", 4},
        {"read-only folder without a file", false, false, k_readOnly, fs::perms::none,
         "no permission to write in its folder ", "", 0},
        {"unreadable file", true, false, fs::perms::all, fs::perms::owner_write, "no permission to read it",
         "no permission to read it", 4},
    };
    int iCase = 0;
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const fs::path folder = Dir() / ("case" + std::to_string(iCase++));
        const fs::path file = folder / "hkcu.reg";
        fs::create_directories(c.bFolder ? file : folder);
        if (c.bFileThere)
        {
            fs::copy_file(RegistryFile(), file);
            fs::permissions(file, c.file);
        }
        fs::permissions(folder, c.folder);
        const std::string sWriteCause = c.sWriteCause + (c.sWriteCause.back() == ' ' ? folder.string() : std::string());
        const std::string sNotStored =
            "di3vud-host: the settings were not stored in " + file.string() + ": " + sWriteCause + "\n";

        const SRun configure = Run(file, {"configure", "--set", "quality=2", "--set", "crc=on"});
        EXPECT_EQ(configure.iExit, 4);
        EXPECT_EQ(configure.sErr, sNotStored);
        EXPECT_EQ(configure.sOut, "");
        const SRun reset = Run(file, {"settings", "--reset"});
        EXPECT_EQ(reset.iExit, c.iResetExit) << reset.sErr;
        if (c.iResetExit != 0)
        {
            EXPECT_EQ(reset.sErr, sNotStored);
            EXPECT_EQ(reset.sOut, "");
        }

        const SRun shown = Run(file, {"settings"});
        const std::vector<std::string> aShown = Lines(shown.sOut);
        ASSERT_FALSE(aShown.empty()) << shown.sErr;
        if (c.sReadCause.empty())
        {
            EXPECT_EQ(shown.iExit, 0) << shown.sErr;
            EXPECT_EQ(aShown[0], c.bFileThere ? sStoredShown : sDefaults);
            EXPECT_EQ(shown.sErr, "");
        }
        else
        {
            EXPECT_EQ(shown.iExit, 3);
            EXPECT_EQ(aShown, std::vector<std::string>{sDefaults});
            EXPECT_EQ(shown.sErr,
                      "di3vud-host: these are the module's defaults, not stored settings: the settings "
                      "file " +
                          file.string() + " cannot be read (" + c.sReadCause + ")\n");
        }
        fs::permissions(folder, fs::perms::all);
        if (c.bFileThere)
        {
            fs::permissions(file, fs::perms::owner_all);
            EXPECT_EQ(ReadText(file), sStored);
        }
    }
}

// The dialog's OK on a terminal with a folder where the settings file should
// be: nothing is stored, and the host says so.
TEST_F(HostDialogsTest, OkOnATerminalSaysWhenNothingWasStored)
{
    WX_REQUIRE_TMUX();
    const fs::path file = Dir() / "folder" / "hkcu.reg";
    fs::create_directories(file);
    CTerminalRun run(Dir(), HostEnvironment({{"WEXA_HKCU", file.string()}}), {"configure"});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForScreen("MP3 Settings")) << run.Screen();
    run.Send("Down");
    ASSERT_TRUE(run.WaitForScreen("[6 ")) << run.Screen();
    run.Send("Enter");
    EXPECT_EQ(run.WaitForExit(), 4);
    EXPECT_EQ(run.Err(), "di3vud-host: the settings were not stored in " + file.string() + ": it is a folder\n");
    EXPECT_EQ(run.Out(), "");
}

// A full disk, on a file system of 256 kB of its own in a mount namespace of
// the run's own (skipped where the test may not mount one): the file keeps
// what it held, and no temporary file is left.
TEST_F(HostDialogsTest, SettingsOnAFullDiskAreReportedNotStored)
{
    WX_REQUIRE_PROGRAM("unshare");
    ASSERT_EQ(Host({"configure", "--set", "quality=3"}).iExit, 0);
    const fs::path mount = Dir() / "mount";
    const fs::path after = Dir() / "after";
    fs::create_directories(mount);
    fs::create_directories(after);
    const std::string sScript = R"(
        unshare -m -r sh -c '
            mount -t tmpfs -o size=256k tmpfs "$1" 2>/dev/null || exit 77
            cp "$2" "$1/hkcu.reg"
            dd if=/dev/zero of="$1/fill" bs=4096 2>/dev/null
            export WEXA_HKCU="$1/hkcu.reg"
            "$WX_HOST" configure --set quality=2 >"$3/configure.out" 2>"$3/configure.err"
            echo $? >"$3/configure.rc"
            "$WX_HOST" settings >"$3/settings.out" 2>"$3/settings.err"
            echo $? >"$3/settings.rc"
            rm "$1/fill"
            cp -a "$1/." "$3/"' sh "$@" || exit $?)";
    const SRun run = Shell(sScript, {mount.string(), RegistryFile().string(), after.string()});
    if (run.iExit == 77)
        GTEST_SKIP() << "no right to mount a file system here: " << run.sErr;
    ASSERT_EQ(run.iExit, 0) << run.sErr;
    EXPECT_EQ(ReadText(after / "configure.rc"), "4\n");
    EXPECT_EQ(ReadText(after / "configure.err"),
              "di3vud-host: the settings were not stored in " + (mount / "hkcu.reg").string() + ": the disk is full\n");
    EXPECT_EQ(ReadText(after / "configure.out"), "");
    EXPECT_EQ(ReadText(after / "settings.rc"), "0\n");
    EXPECT_EQ(ReadText(after / "hkcu.reg"), ReadText(RegistryFile()));
    for (const auto& entry : fs::directory_iterator(after))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// ---------------------------------------------------------------------------
// Runs at once

// The ten values of the settings key as the registry file holds them, one
// regedit line each, in the file's order.
std::string StoredValues(const std::string& sFile)
{
    std::string sValues;
    for (const std::string& sLine : Lines(sFile))
        if (sLine.rfind("\"", 0) == 0)
            sValues += sLine.substr(0, sLine.find_last_not_of('\r') + 1) + "\n";
    return sValues;
}

// Eight runs of configure --set at once, each with a complete set of all ten
// values of its own (both bitrates, the last one chosen), and runs of settings
// alongside until the writers are done, for several rounds: every set read,
// by settings or from the file at the end, is one that a writer wrote.
TEST_F(HostDialogsTest, ConcurrentSavesAndLoadsNeverMixTwoSets)
{
    constexpr int k_cWriters = 8;
    constexpr int k_cReaders = 4;
    constexpr int k_cRounds = 6;
    auto SetOf = [](int k) {
        static constexpr int k_aiCbr[] = {32, 48, 64, 96, 160, 192, 256, 320};
        static constexpr const char* k_apszModes[] = {"stereo", "joint", "mono"};
        static constexpr const char* k_apszPadding[] = {"no", "all", "adjust"};
        auto OnOff = [](bool b) { return std::string(b ? "on" : "off"); };
        const std::string sVbr = "bitrate=vbr:" + std::to_string(k);
        const std::string sCbr = "bitrate=cbr:" + std::to_string(k_aiCbr[k]);
        return std::vector<std::string>{"quality=" + std::to_string(k),
                                        k % 2 == 0 ? sVbr : sCbr,
                                        k % 2 == 0 ? sCbr : sVbr,
                                        std::string("mode=") + k_apszModes[k % 3],
                                        "original=" + OnOff(k & 1),
                                        "private=" + OnOff(k & 2),
                                        "copyright=" + OnOff(k & 4),
                                        "crc=" + OnOff((k & 1) == 0),
                                        std::string("padding=") + k_apszPadding[(k + 1) % 3]};
    };
    // Each set alone first: what settings says of it and what the file holds.
    std::set<std::string> descriptions, storedSets;
    std::string sWriters;
    for (int k = 0; k < k_cWriters; ++k)
    {
        std::vector<std::string> args = {"configure"};
        std::string sCommand = "\"$WX_HOST\" configure";
        for (const std::string& sSet : SetOf(k))
        {
            args.insert(args.end(), {"--set", sSet});
            sCommand += " --set " + sSet;
        }
        ASSERT_EQ(Host(args).iExit, 0);
        const SRun shown = Host({"settings"});
        ASSERT_EQ(shown.iExit, 0) << shown.sErr;
        descriptions.insert(Lines(shown.sOut).at(0));
        storedSets.insert(StoredValues(ReadText(RegistryFile())));
        sWriters += sCommand + " >\"$d/w" + std::to_string(k) + ".out\" 2>&1 & pids=\"$pids $!\"\n";
    }
    ASSERT_EQ(descriptions.size(), static_cast<size_t>(k_cWriters));
    ASSERT_EQ(storedSets.size(), static_cast<size_t>(k_cWriters));

    // The writers start together; each reader runs settings again and again
    // until every writer has ended.
    const std::string sScript = "d=\"$1\"; pids=\n" + sWriters + "for r in $(seq " + std::to_string(k_cReaders) +
                                "); do (n=0; while [ ! -e \"$d/done\" ] || [ $n -eq 0 ]; do "
                                "\"$WX_HOST\" settings >\"$d/r$r.$n.out\" 2>&1; echo $? >\"$d/r$r.$n.rc\"; "
                                "n=$((n+1)); done) & done\n"
                                "rc=0; for p in $pids; do wait $p || rc=1; done; touch \"$d/done\"; wait; exit $rc\n";
    int cReads = 0, cMixedReads = 0, cMixedFinal = 0;
    for (int iRound = 0; iRound < k_cRounds; ++iRound)
    {
        SCOPED_TRACE("round " + std::to_string(iRound));
        const fs::path round = Dir() / ("round" + std::to_string(iRound));
        fs::create_directories(round);
        const SRun run = Shell(sScript, {round.string()});
        EXPECT_EQ(run.iExit, 0) << run.sErr;
        for (int k = 0; k < k_cWriters; ++k)
        {
            std::string sName = "w";
            sName += std::to_string(k) + ".out";
            const std::string sWritten = ReadText(round / sName);
            EXPECT_EQ(CountLines(sWritten), 8) << sWritten;
        }
        for (const auto& entry : fs::directory_iterator(round))
        {
            if (entry.path().extension() != ".out" || entry.path().filename().string().front() != 'r')
                continue;
            ++cReads;
            fs::path rc = entry.path();
            rc.replace_extension(".rc");
            EXPECT_EQ(ReadText(rc), "0\n") << ReadText(entry.path());
            const std::vector<std::string> aLines = Lines(ReadText(entry.path()));
            if (aLines.empty() || descriptions.count(aLines[0]) == 0)
            {
                ++cMixedReads;
                ADD_FAILURE() << "a set no writer wrote: " << ReadText(entry.path());
            }
        }
        const std::string sFinal = StoredValues(ReadText(RegistryFile()));
        if (storedSets.count(sFinal) == 0)
        {
            ++cMixedFinal;
            ADD_FAILURE() << "stored at the end, a set no writer wrote:\n" << sFinal;
        }
    }
    RecordProperty("reads", cReads);
    std::printf("%d rounds, %d reads: %d mixed reads, %d mixed final sets\n", k_cRounds, cReads, cMixedReads,
                cMixedFinal);
    EXPECT_GT(cReads, k_cRounds * k_cReaders);
}

// A terminal that cannot address the cursor (TERM=dumb) or that no
// description names is refused before anything is drawn, in one line.
TEST_F(HostDialogsTest, ATerminalThatCannotShowTheDialogIsRefused)
{
    ASSERT_EQ(Host({"configure", "--set", "quality=3"}).iExit, 0);
    const std::string sStoredBefore = ReadText(RegistryFile());
    for (const char* pszTerm : {"dumb", "no-such-terminal"})
        for (const char* pszCommand : {"configure", "about"})
        {
            SCOPED_TRACE(std::string(pszTerm) + " " + pszCommand);
            const SRun run = RunOnTerminal({WX_HOST_BINARY, pszCommand}, HostEnvironment({{"TERM", pszTerm}}), "", {});
            EXPECT_EQ(run.iExit, 5);  // no dialog could be shown
            // The terminal shows the message and a line end, perhaps a
            // carriage return before it; nothing of a dialog.
            std::string sShown = run.sOut;
            sShown.erase(std::remove(sShown.begin(), sShown.end(), '\r'), sShown.end());
            EXPECT_EQ(CountLines(sShown), 1) << sShown;
            EXPECT_NE(sShown.find("di3vud-host: the terminal could not be set up (TERM?)"), std::string::npos)
                << sShown;
            EXPECT_EQ(sShown.find('\x1b'), std::string::npos) << sShown;
            EXPECT_EQ(ReadText(RegistryFile()), sStoredBefore);
        }
}

}  // namespace
}  // namespace e2e
