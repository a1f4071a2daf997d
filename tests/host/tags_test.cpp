// Tags on their way to the module: genre spellings, numbers and dates of
// tag texts, what an ID3v1 block lost, and stored settings out of range.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "tags/FolderCover.h"
#include "tags/GenreSpelling.h"
#include "input/InputTree.h"
#include "output/OutputName.h"
#include "tags/Id3v1Check.h"
#include "tags/Id3v2Writer.h"
#include "tags/RawComments.h"
#include "module/SettingsCheck.h"
#include "tags/TagSet.h"
#include "tags/Tags.h"

namespace
{

namespace fs = std::filesystem;

// Case, hyphens, spaces and the ways to write "and" make no difference to the lookup, but the
// words must be those of a listed genre: "Polka Dot" does not fall back to a near match.
TEST(GenreSpellingTest, CommonSpellingsFindTheListsGenre)
{
    // The result is optional because 0 is itself a number of the ID3v1 list. A text of digits is
    // not looked up as a name, and one with nothing but a joining sign matches nothing.
    const std::pair<const char*, std::optional<int>> aCases[] = {
        {"Hip-Hop", 7},
        {"hip hop", 7},
        {"HIPHOP", 7},
        {"R&B", 14},
        {"R and B", 14},
        {"Rock & Roll", 78},
        {"Rock'n'Roll", 78},
        {"rock n roll", 78},
        {"Synth-Pop", 147},
        {"Synthpop", 147},
        {"Drum and Bass", 127},
        {"Lo-Fi", 71},
        {"Top 40", 60},
        {"Jazz+Funk", 29},
        {"Other", 12},
        {"17", std::nullopt},
        {"Polka Dot", std::nullopt},
        {"", std::nullopt},
        {" & ", std::nullopt},
    };
    for (const auto& [pszGenre, iExpected] : aCases)
        EXPECT_EQ(Id3v1GenreNumber(pszGenre), iExpected) << pszGenre;
    // The module gets the list's number for a known genre, the text as it is otherwise
    // (it reads numbers and its own spellings).
    EXPECT_EQ(GenreForModule("Hip-Hop"), "7");
    // Id3v1GenreNumber finds nothing for either text, so both pass through unchanged; "17" still
    // reaches the module as a number.
    EXPECT_EQ(GenreForModule("Polka Dot"), "Polka Dot");
    EXPECT_EQ(GenreForModule("17"), "17");
}

TEST(TagTextTest, NumbersTotalsAndYears)
{
    using TPair = std::pair<std::optional<int>, std::optional<int>>;
    // Number and total are found separately: "3/" has a number and no total. Leading zeros are
    // decimal, so "05" is 5, and spaces around the parts are ignored. Seven digits are refused as
    // a whole and not cut to fewer.
    const std::pair<const char*, TPair> aNumbers[] = {
        {"5", {5, std::nullopt}},  {"05/12", {5, 12}}, {" 7 / 9 ", {7, 9}},
        {"3/", {3, std::nullopt}}, {"x", {}},          {"", {}},
        {"1234567", {}},
    };
    for (const auto& [pszText, expected] : aNumbers)
        EXPECT_EQ(NumberAndTotalOfText(pszText), expected) << pszText;

    // The year is the digits at the start, up to a separator such as "-" or "T". "19999" gives
    // nothing, where cutting it to four digits would invent the year 1999. "0" gives a year 0,
    // which differs from having none.
    const std::pair<const char*, std::optional<int>> aYears[] = {
        {"2024", 2024},       {"2024-05-01", 2024},   {"0", 0},
        {"9999", 9999},       {"1999T10", 1999},      {"19999", std::nullopt},
        {"-5", std::nullopt}, {"20x4", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [pszDate, iExpected] : aYears)
        EXPECT_EQ(YearOfDate(pszDate), iExpected) << pszDate;
}

// A field missing in the given set leaves the input's alone, as artist, track and pictures show.
// An empty text counts as given, which is how a user removes a field.
TEST(TagSetTest, GivenFieldsReplaceTheInputsOwn)
{
    STagSet input;
    input.sTitle = "Own";
    input.sArtist = "Own artist";
    input.iTrack = 3;
    input.aPictures.push_back({"image/png", "", 3, {1, 2}});
    STagSet given;
    given.sTitle = "Given";
    given.sComment = "";  // given empty: the comment goes
    input.Override(given);
    EXPECT_EQ(input.sTitle, "Given");
    EXPECT_EQ(input.sArtist, "Own artist");
    EXPECT_EQ(input.sComment, "");
    EXPECT_EQ(input.iTrack, 3);
    EXPECT_EQ(input.aPictures.size(), 1u);
}

// A block as the module writes it: fields of Windows-1252 bytes.
SId3v1Block Block(const char* pszTitle, const char* pszYear, int iGenre)
{
    // The ID3v1 layout: the mark at 0, the title from 3 (30 bytes), the year from 93 (4 bytes),
    // the genre in the last byte. What the texts leave free stays zero. The copies check no
    // length, so a longer text would run into the next field.
    uint8_t ab[128] = {};
    std::memcpy(ab, "TAG", 3);
    std::memcpy(ab + 3, pszTitle, std::strlen(pszTitle));
    std::memcpy(ab + 93, pszYear, std::strlen(pszYear));
    ab[127] = static_cast<uint8_t>(iGenre);
    // The result can be dereferenced at once because the mark "TAG" was written above; a block
    // without it parses to nothing.
    return *ParseId3v1Block(ab);
}

TEST(Id3v1CheckTest, EachCutOrChangedFieldIsNamedWithWhatWasKept)
{
    // The given texts are UTF-8, the block's bytes Windows-1252. Losses are found by comparing the
    // two, so an exact conversion has to give an empty list.
    struct SCase
    {
        const char* pszGiven;  // title
        const char* pszBlock;  // the block's bytes
        const char* pszGenre;  // given genre
        int iBlockGenre;
        std::vector<std::string> aExpected;
    };
    // The euro sign is E2 82 AC in UTF-8 and 80 in Windows-1252: no loss. A block text that is the
    // start of the given one counts as cut, any other difference as changed, as with the Cyrillic
    // letter that became "?". Genre 255 means none and matches an empty given genre. Number 12,
    // "Other", is a loss for "Polka Dot" but not when "Other" was asked for.
    const SCase aCases[] = {
        {"Caf\xC3\xA9", "Caf\xE9", "Rock", 17, {}},
        {"\xE2\x82\xAC 5", "\x80 5", "", 255, {}},
        {"A title longer than the field",
         "A title longer than the fiel",
         "",
         255,
         {"ID3v1 title cut to 'A title longer than the fiel' from 'A title longer than the field'"}},
        {"\xD0\x96"
         "ar",
         "?ar",
         "",
         255,
         {"ID3v1 title changed to '?ar' from '\xD0\x96"
          "ar'"}},
        {"T", "T", "Polka Dot", 12, {"ID3v1 genre 'Other' for 'Polka Dot', which the ID3v1 list does not have"}},
        {"T", "T", "Other", 12, {}},
        {"T", "T", "Hip-Hop", 7, {}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszGiven);
        SId3v1Texts given;
        given.sTitle = c.pszGiven;
        given.sYear = "2024";
        given.sGenre = c.pszGenre;
        // The year is the same on both sides, so it must add no message of its own.
        EXPECT_EQ(Id3v1Losses(given, Block(c.pszBlock, "2024", c.iBlockGenre), false), c.aExpected);
    }
    // With an ID3v2 tag beside it the warning says where the whole text is.
    SId3v1Texts given;
    // "Lon" against "Long" is one cut field; the year and genre are empty on both sides, so
    // exactly one message is expected.
    given.sTitle = "Long";
    const std::vector<std::string> aLosses = Id3v1Losses(given, Block("Lon", "", 255), true);
    ASSERT_EQ(aLosses.size(), 1u);
    EXPECT_NE(aLosses[0].find("(the ID3v2 tag has it in full)"), std::string::npos);
    // Without "TAG" at its start, a block is not taken for an ID3v1 tag.
    uint8_t abNoTag[128] = {};
    EXPECT_FALSE(ParseId3v1Block(abNoTag).has_value());
}

// Which pictures go into the ID3v2 tag: the user's limit per picture, and
// the 28-bit size of the whole tag for all of them together. Pictures of
// the sizes in question are not made: their size alone decides.
TEST(Id3v2WriterTest, PicturesOverTheLimitOrBeyondWhatTheTagHoldsAreLeftOut)
{
    // The warnings name a picture by sOrigin, so short names such as "p2" show which one was left
    // out.
    const auto Picture = [](uint64_t nBytes, const char* pszOrigin) {
        SPicture picture;
        picture.sMimeType = "image/jpeg";
        picture.aData.resize(nBytes);
        picture.sOrigin = pszOrigin;
        return picture;
    };
    // A megabyte here is 1,048,576 bytes, so 16 MB are 16,777,216. The limit itself is still
    // allowed; 16,777,217 bytes are not.
    constexpr uint64_t k_nMB = uint64_t{1} << 20;
    // abKept has one entry per picture, in their order. In the last case p1 takes 200 MB and p2
    // would make it 300, over the 256 MB that 28 bits can express; p3 brings it to 250 and is
    // kept. A picture that does not fit thus does not end the search. One picture of 255 MB leaves
    // 1 MB for the rest of the tag.
    const struct
    {
        const char* pszName;
        std::vector<uint64_t> anSizes;
        uint64_t nLimit;
        std::vector<bool> abKept;
        std::vector<std::string> aWarnings;
    } aCases[] = {
        {"at the limit", {16 * k_nMB}, 16 * k_nMB, {true}, {}},
        {"one byte over",
         {16 * k_nMB + 1},
         16 * k_nMB,
         {false},
         {"p1 (16,777,217 bytes) is over the limit of 16 MB for pictures; left out (--max-picture-size sets the "
          "limit)"}},
        {"none allowed",
         {10},
         0,
         {false},
         {"p1 (10 bytes) is over the limit of 0 MB for pictures; left out "
          "(--max-picture-size sets the limit)"}},
        {"the largest limit, one picture", {255 * k_nMB}, 255 * k_nMB, {true}, {}},
        {"two that do not fit together",
         {200 * k_nMB, 100 * k_nMB, 50 * k_nMB},
         255 * k_nMB,
         {true, false, true},
         {"p2 (104,857,600 bytes) does not fit in the ID3v2 tag, which holds 256 MB in all; left out"}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        std::vector<SPicture> aPictures;
        const char* apszOrigins[] = {"p1", "p2", "p3"};
        for (size_t i = 0; i < c.anSizes.size(); ++i)
            aPictures.push_back(Picture(c.anSizes[i], apszOrigins[i]));
        std::vector<std::string> aWarnings;
        EXPECT_EQ(PicturesThatFit(aPictures, 2000, c.nLimit, aWarnings), c.abKept);
        EXPECT_EQ(aWarnings, c.aWarnings);
    }
}

// A field given on the command line stands alone: the input's values of its
// keys go (all the artists for --artist, the total's keys for --track); the
// other keys stay.
TEST(TagSetTest, AGivenFieldReplacesEveryValueOfItsKeys)
{
    STagSet input;
    input.sArtist = "One";
    input.iTrack = 3;
    input.iTrackTotal = 12;
    // A key can hold several values, while a field such as sArtist holds one. Override has to deal
    // with both, or the second artist would survive a given one.
    input.properties = {{"ARTIST", {"One", "Two"}}, {"TRACKNUMBER", {"3"}}, {"TRACKTOTAL", {"12"}},
                        {"COMPOSER", {"C"}},        {"COMMENT", {"c"}},     {"DESCRIPTION", {"d"}}};
    STagSet given;
    given.sArtist = "Solo";
    given.iTrack = 4;
    // The empty comment is given, so it takes the keys COMMENT and DESCRIPTION away, both of which
    // belong to that field.
    given.sComment = "";
    input.Override(given);
    EXPECT_EQ(input.sArtist, "Solo");
    EXPECT_EQ(input.iTrack, 4);
    EXPECT_EQ(input.iTrackTotal, 12);  // the input's total, which --track 4 does not give
    EXPECT_EQ(input.properties, (TTagProperties{{"COMPOSER", {"C"}}}));
    // COMPOSER has no field in STagSet and is kept. TOTALDISCS and ALBUMARTIST are covered by
    // fields, so nothing of them remains; writing them from both places would store them twice.
    EXPECT_TRUE(PropertiesBeyondFields(input.properties) == input.properties);
    EXPECT_TRUE(PropertiesBeyondFields({{"TOTALDISCS", {"2"}}, {"ALBUMARTIST", {"A"}}}).empty());
}

// Four bytes, the lowest first, whatever the machine's own order: 6 becomes 06 00 00 00. The
// braces build the string from single characters, so its zero bytes are kept, where a C string
// would end at the first.
std::string Le32(uint32_t n)
{
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                       static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
}

// Lays out a Vorbis comment block: the vendor's length and text, the number of comments, then each
// comment behind its length. The count is passed separately so that a test can state a wrong one.
std::string CommentBlock(const std::vector<std::string>& aComments, uint32_t nCount)
{
    std::string s = Le32(6) + "vendor" + Le32(nCount);
    for (const std::string& sComment : aComments)
        s += Le32(static_cast<uint32_t>(sComment.size())) + sComment;
    return s;
}

TEST(RawCommentsTest, TheBlocksCommentsWithTheirBytesAndNothingOfADamagedBlock)
{
    using TComments = std::vector<std::pair<std::string, std::string>>;
    // "novalue" has no "=" and "=x" no key; both count among the five but are skipped in the
    // result.
    const std::string sGood = CommentBlock({"composer=Caf\xE9", "ARTIST=A", "ARTIST=B", "novalue", "=x"}, 5);
    // Damage anywhere empties the whole result. Cutting one byte off the good block harms only its
    // last comment, yet the intact ones before it are not returned either.
    const struct
    {
        const char* pszName;
        std::string sBlock;
        TComments expected;
    } aCases[] = {
        {"keys in capitals, values as they are, order kept",
         sGood,
         {{"COMPOSER", "Caf\xE9"}, {"ARTIST", "A"}, {"ARTIST", "B"}}},
        {"a count beyond the comments", CommentBlock({"A=1"}, 2), {}},
        {"a comment cut short", sGood.substr(0, sGood.size() - 1), {}},
        {"a vendor's length beyond the block", Le32(100) + "v", {}},
        {"empty", "", {}},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(ParseVorbisCommentBlock(c.sBlock), c.expected) << c.pszName;
}

// The cover of an input's folder: the first name of cover, folder, front
// (.jpg, .jpeg, .png) in any case that is an image of its size limit.
TEST(FolderCoverTest, TheFirstCoverNameThatIsAnImage)
{
    const fs::path dir = fs::temp_directory_path() / ("di3vud_host_cover_" + std::to_string(std::random_device()()));
    // The texts open with the signatures of JPEG and PNG, which is what makes them pass as images
    // here; the plain "text" of a later case does not.
    const std::string sJpeg = "\xFF\xD8\xFF\xE0 jpeg";
    const std::string sPng = "\x89PNG\r\n\x1A\n png";
    // The order of the names decides, not that of the files: cover.png wins over folder.jpg. A
    // file of the right name that cannot be used costs a warning, as does the 9-byte JPEG over a
    // limit of 4. Other names and a folder called cover.jpg are passed over silently.
    const struct
    {
        const char* pszName;
        std::vector<std::pair<const char*, std::string>> aFiles;
        uint64_t nLimit;
        std::string sChosen;  // empty for none
        size_t nWarnings;
    } aCases[] = {
        {"cover first", {{"front.jpg", sJpeg}, {"folder.jpg", sJpeg}, {"cover.png", sPng}}, 100, "cover.png", 0},
        {"any case", {{"FOLDER.Jpeg", sJpeg}}, 100, "FOLDER.Jpeg", 0},
        {"other names are no cover", {{"back.jpg", sJpeg}, {"cover.gif", sJpeg}, {"album.png", sPng}}, 100, "", 0},
        {"not an image, then the next", {{"cover.jpg", "text"}, {"front.png", sPng}}, 100, "front.png", 1},
        {"over the limit", {{"cover.jpg", sJpeg}}, 4, "", 1},
        {"a folder of that name", {{"cover.jpg/", ""}, {"folder.png", sPng}}, 100, "folder.png", 0},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Files of the case before must go first, or its cover.png would be chosen again.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Data is written in binary mode because the PNG signature contains line ends, which text
        // mode would change on Windows.
        for (const auto& [pszName, sData] : c.aFiles)
        {
            const std::string sName = pszName;
            // A trailing slash in the table asks for a folder of that name.
            if (sName.back() == '/')
                fs::create_directory(dir / sName.substr(0, sName.size() - 1));
            else
                std::ofstream(dir / sName, std::ios::binary) << sData;
        }
        std::vector<std::string> aWarnings;
        const std::optional<SPicture> cover = FolderCover(dir, c.nLimit, aWarnings);
        EXPECT_EQ(aWarnings.size(), c.nWarnings);
        ASSERT_EQ(cover.has_value(), !c.sChosen.empty());
        if (cover)
        {
            // The origin has the name as it is spelled on disk, "FOLDER.Jpeg" included. Type 3 is
            // the front cover in ID3v2.
            EXPECT_EQ(cover->sOrigin, "the cover '" + (dir / c.sChosen).string() + "'");
            EXPECT_EQ(cover->iType, 3);
            EXPECT_EQ(cover->sMimeType, c.sChosen.find(".png") != std::string::npos ? "image/png" : "image/jpeg");
        }
    }
    fs::remove_all(dir);
}

TEST(SettingsCheckTest, OutOfRangeStoredValuesNameWhatTheEncoderUsed)
{
    SMp3Facts file{{44100, 1, 320, 1152, 32}, false, 320.0};
    struct SCase
    {
        SMp3EncSet settings;
        std::vector<std::string> aExpected;
    };
    // One set can give several messages; the comparison also fixes their order and number. The
    // third set holds 999 like the second, but is told only of its variable bitrate level: its
    // third value is 1 where the second set has 0.
    const SCase aCases[] = {
        {WX_MP3ENCSET_DEFAULTS, {}},
        {{5, 0, 0, 999, 5, 0, 0, 0, 0, 0},
         {"the stored constant bitrate 999 kbit/s is out of range; the encoder used 320 kbit/s"}},
        {{12, 7, 1, 999, 11, 0, 0, 0, 0, 0},
         {"the stored quality 12 is out of range; the encoder used quality 9",
          "the stored channel mode 7 is out of range; the encoder used joint stereo",
          "the stored variable bitrate level 11 is out of range; the encoder used level 9"}},
        {{5, 0, 0, 128, 5, 2, 0, 0, 0, 3},
         {"the stored original bit 2 is out of range; the encoder used it as set",
          "the stored padding 3 is out of range; the encoder used no value of it (padding is stored only)"}},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(OutOfRangeSettings(c.settings, &file), c.aExpected);
}

}  // namespace

namespace
{

TEST(OutputNameTest, PatternsTakeTheTagFields)
{
    STagSet tags;
    tags.sTitle = "Song";
    tags.sArtist = "Band";
    tags.sDate = "2019-03-04";
    tags.iTrack = 7;
    // A width pads with zeros, with or without a leading 0 of its own: "{track:3}" gives "007".
    // The year is taken from the full date. A field without a value leaves nothing, not even
    // padding, so "{disc:02}" is empty and not "00". "{name}" is the text passed as the third
    // argument.
    const std::pair<const char*, const char*> aCases[] = {
        {"{track:02} {title}", "07 Song"},
        {"{artist} - {year} - {title}", "Band - 2019 - Song"},
        {"{track:3}", "007"},
        {"{album}{title}", "Song"},  // no album: nothing
        {"{name}", "input"},
        {"{disc:02}", ""},
    };
    for (const auto& [pszPattern, pszExpected] : aCases)
    {
        std::string sName;
        std::string sError;
        ASSERT_TRUE(ExpandNamePattern(pszPattern, tags, "input", sName, sError)) << sError;
        EXPECT_EQ(sName, pszExpected) << pszPattern;
    }
    // Unknown fields, a missing brace and a width that is empty or no number are errors. So is a
    // width for a text field, and the year counts as one.
    for (const char* pszBad : {"{bogus}", "{title", "{track:x}", "{track:}", "{title:05}", "{name:2}", "{year:4}"})
    {
        std::string sName;
        std::string sError;
        EXPECT_FALSE(ExpandNamePattern(pszBad, tags, "input", sName, sError)) << pszBad;
        // The message has to name the option, so that the user knows which argument to correct.
        EXPECT_NE(sError.find("--name"), std::string::npos);
    }
}

TEST(OutputNameTest, NamesAreSafeOnEveryFileSystem)
{
    // Names are limited to 200 bytes, not characters, and a character is never split: 199 letters
    // and a two-byte one make 201, so that one goes whole and 199 remain. Windows reserves CON and
    // NUL in any case and also before an extension, but not as the start of a longer word. Dots
    // and spaces at the ends go; if nothing is left, the fallback is used. C2 A0 lies just past
    // the C1 controls and stays.
    const std::pair<std::string, std::string> aCases[] = {
        {"AC/DC: Back?", "AC_DC_ Back_"},
        {"a\\b*c\"d<e>f|g", "a_b_c_d_e_f_g"},
        {std::string("tab\there"), "tab_here"},
        {"  ..hidden. ", "hidden"},
        {"CON", "_CON"},
        {"nul.txt", "_nul.txt"},
        {"Console", "Console"},
        {"...", "fallback"},
        {"", "fallback"},
        {"\xD0\x96" + std::string(199, 'x'), "\xD0\x96" + std::string(198, 'x')},
        {std::string(199, 'x') + "\xD0\x96", std::string(199, 'x')},
        // C1 controls go like the others; a byte that is no UTF-8 is read as Latin-1.
        {"a\xC2\x9B"
         "2Jb",
         "a_2Jb"},
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},
    };
    for (const auto& [sName, sExpected] : aCases)
        EXPECT_EQ(SafeFileName(sName, "fallback"), sExpected) << sName;
}

TEST(InputTreeTest, AudioFilesByTheirExtensions)
{
    // Case is ignored, and the last extension decides: "a.wav.part" is an unfinished file and no
    // audio, and "wav" without a dot has no extension at all.
    for (const char* pszName : {"a.wav", "b.FLAC", "c.ogg", "d.opus", "e.aiff", "f.Aif", "g.mp3"})
        EXPECT_TRUE(IsAudioFileName(pszName)) << pszName;
    for (const char* pszName : {"cover.jpg", "notes.txt", "wav", "a.wav.part", "playlist.m3u"})
        EXPECT_FALSE(IsAudioFileName(pszName)) << pszName;
}

}  // namespace
