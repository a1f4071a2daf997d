// The encode command line: values, their checks, and how the settings of a
// run change a target's record.
#include <gtest/gtest.h>

#include <cstring>

#include "cli/EncodeOptions.h"

namespace
{

SEncodeOptions Parse(const std::vector<std::string>& args)
{
    SEncodeOptions options;
    std::string sError;
    EXPECT_TRUE(ParseEncodeOptions(args, options, sError)) << sError;
    return options;
}

TEST(EncodeOptionsTest, TakesInputsOutputTagsAndHostOptions)
{
    const SEncodeOptions o =
        Parse({"a.wav", "--title", "T", "--artist=A B", "-o", "out", "b.flac", "-j2", "--track", "5", "--genre", "Rock",
               "--lang", "de", "--comment", "", "--module=/x/m.so", "--", "-weird.wav"});
    EXPECT_EQ(o.aInputs, (std::vector<std::string>{"a.wav", "b.flac", "-weird.wav"}));
    EXPECT_EQ(o.sOutput, "out");
    EXPECT_EQ(o.tags.given.sTitle, "T");
    EXPECT_EQ(o.tags.given.sArtist, "A B");
    EXPECT_EQ(o.tags.given.sGenre, "Rock");
    EXPECT_EQ(o.tags.given.sComment, "");  // given empty: clears the input's own comment
    EXPECT_FALSE(o.tags.given.sAlbum.has_value());
    EXPECT_EQ(o.tags.given.iTrack, 5);
    EXPECT_EQ(o.iJobs, 2);
    EXPECT_EQ(o.wLanguageId, 0x0407);
    EXPECT_EQ(o.sModule, "/x/m.so");
    EXPECT_EQ(o.eOverwrite, EOverwrite::ask);
    EXPECT_FALSE(o.bKeepPartial);
}

TEST(EncodeOptionsTest, OverwriteChoicesAndTheStandardStreams)
{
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
    const std::vector<std::vector<std::string>> aBad = {
        {"a.wav", "--quality", "10"},  {"a.wav", "--quality", "x"},
        {"a.wav", "--vbr", "-1"},      {"a.wav", "--cbr", "150"},
        {"a.wav", "--cbr", "128k"},    {"a.wav", "--mode", "dual"},
        {"a.wav", "--track", "256"},   {"a.wav", "--track", "-1"},
        {"a.wav", "-j", "0"},          {"a.wav", "--lang", "xx"},
        {"a.wav", "--title"},          {"a.wav", "--bogus"},
        {"a.wav", "--crc=1"},          {"a.wav", "--cbr", "128", "--vbr", "2"},
        {"a.wav", "-y", "-n"},         {"a.wav", "-yes"},
        {"a.wav", "--keep-partial=1"},
    };
    for (const auto& args : aBad)
    {
        SEncodeOptions options;
        std::string sError;
        EXPECT_FALSE(ParseEncodeOptions(args, options, sError)) << args[1];
        EXPECT_FALSE(sError.empty()) << args[1];
        EXPECT_EQ(sError.find('\n'), std::string::npos) << sError;
    }
}

TEST(EncodeOptionsTest, SettingsOfTheRunOverrideOnlyWhatIsGiven)
{
    const SMp3EncSet k_stored = {2, 1, 1, 192, 3, 1, 1, 0, 0, 2};
    SMp3EncSet stored = k_stored;
    Parse({"a.wav"}).settings.ApplyTo(stored);
    EXPECT_EQ(std::memcmp(&stored, &k_stored, sizeof stored), 0);

    SMp3EncSet cbr = stored;
    Parse({"a.wav", "--cbr", "320", "--mode", "mono", "--no-original", "--crc", "--copyright", "--quality", "0"})
        .settings.ApplyTo(cbr);
    EXPECT_EQ(cbr.eBitrateMode, 0);
    EXPECT_EQ(cbr.iCBR, 320);
    EXPECT_EQ(cbr.iVBR, 3);  // untouched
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

}  // namespace
