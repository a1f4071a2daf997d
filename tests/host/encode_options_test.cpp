// The encode command line: values, their checks, and how the settings of a
// run change a target's record.
#include <gtest/gtest.h>

#include <cstring>

#include "cli/EncodeOptions.h"

namespace
{

// Shared by the tests that expect the parser to succeed. The check is EXPECT_TRUE because an
// ASSERT macro needs a function returning void; after a failure the caller therefore goes on with
// whatever the parser left in the options, and the parser's reason is in the output.
SEncodeOptions Parse(const std::vector<std::string>& args)
{
    SEncodeOptions options;
    std::string sError;
    EXPECT_TRUE(ParseEncodeOptions(args, options, sError)) << sError;
    return options;
}

TEST(EncodeOptionsTest, TakesInputsOutputTagsAndHostOptions)
{
    // A value may be the next argument (--title T), follow an equals sign (--artist=A B) or be
    // joined to a short option (-j2). Inputs may stand between options, and after "--" even a name
    // with a leading dash is an input.
    const SEncodeOptions o =
        Parse({"a.wav", "--title", "T", "--artist=A B", "-o", "out", "b.flac", "-j2", "--track", "5", "--genre", "Rock",
               "--lang", "de", "--comment", "", "--module=/x/m.so", "--", "-weird.wav"});
    EXPECT_EQ(o.aInputs, (std::vector<std::string>{"a.wav", "b.flac", "-weird.wav"}));
    EXPECT_EQ(o.sOutput, "out");
    EXPECT_EQ(o.tags.given.sTitle, "T");
    EXPECT_EQ(o.tags.given.sArtist, "A B");
    EXPECT_EQ(o.tags.given.sGenre, "Rock");
    EXPECT_EQ(o.tags.given.sComment, "");  // given empty: clears the input's own comment
    // An option that was not given leaves its tag without a value, which differs from the empty
    // comment above.
    EXPECT_FALSE(o.tags.given.sAlbum.has_value());
    EXPECT_EQ(o.tags.given.iTrack, 5);
    EXPECT_EQ(o.iJobs, 2);
    // 0x0407 is the Windows language identifier of German (Germany): primary language 0x07 with
    // sublanguage 1 in the bits from 0x0400 up.
    EXPECT_EQ(o.wLanguageId, 0x0407);
    EXPECT_EQ(o.sModule, "/x/m.so");
    // Without -y or -n the choice is to ask.
    EXPECT_EQ(o.eOverwrite, EOverwrite::ask);
    EXPECT_FALSE(o.bKeepPartial);
}

TEST(EncodeOptionsTest, OverwriteChoicesAndTheStandardStreams)
{
    // The last row gives the same choice twice, which is accepted; only contradictory choices, -y
    // with -n, are refused in the test of bad values.
    const struct
    {
        std::vector<std::string> args;
        EOverwrite eOverwrite;
    } aCases[] = {
        {{"a.wav", "-y"}, EOverwrite::always},
        {{"a.wav", "--overwrite"}, EOverwrite::always},
        {{"-n", "a.wav"}, EOverwrite::never},
        {{"a.wav", "--no-overwrite", "-n"}, EOverwrite::never},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(Parse(c.args).eOverwrite, c.eOverwrite) << c.args[1];

    // "-" alone is an input (standard input) and a value of -o (standard output).
    const SEncodeOptions o = Parse({"-", "-o", "-", "--keep-partial"});
    EXPECT_EQ(o.aInputs, std::vector<std::string>{"-"});
    EXPECT_EQ(o.sOutput, "-");
    EXPECT_TRUE(o.bKeepPartial);
}

TEST(EncodeOptionsTest, RefusesBadValuesWithOneLineReasons)
{
    // The rows cover numbers out of range, trailing text (128k), a missing value, unknown options,
    // a value for a plain switch (--crc=1), letters joined to a switch (-yes) and choices that
    // exclude each other. A bitrate must be exact here, so 150 fails for --cbr and -b, while
    // --preset rounds. The option under test stays at index 1, since the failure messages print
    // that element.
    const std::vector<std::vector<std::string>> aBad = {
        {"a.wav", "--quality", "10"},
        {"a.wav", "--quality", "x"},
        {"a.wav", "--vbr", "-1"},
        {"a.wav", "--cbr", "150"},
        {"a.wav", "--cbr", "128k"},
        {"a.wav", "--mode", "quad"},
        {"a.wav", "--track", "256"},
        {"a.wav", "--track", "-1"},
        {"a.wav", "-j", "0"},
        {"a.wav", "--lang", "xx"},
        {"a.wav", "--title"},
        {"a.wav", "--bogus"},
        {"a.wav", "--crc=1"},
        {"a.wav", "--cbr", "128", "--vbr", "2"},
        {"a.wav", "-y", "-n"},
        {"a.wav", "-yes"},
        {"a.wav", "--keep-partial=1"},
        {"a.wav", "-m", "x"},
        {"a.wav", "-V", "2.5"},
        {"a.wav", "-b", "150"},
        {"a.wav", "--preset", "7"},
        {"a.wav", "--preset", "321"},
        {"a.wav", "--preset", "fast"},
        {"a.wav", "--preset", "standard", "-b", "192"},
        {"a.wav", "-V", "2", "-b", "192"},
    };
    for (const auto& args : aBad)
    {
        // Fresh for each row, so that a message left by an earlier row cannot satisfy the check
        // for a reason.
        SEncodeOptions options;
        std::string sError;
        EXPECT_FALSE(ParseEncodeOptions(args, options, sError)) << args[1];
        EXPECT_FALSE(sError.empty()) << args[1];
        EXPECT_EQ(sError.find('\n'), std::string::npos) << sError;
    }
}

TEST(EncodeOptionsTest, SettingsOfTheRunOverrideOnlyWhatIsGiven)
{
    // The bitrate 192 and VBR level 3 differ from the values the next run gives, so both an
    // overwritten and a preserved field can be told apart.
    const SMp3EncSet k_stored = {2, 1, 1, 192, 3, 1, 1, 0, 0, 2};
    SMp3EncSet stored = k_stored;
    Parse({"a.wav"}).settings.ApplyTo(stored);
    // Comparing the whole record also catches a change to a field that no check names.
    EXPECT_EQ(std::memcmp(&stored, &k_stored, sizeof stored), 0);

    SMp3EncSet cbr = stored;
    Parse({"a.wav", "--cbr", "320", "--mode", "mono", "--no-original", "--crc", "--copyright", "--quality", "0"})
        .settings.ApplyTo(cbr);
    // --cbr selects mode 0 and --vbr mode 1. Each writes its own number and leaves the other's in
    // place, so a record can hold both a bitrate and a VBR level.
    EXPECT_EQ(cbr.eBitrateMode, 0);
    EXPECT_EQ(cbr.iCBR, 320);
    EXPECT_EQ(cbr.iVBR, 3);  // untouched
    // Mono is 3 and joint stereo 1, as in the mode field of an MPEG audio frame header.
    EXPECT_EQ(cbr.ChannelMode, 3);
    EXPECT_EQ(cbr.bOriginal, 0);
    EXPECT_EQ(cbr.bPrivate, 1);  // untouched
    EXPECT_EQ(cbr.bWriteCRC, 1);
    EXPECT_EQ(cbr.bCopyright, 1);
    EXPECT_EQ(cbr.iQuality, 0);
    EXPECT_EQ(cbr.ePaddingType, 2);

    SMp3EncSet vbr = WX_MP3ENCSET_DEFAULTS;
    Parse({"a.wav", "--vbr", "0", "--mode", "joint", "--private"}).settings.ApplyTo(vbr);
    EXPECT_EQ(vbr.eBitrateMode, 1);
    EXPECT_EQ(vbr.iVBR, 0);
    EXPECT_EQ(vbr.iCBR, 128);
    EXPECT_EQ(vbr.ChannelMode, 1);
    EXPECT_EQ(vbr.bPrivate, 1);
}

// lame's spelling of an option gives the record and the tags of the host's own.
TEST(EncodeOptionsTest, LameOptionNamesMeanWhatTheHostsOwnMean)
{
    // Each row pairs two spellings that must have one effect, so no expected record is written
    // out. A numeric preset goes to the nearest bitrate: 300 becomes 320, which is 20 away, rather
    // than 256, which is 44 away; 8 lies below the lowest entry and becomes 32.
    const struct
    {
        std::vector<std::string> lame;
        std::vector<std::string> host;
    } aCases[] = {
        {{"-b", "192"}, {"--cbr", "192"}},
        {{"-b320"}, {"--cbr", "320"}},
        {{"-V", "2"}, {"--vbr", "2"}},
        {{"-V0"}, {"--vbr", "0"}},
        {{"-m", "s"}, {"--mode", "stereo"}},
        {{"-m", "j"}, {"--mode", "joint"}},
        {{"-m", "m"}, {"--mode", "mono"}},
        {{"-m", "d"}, {"--mode", "dual"}},
        {{"--preset", "medium"}, {"--vbr", "4"}},
        {{"--preset", "standard"}, {"--vbr", "2"}},
        {{"--preset", "extreme"}, {"--vbr", "0"}},
        {{"--preset", "insane"}, {"--cbr", "320"}},
        {{"--preset", "128"}, {"--cbr", "128"}},
        {{"--preset", "100"}, {"--cbr", "96"}},  // nearest: 96 is 4 away, 112 is 12
        {{"--preset", "8"}, {"--cbr", "32"}},
        {{"--preset", "300"}, {"--cbr", "320"}},
        {{"-b", "96", "-m", "j", "--tt", "T", "--ta", "A", "--tl", "L", "--ty", "1999", "--tn", "3/9", "--tg", "Jazz",
          "--tc", "C"},
         {"--cbr", "96", "--mode", "joint", "--title", "T", "--artist", "A", "--album", "L", "--year", "1999",
          "--track", "3/9", "--genre", "Jazz", "--comment", "C"}},
    };
    for (const auto& c : aCases)
    {
        std::string sName;
        for (const std::string& s : c.lame)
            sName += s + " ";
        // Names the row in any failure below, as all rows share the same checks.
        SCOPED_TRACE(sName);
        std::vector<std::string> lame = c.lame;
        std::vector<std::string> host = c.host;
        // The rows hold options only; both command lines get the same input in front.
        lame.insert(lame.begin(), "a.wav");
        host.insert(host.begin(), "a.wav");
        const SEncodeOptions fromLame = Parse(lame);
        const SEncodeOptions fromHost = Parse(host);
        // Over two different stored records, so that a field one spelling
        // leaves alone and the other sets shows.
        for (const SMp3EncSet& stored : {WX_MP3ENCSET_DEFAULTS, SMp3EncSet{9, 3, 1, 320, 9, 1, 1, 1, 1, 2}})
        {
            // ApplyTo changes the record it is given, so each spelling needs its own copy of the
            // same start. With -b320, a bitrate lost by one spelling would stay hidden over the
            // second record, which already holds 320, but shows over the defaults with 128.
            SMp3EncSet a = stored;
            SMp3EncSet b = stored;
            fromLame.settings.ApplyTo(a);
            fromHost.settings.ApplyTo(b);
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        }
        // The tags are not part of the settings record, so the comparison above says nothing about
        // them.
        const STagSet& lt = fromLame.tags.given;
        const STagSet& ht = fromHost.tags.given;
        EXPECT_EQ(lt.sTitle, ht.sTitle);
        EXPECT_EQ(lt.sArtist, ht.sArtist);
        EXPECT_EQ(lt.sAlbum, ht.sAlbum);
        EXPECT_EQ(lt.sDate, ht.sDate);
        EXPECT_EQ(lt.iTrack, ht.iTrack);
        EXPECT_EQ(lt.iTrackTotal, ht.iTrackTotal);
        EXPECT_EQ(lt.sGenre, ht.sGenre);
        EXPECT_EQ(lt.sComment, ht.sComment);
    }
    // The tags case sets them all (so that equal empties prove nothing less).
    const SEncodeOptions tagged = Parse({"a.wav", "--tt", "T", "--tn", "3/9", "--tc", "C"});
    EXPECT_EQ(tagged.tags.given.sTitle, "T");
    // The number after the slash in 3/9 is the track total.
    EXPECT_EQ(tagged.tags.given.iTrackTotal, 9);
    EXPECT_EQ(tagged.tags.given.sComment, "C");
}

}  // namespace
