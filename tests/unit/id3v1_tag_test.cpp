// The 128-byte ID3v1.1 block: its initial form, how texts are cut into it, and
// what an independent reader makes of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Tools.h"
#include "metadata/Id3v1Tag.h"

namespace
{

// Fills an ID3v1 block and compares its raw bytes at fixed offsets. The fixture initialises the
// block before each test, Fill hands the texts to FillId3v1Tag, and BytesOf and Range expose the
// result without going through the struct's fields. Initialising has to come first, because
// filling leaves the track byte as it finds it. On systems other than Windows the block also goes
// through a temporary file to a Python reader, whose printed lines are compared.
const uint8_t* BytesOf(const SId3v1Tag& tag)
{
    return reinterpret_cast<const uint8_t*>(&tag);
}

// The bytes [iFirst, iFirst + n) as a string, zeros included.
std::string Range(const SId3v1Tag& tag, size_t iFirst, size_t n)
{
    // The length is passed explicitly, so zeros inside the range stay in the string. The range
    // must lie within the 128 bytes.
    return std::string(reinterpret_cast<const char*>(BytesOf(tag)) + iFirst, n);
}

class Id3v1TagTest : public ::testing::Test
{
protected:
    void SetUp() override { InitId3v1Tag(m_tag); }

    // The defaults let a test name only the texts it cares about. A null is passed on as null, not
    // turned into an empty text.
    void Fill(const char* pszTitle, const char* pszArtist = "", const char* pszAlbum = "", const char* pszYear = "",
              const char* pszGenre = "", const char* pszComment = "")
    {
        FillId3v1Tag(m_tag, pszTitle, pszArtist, pszAlbum, pszYear, pszGenre, pszComment);
    }

