// What the host shows and hands over: the target location of a path, the
// summary line and the progress lines.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/Platform.h"
#include "report/Progress.h"
#include "report/Summary.h"
#include "platform/Text.h"

namespace
{

#ifndef _WIN32
// Tests the texts the host produces: a drive Z location for a POSIX path, escaped text for
// display, the summary line of a finished encode and the lines of the progress display. Nearly all
// of it compares static or free functions with literal results. Just the last test runs a
// CProgressDisplay object, letting it draw into a temporary file and then examining the cursor
// movements found there. Progress lines are measured in terminal cells, not bytes, and stay one
// cell short of the terminal's width.
TEST(TargetLocationTest, PosixPathsBecomePathsOnDriveZ)
{
    // The path is normalised before the slashes turn: "/tmp/./x/../b c.mp3" first becomes "/tmp/b
    // c.mp3". Letters outside ASCII must survive the way to wide characters and back.
    const std::pair<const char*, const char*> aCases[] = {
        {"/tmp/a.mp3", "Z:\\tmp\\a.mp3"},
        {"/tmp/./x/../b c.mp3", "Z:\\tmp\\b c.mp3"},
        {"/m\xC3\xBCsik/\xD0\x96.mp3", "Z:\\m\xC3\xBCsik\\\xD0\x96.mp3"},
    };
    for (const auto& [pszPath, pszExpected] : aCases)
    {
        std::basic_string<WXCHAR> sLocation;
        std::string sWhy;
        ASSERT_TRUE(TargetLocationOf(PathFromUtf8(pszPath), sLocation, sWhy)) << pszPath;
        EXPECT_EQ(Utf8FromWide(sLocation.c_str()), pszExpected);
    }
    // A backslash or colon inside a POSIX name would be read as Windows path syntax, and Win32
    // drops a dot or space at the end of a name, so such a location could mean another file.
    // Relative paths and the bare root are refused as well.
    for (const char* pszBad : {"/tmp/a\\b.mp3", "relative.mp3", "/", "/tmp/out.", "/tmp/out ", "/tmp/dir./a.mp3",
                               "/tmp/a:b.mp3", "/tmp/what?.mp3", "/tmp/a\tb.mp3"})
    {
        std::basic_string<WXCHAR> sLocation;
        std::string sWhy;
        EXPECT_FALSE(TargetLocationOf(PathFromUtf8(pszBad), sLocation, sWhy)) << pszBad;
        EXPECT_FALSE(sWhy.empty());
    }
}
#endif

// A control sequence inside a file name would act on the terminal when printed, so it becomes
// visible text. Valid UTF-8 is judged by character, broken UTF-8 byte by byte. Backslashes already
// there are not doubled, so the result cannot be turned back for certain.
TEST(ShownTextTest, ControlsAndBrokenUtf8AreShownEscapedAndPrintableTextStays)
{
    // The pairs hold std::string because one text contains a NUL, and its length 5 must be given
    // or it would end after "nul". Some literals are split after \x9B since a hex escape swallows
    // the hex digits that follow it. U+00A0 lies just past the C1 controls and stays as it is.
    const std::pair<std::string, std::string> aCases[] = {
        {"plain \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5 C:\\Music\\a.mp3",
         "plain \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5 C:\\Music\\a.mp3"},
        {"\x1B]2;owned\a\x1B[2J", "\\e]2;owned\\x07\\e[2J"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x01\x1F\x7F", "\\x01\\x1f\\x7f"},
        // The C1 controls, CSI among them, as UTF-8 and as stray bytes.
        {"\xC2\x80\xC2\x9B"
         "2J\xC2\x9F\xC2\xA0",
         "\\u0080\\u009b2J\\u009f\xC2\xA0"},
        {"Caf\xE9 \x9B"
         "2J",
         "Caf\\xe9 \\x9b2J"},
        // Cut, overlong and surrogate sequences byte by byte.
        {"\xE2\x82", "\\xe2\\x82"},
        {"\xC0\xAF", "\\xc0\\xaf"},
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"", ""},
    };
    for (const auto& [sText, sShown] : aCases)
        EXPECT_EQ(ShownText(sText), sShown) << sText;
}

TEST(SummaryTest, OneLineWithDurationAndWhatTheFileHolds)
{
    SEncodeResult result;
    result.format = {44100, 16, 2};
    // The settings record says something else: the line tells the file.
    result.settings = {5, 1, 0, 999, 5, 0, 0, 0, 0, 0};
    // 286650 frames at 44100 Hz are 6.5 s. The duration uses the rate in result.format, so it
    // stays 0:06.5 below when the file's own rate is 22050 Hz.
    result.nFrames = 44100 * 6 + 22050;
    result.nBytes = 104448;
    // The second number is the channel mode: in these records 0 reads as stereo, 1 as joint stereo
    // and 3 as mono. The flag after the inner braces chooses VBR, which shows the average rounded,
    // 187.4 as 187.
    result.file = SMp3Facts{{44100, 0, 320, 1152, 32}, false, 320.0};
    EXPECT_EQ(FormatSummary("out/a.mp3", result), "out/a.mp3: 0:06.5, CBR 320 kbit/s, 44100 Hz stereo, 104.4 kB");
    result.file = SMp3Facts{{48000, 1, 128, 1152, 32}, true, 187.4};
    // Below 1000 the size is told in exact bytes; above, units are powers of 1000, so 104448
    // became 104.4 kB.
    result.nBytes = 999;
    EXPECT_EQ(FormatSummary("b.mp3", result),
              "b.mp3: 0:06.5, VBR 187 kbit/s average, 48000 Hz joint stereo, 999 bytes");
    // An output that is no file (standard output, a device) has no size to tell.
    result.nBytes.reset();
    result.file = SMp3Facts{{22050, 3, 64, 576, 9}, false, 64.0};
    EXPECT_EQ(FormatSummary("/dev/null", result), "/dev/null: 0:06.5, CBR 64 kbit/s, 22050 Hz mono");

    EXPECT_EQ(FormatDuration(0.04), "0:00.0");
    // Rounding has to come before the split into minutes, or this would read 0:60.0.
    EXPECT_EQ(FormatDuration(59.96), "1:00.0");
    // 3725.04 s = 1 h + 2 min + 5.04 s; the hour appears only when there is one.
    EXPECT_EQ(FormatDuration(3725.04), "1:02:05.0");
    EXPECT_EQ(FormatSize(12'345'678), "12.3 MB");
    // More digits where the tenths hide a difference.
    EXPECT_EQ(FormatDuration(0.98, 2), "0:00.98");
    EXPECT_EQ(FormatDuration(59.999, 2), "1:00.00");
    EXPECT_EQ(FormatDuration(3725.000125, 6), "1:02:05.000125");
}

// Progress is given in thousandths, so 500 shows as 50% and 1000 as a full bar. The last column
// stays free because a character there can make a terminal wrap, which would upset redrawing by
// rows.
TEST(ProgressTest, LinesFitTheTerminalAndKeepUtf8Whole)
{
    const std::string sLong = "\xC3\xA4" + std::string(200, 'x');
    for (const int iColumns : {40, 80, 200})
    {
        const std::string sLine = CProgressDisplay::FormatLine(sLong, 500, nullptr, iColumns);
        EXPECT_EQ(static_cast<int>(sLine.size()) - 1, iColumns - 1) << sLine;  // one 2-byte letter
        EXPECT_TRUE(IsValidUtf8(sLine));
        EXPECT_NE(sLine.find(" 50%"), std::string::npos);
        EXPECT_NE(sLine.find("..."), std::string::npos);
    }
    const std::string sDone = CProgressDisplay::FormatLine("a.wav", 1000, "done", 60);
    EXPECT_EQ(sDone.rfind("a.wav", 0), 0u);
    EXPECT_NE(sDone.find("[####"), std::string::npos);
    // The search starts at the bracket because the label "a.wav" has a dot of its own; a dot after
    // it would be an unfilled cell.
    EXPECT_EQ(sDone.find('.', sDone.find('[')), std::string::npos);  // a full bar
    EXPECT_EQ(sDone.substr(sDone.size() - 5), " done");
}

// Wide characters take two cells: a line of them fits the terminal as one
// of Latin letters does, and a label too long keeps its start and its end.
TEST(ProgressTest, LabelsAreMeasuredInCellsAndLoseTheirMiddle)
{
    const std::string sKanji = "\xE6\x97\xA5\xE6\x9C\xAC";  // two wide characters
    const std::string sCombined = "e\xCC\x81";              // e and a combining acute: one cell
    EXPECT_EQ(CProgressDisplay::DisplayWidth("abc"), 3);
    EXPECT_EQ(CProgressDisplay::DisplayWidth(sKanji), 4);
    EXPECT_EQ(CProgressDisplay::DisplayWidth(sCombined), 1);
    EXPECT_EQ(CProgressDisplay::DisplayWidth("\xF0\x9F\x8E\xB5"), 2);  // an emoji
    EXPECT_EQ(CProgressDisplay::DisplayWidth("\xC3\xA4"), 1);

    // 40 times two characters of two cells make 160 cells, more than the widest terminal tried.
    std::string sWide;
    for (int i = 0; i < 40; ++i)
        sWide += sKanji;
    const std::string sPath = "/music/" + sWide + "/Album/07 " + sKanji + " song.flac";
    for (const std::string& sLabel : {sWide, sPath, sCombined + sWide, std::string("short ") + sKanji})
        for (const int iColumns : {40, 61, 80, 120})
        {
            // Cutting between wide characters moves in steps of two cells and can miss the limit
            // by one, so the exact width is tested for odd and even limits (39, 60, 79, 119).
            const std::string sLine = CProgressDisplay::FormatLine(sLabel, 300, nullptr, iColumns, 2.0, 10.0);
            EXPECT_EQ(CProgressDisplay::DisplayWidth(sLine), iColumns - 1) << sLine;
            EXPECT_TRUE(IsValidUtf8(sLine)) << sLine;
            EXPECT_NE(sLine.find(" 30%"), std::string::npos) << sLine;
        }
    const std::string sCut = CProgressDisplay::FormatLine(sPath, 300, nullptr, 80);
    EXPECT_EQ(sCut.rfind("/music/", 0), 0u) << sCut;
    EXPECT_NE(sCut.find("..."), std::string::npos) << sCut;
    EXPECT_NE(sCut.find(sKanji + " song.flac"), std::string::npos) << sCut;
}

// Only whole folders are taken off the front: "Alpha" and "Alps" share "Al" but keep it. A single
// name shrinks to its file name, and "-" shares no folder, so the path beside it stays complete.
TEST(ProgressTest, RowsAreNamedByWhatTheirFilesDoNotShare)
{
    const struct
    {
        std::vector<std::string> aNames;
        std::vector<std::string> aLabels;
    } aCases[] = {
        {{"/lib/music/A/01 x.flac", "/lib/music/B/01 x.flac", "/lib/music/A/02.flac"},
         {"A/01 x.flac", "B/01 x.flac", "A/02.flac"}},
        {{"/lib/music/Alpha/1.wav", "/lib/music/Alps/1.wav"}, {"Alpha/1.wav", "Alps/1.wav"}},
        {{"a.wav", "ab.wav"}, {"a.wav", "ab.wav"}},
        {{"/x/y/only.wav"}, {"only.wav"}},
        {{"-", "/x/a.wav"}, {"-", "/x/a.wav"}},
        {{}, {}},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(CProgressDisplay::DistinctLabels(c.aNames), c.aLabels);
}

TEST(ProgressTest, SpeedAndTimeLeftFollowThePercentage)
{
    // Speed 0 and a negative time left mean not known yet and add nothing. The speed stops at
    // 9999.9 so its column keeps its width, and minutes run past 59: 3600 s is 60:00, unlike in
    // FormatDuration.
    const struct
    {
        double dSpeed;
        double dLeft;
        const char* pszTail;
    } aCases[] = {
        {0.0, -1.0, "]  42%"},
        {23.456, 75.4, "]  42%  23.5x 1:15 left"},
        {0.5, 3600.0, "]  42%   0.5x 60:00 left"},
        {12345.0, 0.2, "]  42% 9999.9x 0:00 left"},
    };
    for (const auto& c : aCases)
    {
        const std::string sLine = CProgressDisplay::FormatLine("a.wav", 420, nullptr, 100, c.dSpeed, c.dLeft);
        // Comparing everything from the bracket on also proves that nothing follows the time left.
        EXPECT_EQ(sLine.substr(sLine.find(']')), c.pszTail) << sLine;
        EXPECT_EQ(sLine.size(), 99u);
    }
}

TEST(ProgressTest, WritesNothingWhenDisabledAndRedrawsInPlaceWhenEnabled)
{
    for (const bool bEnabled : {false, true})
    {
        std::FILE* pFile = std::tmpfile();
        ASSERT_NE(pFile, nullptr);
        {
            // The display goes out of scope before the file is read back, so anything its
            // destructor writes is counted too.
            CProgressDisplay progress(pFile, bEnabled, 60);
            const int a = progress.Begin("a.wav");
            const int b = progress.Begin("b.wav");
            progress.Update(a, 0.25);
            progress.Update(a, 0.25);  // no change, nothing drawn
            progress.End(b, false);
            progress.End(a, true);
        }
        std::string sOut(4096, '\0');
        std::rewind(pFile);
        sOut.resize(std::fread(sOut.data(), 1, sOut.size(), pFile));
        std::fclose(pFile);
        if (!bEnabled)
        {
            EXPECT_TRUE(sOut.empty());
            continue;
        }
        // Two lines, then redraws: a two lines up (25%), b one line up (failed), a done.
        EXPECT_EQ(std::count(sOut.begin(), sOut.end(), '\n'), 2);
        // ESC [2A moves the cursor up two rows and \r to the first column. Row a began before b,
        // so it lies two rows above the cursor and b one.
        size_t iAt = sOut.find("\x1b[2A\r");
        ASSERT_NE(iAt, std::string::npos);
        // The first 25% in the output must be the one after this movement; a second one would mean
        // that the unchanged update was drawn again.
        EXPECT_EQ(sOut.find(" 25%", iAt), sOut.find(" 25%"));
        EXPECT_EQ(sOut.find(" 25%", sOut.find(" 25%") + 1), std::string::npos);
        // Rows may end in any order: b fails first and is redrawn in its own row while a still
        // runs.
        EXPECT_LT(sOut.find("\x1b[1A\rb.wav"), sOut.find(" failed"));
        EXPECT_NE(sOut.rfind("\x1b[2A\ra.wav"), std::string::npos);
        EXPECT_GT(sOut.find(" done"), sOut.find(" failed"));
    }
}

}  // namespace