    SId3v1Tag m_tag;
};

TEST_F(Id3v1TagTest, NewBlockIsZerosWithMarkerAndNoGenre)
{
    const uint8_t* p = BytesOf(m_tag);
    EXPECT_EQ(Range(m_tag, 0, 3), "TAG");
    // This range includes the track byte at 126. The genre byte is checked apart, since zero there
    // would mean "Blues".
    for (size_t i = 3; i < 127; ++i)
        EXPECT_EQ(p[i], 0) << "byte " << i;
    EXPECT_EQ(p[127], 255);
}

// The artist text is the boundary case: it is exactly as long as its 30-byte field and still loses
// its last character, because the field's last byte stays zero.
TEST_F(Id3v1TagTest, LongTextsAreCutBeforeTheFieldsLastByte)
{
    const std::string s35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
    const std::string s30 = "abcdefghijklmnopqrstuvwxyz0123";
    const std::string s40 = "The quick brown fox jumps over the lazy d";
    // Guards the hand-typed literals, as the offsets below prove nothing if a text is too short to
    // be cut.
    ASSERT_EQ(s35.size(), 35u);
    ASSERT_EQ(s30.size(), 30u);
    Fill(s35.c_str(), s30.c_str(), s35.c_str(), "1999", "", s40.c_str());

    const uint8_t* p = BytesOf(m_tag);
    EXPECT_EQ(Range(m_tag, 3, 29), s35.substr(0, 29));
    EXPECT_EQ(p[32], 0);
    EXPECT_EQ(Range(m_tag, 33, 29), s30.substr(0, 29));
    EXPECT_EQ(p[62], 0);
    EXPECT_EQ(Range(m_tag, 63, 29), s35.substr(0, 29));
    EXPECT_EQ(p[92], 0);
    // The comment has 28 bytes from 97 on, so 27 characters end at 123 and the zero falls on 124.
    // Byte 125 belongs to the track marker.
    EXPECT_EQ(Range(m_tag, 97, 27), s40.substr(0, 27));
    EXPECT_EQ(p[124], 0);
    EXPECT_EQ(p[125], 0);
}

TEST_F(Id3v1TagTest, ShortTextIsZeroPaddedToTheFieldsEnd)
{
    Fill("abc", "xy", "", "", "", "c");
    EXPECT_EQ(Range(m_tag, 3, 30), "abc" + std::string(27, '\0'));
    EXPECT_EQ(Range(m_tag, 33, 30), "xy" + std::string(28, '\0'));
    EXPECT_EQ(Range(m_tag, 63, 30), std::string(30, '\0'));
    EXPECT_EQ(Range(m_tag, 97, 28), "c" + std::string(27, '\0'));
}

TEST_F(Id3v1TagTest, YearTakesFourBytesWithoutTerminator)
{
    struct SYearCase
    {
        const char* pszYear;
        // A std::string with an explicit length, because "24" is expected with two zeros that a
        // plain C string would lose.
        std::string sBytes;
    };
    const SYearCase aCases[] = {
        {"2024", "2024"},
        {"24", std::string("24\0\0", 4)},
        {"20245", "2024"},
        {"", std::string(4, '\0')},
    };
    // The same block is used for all rows, so "24" after "2024" also shows that the last two
    // digits are wiped.
    for (const SYearCase& c : aCases)
    {
        Fill("t", "a", "b", c.pszYear, "", "c");
        EXPECT_EQ(Range(m_tag, 93, 4), c.sBytes) << c.pszYear;
        EXPECT_EQ(BytesOf(m_tag)[97], 'c') << "the year runs into the comment for " << c.pszYear;
    }
}

TEST_F(Id3v1TagTest, GenreByteComesFromTheGenreText)
{
    struct SGenreCase
    {
        const char* pszGenre;
        int iByte;
    };
    // The order matters: "Other" leaves 12 in the byte, so the empty row after it shows that 255
    // is written again. LookupGenre itself gives 12 for empty and null, so the fill step has to
    // tell these apart.
    const SGenreCase aCases[] = {
        {"Rock", 17},
        {"trance", 31},
        {"200", 200},
        {"Hip-Hop", 12},
        {"Other", 12},
        // No genre given: the block says so instead of claiming "Other".
        {"", 255},
        {nullptr, 255},
    };
    for (const SGenreCase& c : aCases)
    {
        Fill("t", "", "", "", c.pszGenre, "");
        EXPECT_EQ(BytesOf(m_tag)[127], c.iByte) << (c.pszGenre ? c.pszGenre : "(null)");
    }
}

// The comment text is 44 characters long. Written uncut from byte 97, it would run over the marker
// at 125 and the track at 126.
TEST_F(Id3v1TagTest, FillLeavesTrackByteAndMarkerByteAlone)
{
    m_tag.uTrack = 8;
    Fill("t", "a", "b", "2000", "Rock", "a comment that is far too long for its field");
    EXPECT_EQ(m_tag.uTrack, 8);
    EXPECT_EQ(m_tag.uZero, 0);
}

TEST_F(Id3v1TagTest, SecondFillLeavesNoTraceOfTheFirst)
{
    const std::string sLong(40, 'X');
    m_tag.uTrack = 3;
    Fill(sLong.c_str(), sLong.c_str(), sLong.c_str(), "19999", "Rock", sLong.c_str());
    std::memcpy(m_tag.acTag, "XYZ", 3);  // a marker overwritten in between comes back
    // The album is null here and the artist empty; both must clear the 40 X left by the first
    // call.
    Fill("b", "", nullptr, "7", "", "c");

    SId3v1Tag expected;
    // Starts from a fresh block, so every byte not set below is expected at its initial value,
    // with the genre at 255.
    InitId3v1Tag(expected);
    expected.uTrack = 3;
    expected.acTitle[0] = 'b';
    expected.acYear[0] = '7';
    expected.acComment[0] = 'c';
    EXPECT_EQ(std::memcmp(&m_tag, &expected, sizeof expected), 0);
}

TEST_F(Id3v1TagTest, BytesOfOtherCodePagesAreCopiedUnchanged)
{
    Fill("M\xFCller \xC4", "", "", "", "", "");
    // Nine bytes: eight of text and the first zero after it.
    EXPECT_EQ(Range(m_tag, 3, 9), std::string("M\xFCller \xC4\0", 9));
}

// Reads the block back with mutagen, an ID3 implementation of its own, as
// "KEY=value" lines. Empty when the interpreter or mutagen is missing.
std::string ReadWithMutagen(const SId3v1Tag& tag)
{
#ifdef _WIN32
    (void)tag;
    return std::string();
#else
    const std::string sPath = ::testing::TempDir() + "id3v1_block.bin";
    {
        // The inner scope closes the file, so its bytes are written out before the reader opens
        // it.
        std::ofstream file(sPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(&tag), sizeof tag);
    }
    // With -c, the path after the script arrives as sys.argv[1]. The keys are sorted so that the
    // output has a fixed order.
    const SToolRun reader = RunTool({"/usr/bin/python3", "-c",
                                     "import sys\n"
                                     "from mutagen.id3 import ParseID3v1\n"
                                     "frames = ParseID3v1(open(sys.argv[1], 'rb').read())\n"
                                     "for key in sorted(frames):\n"
                                     "    f = frames[key]\n"
                                     "    print(key + '=' + (';'.join(f.genres) if key == 'TCON' else str(f)))\n",
                                     sPath});
    // A reader that fails yields an empty string, which matches neither expectation below.
    const std::string sOut = reader.iExitCode == 0 ? reader.sStdout : std::string();
    std::remove(sPath.c_str());
    return sOut;
#endif
}

TEST_F(Id3v1TagTest, IndependentReaderSeesTheFields)
{
#ifdef _WIN32
    GTEST_SKIP() << "the reader runs on the Linux side only";
#else
    // Importing the module on its own first tells a missing reader apart from one that fails on
    // the block.
    WX_REQUIRE_CHECKER(RunTool({"/usr/bin/python3", "-c", "import mutagen"}).iExitCode == 0,
                       "/usr/bin/python3 with mutagen (Debian: python3-mutagen)");
#endif

    // Fill has no track parameter, so the track is set directly. It survives both calls, which is
    // why TRCK=5 shows up in the second output too.
    m_tag.uTrack = 5;
    Fill("A title that is longer than thirty bytes", "Artist", "Album", "1987", "trance",
         "Comment text of exactly 27c_and more");
    EXPECT_EQ(ReadWithMutagen(m_tag),
              "COMM=Comment text of exactly 27c\n"
              "TALB=Album\n"
              "TCON=Trance\n"
              "TDRC=1987\n"
              "TIT2=A title that is longer than t\n"  // 29 bytes
              "TPE1=Artist\n"
              "TRCK=5\n");

    // No genre given: the reader finds none.
    Fill("t", "", "", "", "", "");
    EXPECT_EQ(ReadWithMutagen(m_tag), "TIT2=t\nTRCK=5\n");
}

}  // namespace
