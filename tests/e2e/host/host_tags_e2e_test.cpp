// Tags in and out: the input's tags as TagLib writes them into the test's
// inputs, the ID3v2 tag that the host puts in front of the module's file as
// mutagen reads it, the module's ID3v1 block and audio left as they were,
// and a warning for each text the ID3v1 block loses.
#include <sys/inotify.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include "host_e2e_fixture.h"

namespace e2e
{
namespace
{

using HostTagsTest = HostE2ETest;

// A PNG image of one red pixel: small, and whole, as ffmpeg decodes the
// attached picture of the files it checks.
const std::vector<uint8_t> k_abPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
    0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18,
    0xDD, 0x8D, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Gives the file's SHA-1 as 40 hex digits, the start of the line that sha1sum prints before the
// file name. The tests compare it with the digest in the picture field that mutagen's side
// returns. If sha1sum prints nothing, the result is an empty string and no exception is thrown, so
// the comparison at the caller is what fails.
std::string Sha1Of(const fs::path& path)
{
    const SRun run = RunProgram({"sha1sum", path.string()});
    return run.sOut.substr(0, 40);
}

// Reads the whole file and copies its tail. A file shorter than n gives an empty vector and not a
// shorter tail, so a caller that gets bytes back has exactly n of them, and the iterator never
// steps in front of the start.
std::vector<uint8_t> LastBytes(const fs::path& path, size_t n)
{
    const std::vector<uint8_t> aBytes = ReadBytes(path);
    return aBytes.size() >= n ? std::vector<uint8_t>(aBytes.end() - static_cast<std::ptrdiff_t>(n), aBytes.end())
                              : std::vector<uint8_t>();
}

// Decoded samples per channel, as mpg123 counts them (gapless: the
// encoder's delay and padding taken off by the Info frame).
long DecodedSamples(const fs::path& mp3, const fs::path& wav)
{
    // mpg123 writes the decoded audio to a WAV so that libsndfile can give its length from the
    // header. The wav argument is a scratch file that is left behind; callers pass a name in the
    // test's folder that is not one of their inputs.
    const SRun run = RunProgram({"mpg123", "-q", "-w", wav.string(), mp3.string()});
    if (run.iExit != 0)
        return -1;
    // libsndfile wants the structure zeroed before a file is opened for reading, above all its
    // format field.
    SF_INFO info{};
    SNDFILE* pFile = sf_open(wav.c_str(), SFM_READ, &info);
    if (pFile == nullptr)
        return -1;
    // The length was filled in by sf_open, so the handle can be closed before info is read. frames
    // counts one sample for each channel together: 1.5 s of stereo at 44100 Hz is 66150, not
    // 132300.
    sf_close(pFile);
    return static_cast<long>(info.frames);
}

// One encode with --id3v1-only gives the module's bare file as the reference. Each ID3v2 version
// is then encoded from the same input and options, its fields are compared with the options, and
// its bytes behind the tag with the reference. The options must therefore stay the same for all
// the encodes, or the ID3v1 blocks would differ.
TEST_F(HostTagsTest, EveryFieldRoundTripsThroughId3v2AndTheModulesFileStaysAsItWas)
{
    WX_REQUIRE_MUTAGEN();
    WX_REQUIRE_PROGRAM("mpg123");
    WX_REQUIRE_PROGRAM("ffprobe");
    const fs::path in = Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.5});
    const fs::path cover = Dir() / "cover.png";
    // The stream is a temporary that ends with this statement, which flushes and closes the file.
    // The later readers, sha1sum and the host, thus see it whole. The other one-statement writes
    // in these tests rely on the same.
    std::ofstream(cover, std::ios::binary)
        .write(reinterpret_cast<const char*>(k_abPng.data()), static_cast<std::streamsize>(k_abPng.size()));
    // Cyrillic and Japanese letters lie outside Latin-1, and the text is longer than ID3v1's
    // 30-byte title, so only the ID3v2 tag can return it unchanged. The literal is split in two
    // for its length alone; the compiler joins the parts.
    const std::string sTitle =
        "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F \xE3\x81\x86\xE3\x81\x9F and a title of more "
        "than thirty bytes";
    // The comment's two literals have no comma between them and so form one argument, the text
    // that is expected back below. A comma put there would shift every option after it.
    const std::vector<std::string> aTagOptions = {"--title",
                                                  sTitle,
                                                  "--artist",
                                                  "\xE5\xB1\xB1\xE7\x94\xB0",
                                                  "--album",
                                                  "\xC3\x85r",
                                                  "--album-artist",
                                                  "Various",
                                                  "--year",
                                                  "2024-05-01",
                                                  "--genre",
                                                  "Hip-Hop",
                                                  "--comment",
                                                  "Long comment, "
                                                  "longer than the ID3v1 field",
                                                  "--track",
                                                  "3/12",
                                                  "--disc",
                                                  "1/2",
                                                  "--cover",
                                                  cover.string()};
    const fs::path plain = Dir() / "plain.mp3";
    std::vector<std::string> args = {in.string(), "-o", plain.string(), "--id3v1-only"};
    args.insert(args.end(), aTagOptions.begin(), aTagOptions.end());
    ASSERT_EQ(Encode(args).iExit, 0);
    const long nSamples = DecodedSamples(plain, Dir() / "plain.wav");
    // 1.5 s at 44100 Hz. An MP3 holds whole frames of 1152 samples, and 66150 is no multiple of
    // that, so the exact count comes out only if the decoder finds the gapless figures and trims
    // by them.
    EXPECT_EQ(nSamples, 66150);

    for (const char* pszVersion : {"4", "3"})
    {
        SCOPED_TRACE(pszVersion);
        // Each version gets a file of its own, v4.mp3 and v3.mp3, as plain.mp3 has to survive for
        // the comparisons in both rounds.
        const fs::path out = Dir() / (std::string("v") + pszVersion + ".mp3");
        args = {in.string(), "-o", out.string(), "--id3v2-version", pszVersion};
        args.insert(args.end(), aTagOptions.begin(), aTagOptions.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        std::string sError;
        auto tag = ReadTagWithMutagen(out, sError);
        ASSERT_EQ(sError, "");
        EXPECT_EQ(tag["version"], std::string("2.") + pszVersion);
        EXPECT_EQ(tag["title"], sTitle);
        EXPECT_EQ(tag["artist"], "\xE5\xB1\xB1\xE7\x94\xB0");
        EXPECT_EQ(tag["album"], "\xC3\x85r");
        EXPECT_EQ(tag["albumartist"], "Various");
        // ID3v2.3 keeps a date as year and day (TYER, TDAT); mutagen joins them.
        EXPECT_EQ(tag["year"], "2024-05-01");
        EXPECT_EQ(tag["genre"], "Hip-Hop");  // the user's own text
        EXPECT_EQ(tag["comment"], "Long comment, longer than the ID3v1 field");
        EXPECT_EQ(tag["track"], "3/12");
        EXPECT_EQ(tag["disc"], "1/2");
        // The field is the MIME type, the picture type and the SHA-1 of the image data. Type 3 is
        // the front cover in ID3v2, so the digest shows that the bytes of the cover went in
        // unchanged.
        EXPECT_EQ(tag["picture"], "image/png 3 " + Sha1Of(cover));

        // The module's ID3v1 block stays the last 128 bytes, and the audio
        // decodes to the same samples: the Info frame and its gapless figures
        // are still found behind the tag.
        EXPECT_EQ(LastBytes(out, 128), LastBytes(plain, 128));
        // Behind the tag (its size in the header, synchsafe) the module's
        // file follows byte for byte.
        const std::vector<uint8_t> abOut = ReadBytes(out);
        // The size is read from bytes 6 to 9 of the 10-byte ID3v2 header, so a shorter file has to
        // stop the test here.
        ASSERT_GE(abOut.size(), 10u);
        // Each of the four size bytes carries 7 bits, the highest first, and the size leaves out
        // the 10 bytes of the header itself. Bytes 0, 0, 2, 1 would mean 2 * 128 + 1 = 257, so the
        // audio would begin at offset 267.
        const size_t nTag =
            10 + ((size_t{abOut[6]} << 21) | (size_t{abOut[7]} << 14) | (size_t{abOut[8]} << 7) | abOut[9]);
        // This has to be a fatal check: with a size beyond the file, begin() + nTag in the next
        // step would be an iterator past the end.
        ASSERT_LE(nTag, abOut.size());
        EXPECT_TRUE(std::vector<uint8_t>(abOut.begin() + static_cast<std::ptrdiff_t>(nTag), abOut.end()) ==
                    ReadBytes(plain));
        EXPECT_EQ(DecodedSamples(out, Dir() / "tagged.wav"), nSamples);
        ExpectCleanMp3(out, 1.5, 44100);
    }
}

// The module's ID3v1 genre byte, the file's last byte.
int Id3v1Genre(const fs::path& path)
{
    // The genre is byte 127 of the 128-byte ID3v1 block, which ends the file. An empty file gives
    // -1, which no byte value equals, so it can't pass for a genre.
    const std::vector<uint8_t> ab = LastBytes(path, 1);
    return ab.empty() ? -1 : ab[0];
}

// Every case encodes the same input and checks three things: the number of warning lines, a part
// of each line in order, and the genre byte. The genre byte alone would not do, as 12 is the
// result both for 'Other' itself, without a warning, and for a genre the list lacks, with one.
TEST_F(HostTagsTest, AWarningForEachTextTheId3v1BlockLosesAndTheGenreSpellings)
{
    const fs::path in = Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path out = Dir() / "out.mp3";
    struct SCase
    {
        std::vector<std::string> aOptions;
        std::vector<std::string> aWarnings;  // each a part of one warning line, in order
        int iGenre;                          // the ID3v1 genre byte
    };
    // Round brackets are needed here: with braces the string would be the two characters with the
    // codes 35 and 'a' instead of 35 times 'a'.
    const std::string s35(35, 'a');
    const SCase aCases[] = {
        {{"--title", "Short", "--artist", "Bj\xC3\xB6rk", "--genre", "Rock"}, {}, 17},
        {{"--title", s35}, {"ID3v1 title cut to '" + std::string(29, 'a') + "' from '" + s35 + "'"}, 255},
        {{"--artist", "\xD0\x96\xD0\xB0"},
         {"ID3v1 artist changed to '?"
          "?' from '\xD0\x96\xD0\xB0'"},
         255},
        {{"--genre", "Polka Dot"}, {"ID3v1 genre 'Other' for 'Polka Dot'"}, 12},
        {{"--album", s35, "--genre", "Vaporwave"}, {"ID3v1 album cut to", "ID3v1 genre 'Other' for 'Vaporwave'"}, 12},
        // The common spellings of the list's genres need no warning.
        {{"--genre", "Hip-Hop"}, {}, 7},
        {{"--genre", "R&B"}, {}, 14},
        {{"--genre", "Rock & Roll"}, {}, 78},
        {{"--genre", "Synth-Pop"}, {}, 147},
        {{"--genre", "Other"}, {}, 12},
        // Without the ID3v2 tag, what ID3v1 cannot hold at all is named too.
        {{"--id3v1-only", "--album-artist", "V", "--disc", "2"}, {"ID3v1 has no album artist, disc; left out"}, 255},
    };
    for (const SCase& c : aCases)
    {
        // The second option names the case in a failure message, so each entry of the table needs
        // at least two options.
        SCOPED_TRACE(c.aOptions[1]);
        // The cases share one output file, hence -y: without it a second case would meet the file
        // of the first.
        std::vector<std::string> args = {in.string(), "-o", out.string(), "-y"};
        args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        std::vector<std::string> aWarnings;
        for (const std::string& sLine : Lines(run.sErr))
            if (sLine.find("warning:") != std::string::npos)
                aWarnings.push_back(sLine);
        // A fatal check, because the loop below indexes c.aWarnings by the lines found. It also
        // makes an extra warning fail, so the cases with an empty list prove that the host says
        // nothing.
        ASSERT_EQ(aWarnings.size(), c.aWarnings.size()) << run.sErr;
        for (size_t i = 0; i < aWarnings.size(); ++i)
            EXPECT_NE(aWarnings[i].find(c.aWarnings[i]), std::string::npos) << aWarnings[i];
        EXPECT_EQ(Id3v1Genre(out), c.iGenre);
    }
}

// The values are a number of five digits, a negative one, one with a letter behind it, and an
// empty one. Any exit code but 0 will do, but the message has to name the option. No run may leave
// out.mp3, and since nothing deletes it between rounds, a file written by one round would fail the
// later ones too.
TEST_F(HostTagsTest, AYearOutsideTheRangeIsRefusedAndNothingIsWritten)
{
    const fs::path in = Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    for (const char* pszYear : {"19999", "-1", "1999x", ""})
    {
        SCOPED_TRACE(pszYear);
        const SRun run = Encode({in.string(), "-o", (Dir() / "out.mp3").string(), "--year", pszYear});
        EXPECT_NE(run.iExit, 0);
        EXPECT_NE(run.sErr.find("--year"), std::string::npos) << run.sErr;
        EXPECT_FALSE(fs::exists(Dir() / "out.mp3"));
    }
}

// A picture over the limit (16 MB, or what --max-picture-size sets), from
// --cover or inside the input, is left out with a warning that names it; the
// rest of the tag and the file are whole.
TEST_F(HostTagsTest, PicturesOverTheLimitAreLeftOutWithAWarning)
{
    WX_REQUIRE_MUTAGEN();
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    // The one-pixel PNG with bytes after its end, which decoders skip.
    const auto Png = [&](const char* pszName, size_t nBytes) {
        // Copies the image and pads it with zero bytes to exactly nBytes. nBytes must not be below
        // the size of k_abPng, as resize would then cut the image itself.
        std::vector<char> ab(k_abPng.begin(), k_abPng.end());
        ab.resize(nBytes, '\0');
        const fs::path path = Dir() / pszName;
        std::ofstream(path, std::ios::binary).write(ab.data(), static_cast<std::streamsize>(ab.size()));
        return path;
    };
    // One byte over the default limit: 16 * 1,048,576 + 1 = 16,777,217, the figure that the
    // expected warning quotes.
    const fs::path big = Png("big.png", (size_t{16} << 20) + 1);
    const fs::path small = Dir() / "small.png";
    std::ofstream(small, std::ios::binary)
        .write(reinterpret_cast<const char*>(k_abPng.data()), static_cast<std::streamsize>(k_abPng.size()));
    // A FLAC with a picture of just over 1 MB and a small one.
    const fs::path flac = Input("pictures.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    {
        // The inner block ends the life of the TagLib file, and with it the open handle, before
        // the host reads the FLAC.
        TagLib::FLAC::File file(flac.c_str());
        // One byte over 1 MB, 1,048,577, for the case that sets the limit to 1. It stays under the
        // default limit.
        const std::vector<uint8_t> abLarge = ReadBytes(Png("large.png", (size_t{1} << 20) + 1));
        // The order matters: the large picture is added first, so the warning has to call it
        // picture 1, and the small one behind it has to be kept. Pointers spare a copy of the
        // larger image.
        const std::pair<const std::vector<uint8_t>*, const char*> aPictures[] = {{&abLarge, "image/png"},
                                                                                 {&k_abPng, "image/png"}};
        for (const auto& [pab, pszMime] : aPictures)
        {
            // Allocated with new and not freed here, because the FLAC file takes ownership of it
            // in addPicture.
            auto* pPicture = new TagLib::FLAC::Picture;
            pPicture->setType(TagLib::FLAC::Picture::FrontCover);
            pPicture->setMimeType(pszMime);
            pPicture->setData(
                TagLib::ByteVector(reinterpret_cast<const char*>(pab->data()), static_cast<unsigned>(pab->size())));
            file.addPicture(pPicture);
        }
        // The argument true makes TagLib create the comment block if the file has none yet;
        // without it the pointer could be null.
        file.xiphComment(true)->addField("TITLE", "Kept");
        ASSERT_TRUE(file.save());
    }
    const fs::path wav = Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    const fs::path out = Dir() / "out.mp3";
    // The same cover of 16,777,217 bytes is refused under the default limit and accepted with 17,
    // so the option must raise the limit as well as lower it. sPicture is the path of an image
    // whose SHA-1 is compared, empty where the output must have no picture.
    const struct
    {
        const char* pszName;
        std::vector<std::string> args;
        std::string sWarning;  // empty for none
        std::string sPicture;  // the picture kept, or none
    } aCases[] = {
        {"a cover over 16 MB",
         {wav.string(), "--cover", big.string()},
         "the cover '" + big.string() +
             "' (16,777,217 bytes) is over the limit of 16 MB for pictures; left out (--max-picture-size sets the "
             "limit)",
         ""},
        {"a larger limit", {wav.string(), "--cover", big.string(), "--max-picture-size", "17"}, "", big.string()},
        {"a picture of the input over 1 MB",
         {flac.string(), "--max-picture-size", "1"},
         "picture 1 of the input (1,048,577 bytes) is over the limit of 1 MB for pictures; left out "
         "(--max-picture-size sets the limit)",
         small.string()},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Each case lists its input first, as args[0] is the name that the expected warning starts
        // with.
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", out.string(), "-y", "--title", "Kept"});
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        std::vector<std::string> aWarnings;
        for (const std::string& sLine : Lines(run.sErr))
            if (sLine.find("warning:") != std::string::npos)
                aWarnings.push_back(sLine);
        // The whole list is compared, not a part of a line: the text has to match to the last
        // character, and no second warning may come with it.
        EXPECT_EQ(aWarnings, c.sWarning.empty()
                                 ? std::vector<std::string>{}
                                 : std::vector<std::string>{"di3vud-host: warning: " + args[0] + ": " + c.sWarning});
        std::string sError;
        auto tag = ReadTagWithMutagen(out, sError);
        ASSERT_EQ(sError, "");
        EXPECT_EQ(tag["title"], "Kept");
        // count is used for the absent picture because indexing the map would add the key. For a
        // picture that is kept, only the last 40 characters are compared, which are the SHA-1
        // behind the MIME type and the picture type.
        if (c.sPicture.empty())
            EXPECT_EQ(tag.count("picture"), 0u);
        else
            EXPECT_EQ(tag["picture"].substr(tag["picture"].size() - 40), Sha1Of(c.sPicture));
        // ffmpeg would decode the padded image too; mpg123 reads the audio
        // behind the large tag.
        if (c.sPicture == big.string())
            EXPECT_EQ(DecodedSamples(out, Dir() / "out.wav"), 22050);
        else
            ExpectCleanMp3(out, 0.5, 44100);
    }
    // A limit that no ID3v2 tag can hold is refused.
    const SRun run = Encode({wav.string(), "-o", out.string(), "-y", "--max-picture-size", "256"});
    // The tag's size field has 4 * 7 = 28 bits and so ends at 268,435,455 bytes, while 256 MB is
    // 268,435,456, one more. 255 is therefore the largest whole number of MB that the option
    // takes.
    EXPECT_EQ(run.iExit, 2);
    EXPECT_NE(run.sErr.find("option --max-picture-size wants a number of MB from 0 to 255"), std::string::npos)
        << run.sErr;
}

// One input format: the signal that the fixture writes to pszName, a function that then tags this
// file in place, and the fields that the output must have. For the key "picture" the value is only
// a mark that a picture is expected; the test puts the real text in its place.
struct SInputTagCase
{
    const char* pszName;
    SSignal signal;
    std::function<void(const fs::path&)> tagWithTagLib;
    std::map<std::string, std::string> expected;
};

// TagLib reads a plain char pointer as Latin-1 by default, which would make two wrong letters of
// each two-byte UTF-8 character. Texts beyond ASCII go through here for that reason; the ASCII
// ones need no conversion.
TagLib::String Utf8(const char* psz)
{
    return TagLib::String(psz, TagLib::String::UTF8);
}

// For each format the fixture writes the audio, the case's function tags it, the host encodes it
// with no option at all, and mutagen reads the result. The functions that add a picture capture
// the local png by reference, so they can run only while this test's body does.
TEST_F(HostTagsTest, InputTagsOfEachFormatComeThroughWithTheirPictures)
{
    WX_REQUIRE_MUTAGEN();
    const TagLib::ByteVector png(reinterpret_cast<const char*>(k_abPng.data()), static_cast<unsigned>(k_abPng.size()));
    const std::string sPng = "image/png 3 ";
    const SInputTagCase aCases[] = {
        {"vorbis.flac",
         {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 0.5},
         [&](const fs::path& path) {
             TagLib::FLAC::File file(path.c_str());
             TagLib::Ogg::XiphComment* pTag = file.xiphComment(true);
             pTag->addField("TITLE", Utf8("\xD0\x97\xD0\xB8\xD0\xBC\xD0\xB0"));
             pTag->addField("ALBUMARTIST", "Band");
             // Vorbis comments have two usual names for a comment. This case uses DESCRIPTION and
             // the Ogg case COMMENT, and both have to arrive in the comment field.
             pTag->addField("DESCRIPTION", "Described");
             // Number and total are separate Vorbis fields and have to be joined, 4 and 10 to
             // "4/10". The disc has no total, so it must come out as "2" without a slash.
             pTag->addField("TRACKNUMBER", "4");
             pTag->addField("TRACKTOTAL", "10");
             pTag->addField("DISCNUMBER", "2");
             auto* pPicture = new TagLib::FLAC::Picture;
             pPicture->setType(TagLib::FLAC::Picture::FrontCover);
             pPicture->setMimeType("image/png");
             pPicture->setData(png);
             file.addPicture(pPicture);
             file.save();
         },
         {{"title", "\xD0\x97\xD0\xB8\xD0\xBC\xD0\xB0"},
          {"albumartist", "Band"},
          {"comment", "Described"},
          {"track", "4/10"},
          {"disc", "2"},
          {"picture", "png"}}},
        {"comment.ogg",
         {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 0.5},
         [](const fs::path& path) {
             TagLib::Ogg::Vorbis::File file(path.c_str());
             file.tag()->addField("COMMENT", "Commented");
             file.tag()->addField("DATE", "2020-02-02");
             file.save();
         },
         {{"comment", "Commented"}, {"year", "2020-02-02"}}},
        {"info.wav",
         {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5},
         [](const fs::path& path) {
             TagLib::RIFF::WAV::File file(path.c_str());
             file.InfoTag()->setTitle("Info title");
             file.InfoTag()->setTrack(6);
             // Only the INFO chunk is saved, with no ID3v2 chunk beside it, so the title and the
             // track can have come from nowhere but INFO.
             file.save(TagLib::RIFF::WAV::File::Info);
         },
         {{"title", "Info title"}, {"track", "6"}}},
        {"id3.aiff",
         {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 2, 0.5},
         [&](const fs::path& path) {
             TagLib::RIFF::AIFF::File file(path.c_str());
             file.tag()->setArtist(Utf8("M\xC3\xB6we"));
             auto* pFrame = new TagLib::ID3v2::AttachedPictureFrame;
             pFrame->setMimeType("image/png");
             pFrame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
             pFrame->setPicture(png);
             // The tag takes ownership of the frame, as the FLAC file does of its picture.
             file.tag()->addFrame(pFrame);
             file.save();
         },
         {{"artist", "M\xC3\xB6we"}, {"picture", "png"}}},
    };
    // Not named as a folder's cover: only the inputs' own pictures go in.
    const fs::path cover = Dir() / "expected.png";
    // The same bytes as the embedded pictures, on disk only so that Sha1Of can give the digest to
    // expect.
    std::ofstream(cover, std::ios::binary)
        .write(reinterpret_cast<const char*>(k_abPng.data()), static_cast<std::streamsize>(k_abPng.size()));
    for (const SInputTagCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const fs::path in = Input(c.pszName, c.signal);
        c.tagWithTagLib(in);
        // The host is given no -o, so the output is looked for beside the input under the
        // extension .mp3. replace_extension changes the path it is called on, hence the copy; in
        // has to keep its own name for the encode.
        const fs::path out = fs::path(in).replace_extension(".mp3");
        const SRun run = Encode({in.string()});
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        std::string sError;
        auto tag = ReadTagWithMutagen(out, sError);
        ASSERT_EQ(sError, "");
        for (const auto& [sField, sValue] : c.expected)
            EXPECT_EQ(tag[sField], sField == "picture" ? sPng + Sha1Of(cover) : sValue) << sField;
        // An output with a picture that the input doesn't have fails here: the loop above looks
        // only at the expected fields and would pass over it.
        EXPECT_EQ(tag.count("picture"), c.expected.count("picture"));
    }
}

// A title in Latin-1 where UTF-8 belongs (as older taggers wrote it): read
// as Latin-1, with a warning under -v, from Vorbis comments, INFO and an
// ID3v2 frame marked UTF-8. The inputs are only read: none is opened for writing
// (inotify reports a close after writing), even where the user may write.
TEST_F(HostTagsTest, Latin1TextsAreReadAsLatin1AndInputsAreOnlyRead)
{
    WX_REQUIRE_MUTAGEN();
    // The byte E9 is the last letter of the word in Latin-1. In UTF-8 it would open a sequence of
    // three bytes, and as nothing follows it, the text is not valid. The format 0 is filled in by
    // Format for each file.
    const SSignal latin1Title = {0, 44100, 2, 0.5, 1000.0, {{SF_STR_TITLE, "Caf\xE9"}}};
    const auto Format = [&](int iFormat) {
        SSignal signal = latin1Title;
        signal.iFormat = iFormat;
        return signal;
    };
    // libsndfile writes the bytes as given into Vorbis comments and INFO;
    // a FLAC's comment is patched in place (its metadata has no checksum).
    const fs::path ogg = Input("latin1.ogg", Format(SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    const fs::path wav = Input("latin1.wav", Format(SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    const fs::path flac = Input("latin1.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 0.5});
    {
        // TagLib would write valid UTF-8, so it first gets a plain title with the same number of
        // bytes. Replacing one byte later then leaves the length fields of the comment right.
        TagLib::FLAC::File file(flac.c_str());
        file.xiphComment(true)->addField("TITLE", "Cafe");
        ASSERT_TRUE(file.save());
    }
    std::vector<uint8_t> ab = ReadBytes(flac);
    const std::string sPlain = "TITLE=Cafe";
    // "TITLE=Cafe" has ten characters, so offset 9 from the match is the final e. The match has to
    // be checked before the byte is written, since a failed search returns the end iterator.
    const auto it = std::search(ab.begin(), ab.end(), sPlain.begin(), sPlain.end());
    ASSERT_NE(it, ab.end());
    *(it + 9) = 0xE9;
    std::ofstream(flac, std::ios::binary)
        .write(reinterpret_cast<const char*>(ab.data()), static_cast<std::streamsize>(ab.size()));
    // An MP3 with an ID3v2.4 title frame marked UTF-8 that holds Latin-1.
    const fs::path mp3 = Dir() / "latin1.mp3";
    {
        const fs::path wavForMp3 = Input("plain.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.5});
        // With --id3v1-only the file has no ID3v2 tag in front, so the handmade tag put before it
        // is the only one.
        ASSERT_EQ(Encode({wavForMp3.string(), "-o", (Dir() / "plain.mp3").string(), "--id3v1-only"}).iExit, 0);
        // A TIT2 frame by hand: the name, the size 5, two flag bytes, then the 5 bytes of content,
        // which are the encoding byte 3 for UTF-8 and the four bytes of the text.
        const std::vector<uint8_t> abFrame = {'T', 'I', 'T', '2', 0, 0, 0, 5, 0, 0, 3, 'C', 'a', 'f', 0xE9};
        // The ID3v2.4 header: version 4.0, no flags, and the size of what follows it. The frame is
        // 4 + 4 + 2 + 5 = 15 bytes long, and below 128 the synchsafe form is the number itself, so
        // the last byte is enough.
        std::vector<uint8_t> abFile = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, static_cast<uint8_t>(abFrame.size())};
        abFile.insert(abFile.end(), abFrame.begin(), abFrame.end());
        const std::vector<uint8_t> abAudio = ReadBytes(Dir() / "plain.mp3");
        abFile.insert(abFile.end(), abAudio.begin(), abAudio.end());
        std::ofstream(mp3, std::ios::binary)
            .write(reinterpret_cast<const char*>(abFile.data()), static_cast<std::streamsize>(abFile.size()));
    }
    const struct
    {
        fs::path input;
        std::string sNote;
        std::string sTitle;  // as mutagen reads the output's
    } aCases[] = {
        {flac, "TITLE is not valid UTF-8; read as Latin-1", "Caf\xC3\xA9"},
        {ogg, "TITLE is not valid UTF-8; read as Latin-1", "Caf\xC3\xA9"},
        {wav, "TITLE is not valid UTF-8; read as Latin-1", "Caf\xC3\xA9"},
        {mp3, "TITLE is not valid UTF-8; read as Latin-1", "Caf\xC3\xA9"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.input.filename().string());
        // Non-blocking, so that the read at the end returns at once when there is no event; with a
        // blocking one the successful case would hang.
        const int iNotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(iNotify, 0);
        // The watch starts only now, when the test's own writes to the input are done and closed.
        // From here on each change to the file, or a close of a handle that was open for writing,
        // leaves an event in the queue.
        ASSERT_GE(inotify_add_watch(iNotify, c.input.c_str(), IN_CLOSE_WRITE | IN_MODIFY), 0);
        const fs::path out = Dir() / "out.mp3";
        // The note has to appear under -v and be absent without it. The verbose round comes last
        // and overwrites the output, so the title read below is from that run.
        for (const bool bVerbose : {false, true})
        {
            std::vector<std::string> args = {c.input.string(), "-o", out.string(), "-y"};
            if (bVerbose)
                args.insert(args.begin(), "-v");
            const SRun run = Encode(args);
            ASSERT_EQ(run.iExit, 0) << run.sErr;
            const std::string sWarning = "di3vud-host: warning: " + c.input.string() + ": " + c.sNote + "\n";
            EXPECT_EQ(run.sErr.find(sWarning) != std::string::npos, bVerbose) << run.sErr;
        }
        std::string sError;
        auto tag = ReadTagWithMutagen(out, sError);
        ASSERT_EQ(sError, "");
        EXPECT_EQ(tag["title"], c.sTitle);
        char abEvents[4096];
        // A positive result is the size of the events waiting. With an empty queue the
        // non-blocking read returns -1, which is why the check is for at most 0.
        EXPECT_LE(read(iNotify, abEvents, sizeof abEvents), 0) << "the input was opened for writing";
        close(iNotify);
    }
}

// Every frame of the ID3v2 tag as mutagen reads it: "TPE1", "TXXX:MOOD",
// "UFID:http://musicbrainz.org", "COMM", "USLT" with all the frame's values
// (the descriptions of TXXX frames in capitals). ID3v1 is not looked at.
using TFrames = std::map<std::string, std::vector<std::string>>;
TFrames ReadFramesWithMutagen(const fs::path& path, std::string& sVersion, std::string& sError)
{
    // The script prints the version, then one line for each frame with the key and the values in
    // hex, so that spaces, line breaks and letters beyond ASCII survive the split into lines and
    // words. Pictures are left out. The Python lines have to start in the first column, as the raw
    // string hands their indentation to Python as it stands.
    static const char* const k_pszScript = R"(
import sys, mutagen.id3
tag = mutagen.id3.ID3(sys.argv[1], load_v1=False)
print('version', '%d.%d' % tag.version[:2])
for frame in tag.values():
    if frame.FrameID == 'APIC':
        continue
    if frame.FrameID == 'UFID':
        key, values = 'UFID:' + frame.owner, [frame.data.decode('utf-8')]
    elif frame.FrameID == 'TXXX':
        key, values = 'TXXX:' + frame.desc.upper(), frame.text
    elif frame.FrameID == 'COMM':
        key, values = 'COMM' + (':' + frame.desc if frame.desc else ''), frame.text
    elif frame.FrameID == 'USLT':
        key, values = 'USLT:' + frame.desc, [frame.text]
    else:
        key, values = frame.FrameID, [str(v) for v in frame.text]
    print(key.encode('utf-8').hex(), ' '.join(str(v).encode('utf-8').hex() for v in values))
)";
    const SRun run = RunProgram({"/usr/bin/python3", "-c", k_pszScript, path.string()});
    TFrames frames;
    // On failure the caller gets the script's error text and an empty map, and sVersion stays as
    // it was. Callers check sError before they look at the frames.
    if (run.iExit != 0)
    {
        sError = run.sErr;
        return frames;
    }
    // Two hex digits make one byte: "5449" gives 54 and 49, the letters TI. The bound i + 1 leaves
    // out a single digit at the end.
    const auto FromHex = [](const std::string& sHex) {
        std::string s;
        for (size_t i = 0; i + 1 < sHex.size(); i += 2)
            s += static_cast<char>(std::stoi(sHex.substr(i, 2), nullptr, 16));
        return s;
    };
    for (const std::string& sLine : Lines(run.sOut))
    {
        std::istringstream line(sLine);
        std::string sKey;
        line >> sKey;
        // The word "version" can't be mistaken for a key, since the keys are in hex and several of
        // its letters are no hex digits.
        if (sKey == "version")
        {
            line >> sVersion;
            continue;
        }
        // Frames with the same key add to one list, so a frame that was written twice shows up as
        // extra values and not as a replaced one. An empty value has no hex digits, gives no word
        // on the line and so doesn't appear.
        std::vector<std::string>& aValues = frames[FromHex(sKey)];
        for (std::string sValue; line >> sValue;)
            aValues.push_back(FromHex(sValue));
    }
    return frames;
}

// One second of a sine in a file that ffmpeg makes (INFO texts for a WAV
// from the metadata given), then tagged by mutagen with the 25 keys below.
bool MakeTaggedInput(const fs::path& path, const char* pszCodec, const std::vector<std::string>& aMetadata)
{
    std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=d=1", "-ac", "2"};
    // Without a codec ffmpeg picks one by the extension of the path, which is how the FLAC and WAV
    // inputs are made.
    if (pszCodec != nullptr)
        args.insert(args.end(), {"-c:a", pszCodec});
    for (const std::string& s : aMetadata)
        args.insert(args.end(), {"-metadata", s});
    args.push_back(path.string());
    // An input that could not be made must not reach the tagging script; the caller asserts on the
    // result.
    if (RunProgram(args).iExit != 0)
        return false;
    static const char* const k_pszScript = R"(
import sys, mutagen, mutagen.id3 as id3, mutagen.wave
path, kind = sys.argv[1], sys.argv[2]
keys = {'TITLE': ['Title'], 'ARTIST': ['Artist One', 'Artist Two'], 'ALBUM': ['Album'],
        'ALBUMARTIST': ['Album Artist'], 'DATE': ['2024-05-01'], 'GENRE': ['Jazz'], 'COMMENT': ['Comment'],
        'TRACKNUMBER': ['3'], 'TRACKTOTAL': ['12'], 'DISCNUMBER': ['1'], 'DISCTOTAL': ['2'],
        'COMPOSER': ['Composer'], 'BPM': ['120'], 'ISRC': ['USX9P0000001'],
        'MUSICBRAINZ_TRACKID': ['0f0e0d0c-0000-4000-8000-000000000001'],
        'MUSICBRAINZ_ALBUMID': ['0f0e0d0c-0000-4000-8000-000000000002'],
        'MUSICBRAINZ_ARTISTID': ['0f0e0d0c-0000-4000-8000-000000000003'], 'LYRICS': ['La la la'],
        'REPLAYGAIN_TRACK_GAIN': ['-6.53 dB'], 'REPLAYGAIN_TRACK_PEAK': ['0.988547'],
        'REPLAYGAIN_ALBUM_GAIN': ['-7.01 dB'], 'CONDUCTOR': ['Conductor'], 'LABEL': ['Label'],
        'COPYRIGHT': ['2024 Label'], 'MOOD_OF_DAY': ['calm']}
if kind == 'vorbis':
    f = mutagen.File(path)
    for k, v in keys.items():
        f[k] = v
    f.save()
    sys.exit(0)
frames = [id3.TIT2(encoding=3, text='Title'), id3.TPE1(encoding=3, text=['Artist One', 'Artist Two']),
          id3.TALB(encoding=3, text='Album'), id3.TPE2(encoding=3, text='Album Artist'),
          id3.TDRC(encoding=3, text='2024-05-01'), id3.TCON(encoding=3, text='Jazz'),
          id3.COMM(encoding=3, lang='eng', desc='', text='Comment'), id3.TPOS(encoding=3, text='1/2'),
          id3.TCOM(encoding=3, text='Composer'), id3.TBPM(encoding=3, text='120'),
          id3.TSRC(encoding=3, text='USX9P0000001'),
          id3.UFID(owner='http://musicbrainz.org', data=b'0f0e0d0c-0000-4000-8000-000000000001'),
          id3.TXXX(encoding=3, desc='MusicBrainz Album Id', text='0f0e0d0c-0000-4000-8000-000000000002'),
          id3.TXXX(encoding=3, desc='MusicBrainz Artist Id', text='0f0e0d0c-0000-4000-8000-000000000003'),
          id3.USLT(encoding=3, lang='eng', desc='', text='La la la'),
          id3.TXXX(encoding=3, desc='REPLAYGAIN_TRACK_GAIN', text='-6.53 dB'),
          id3.TXXX(encoding=3, desc='REPLAYGAIN_TRACK_PEAK', text='0.988547'),
          id3.TXXX(encoding=3, desc='REPLAYGAIN_ALBUM_GAIN', text='-7.01 dB'),
          id3.TPE3(encoding=3, text='Conductor'), id3.TPUB(encoding=3, text='Label'),
          id3.TXXX(encoding=3, desc='MOOD_OF_DAY', text='calm')]
if kind == 'id3':
    frames += [id3.TRCK(encoding=3, text='3/12'), id3.TCOP(encoding=3, text='2024 Label')]
    f = mutagen.File(path)
    for frame in frames:
        f.tags.add(frame)
    f.save()
else:
    # a WAV: the track with its total and the copyright in the INFO chunk only
    f = mutagen.wave.WAVE(path)
    f.add_tags()
    for frame in frames:
        f.tags.add(frame)
    f.save()
)";
    const char* pszKind = pszCodec != nullptr && std::string(pszCodec) == "libmp3lame" ? "id3"
                          : path.extension() == ".wav"                                 ? "wav"
                                                                                       : "vorbis";
    return RunProgram({"/usr/bin/python3", "-c", k_pszScript, path.string(), pszKind}).iExit == 0;
}

// The frames that the 25 keys give, as TagLib maps them.
TFrames FramesOfTheKeys()
{
    // The 25 keys give 23 frames, because the track number and its total share TRCK, and the
    // disc's two share TPOS. The descriptions of the TXXX entries are in capitals since
    // ReadFramesWithMutagen turns them so. A change to the keys in the script of MakeTaggedInput
    // needs its counterpart here.
    return {
        {"TIT2", {"Title"}},
        {"TPE1", {"Artist One", "Artist Two"}},
        {"TALB", {"Album"}},
        {"TPE2", {"Album Artist"}},
        {"TDRC", {"2024-05-01"}},
        {"TCON", {"Jazz"}},
        {"COMM", {"Comment"}},
        {"TRCK", {"3/12"}},
        {"TPOS", {"1/2"}},
        {"TCOM", {"Composer"}},
        {"TBPM", {"120"}},
        {"TSRC", {"USX9P0000001"}},
        {"UFID:http://musicbrainz.org", {"0f0e0d0c-0000-4000-8000-000000000001"}},
        {"TXXX:MUSICBRAINZ ALBUM ID", {"0f0e0d0c-0000-4000-8000-000000000002"}},
        {"TXXX:MUSICBRAINZ ARTIST ID", {"0f0e0d0c-0000-4000-8000-000000000003"}},
        {"USLT:LYRICS", {"La la la"}},  // TagLib's description of the lyrics
        {"TXXX:REPLAYGAIN_TRACK_GAIN", {"-6.53 dB"}},
        {"TXXX:REPLAYGAIN_TRACK_PEAK", {"0.988547"}},
        {"TXXX:REPLAYGAIN_ALBUM_GAIN", {"-7.01 dB"}},
        {"TPE3", {"Conductor"}},
        {"TPUB", {"Label"}},
        {"TCOP", {"2024 Label"}},
        {"TXXX:MOOD_OF_DAY", {"calm"}},
    };
}

// Every key of the input, each of its values, reaches the ID3v2 tag (an
// unknown one as TXXX, the totals in TRCK and TPOS), and nothing else: not
// the program that made the input. An option replaces its key alone.
TEST_F(HostTagsTest, EveryKeyOfTheInputReachesTheId3v2Tag)
{
    WX_REQUIRE_MUTAGEN();
    WX_REQUIRE_PROGRAM("ffmpeg");
    WX_REQUIRE_PROGRAM("ffprobe");
    WX_REQUIRE_PROGRAM("mpg123");
    const struct
    {
        const char* pszInput;
        const char* pszCodec;
        std::vector<std::string> aMetadata;  // what ffmpeg writes
        std::vector<std::string> aOptions;
        TFrames changed;  // the frames that differ from FramesOfTheKeys()
        std::string sVersion;
    } aCases[] = {
        {"keys.flac", nullptr, {}, {}, {}, "2.4"},
        {"keys.ogg", "libvorbis", {}, {}, {}, "2.4"},
        {"keys.mp3", "libmp3lame", {}, {}, {}, "2.4"},
        {"keys.wav", nullptr, {"track=3/12", "copyright=2024 Label"}, {}, {}, "2.4"},
        {"keys.flac",
         nullptr,
         {},
         {"--title", "Given", "--track", "4"},
         {{"TIT2", {"Given"}}, {"TRCK", {"4/12"}}},
         "2.4"},
        // ID3v2.3 has one text per frame: several values joined as its writers do.
        {"keys.flac", nullptr, {}, {"--id3v2-version", "3"}, {{"TPE1", {"Artist One/Artist Two"}}}, "2.3"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszInput) + (c.aOptions.empty() ? "" : " " + c.aOptions[0]));
        const fs::path in = Dir() / c.pszInput;
        // The input is made anew for each case, also where the name repeats; ffmpeg's -y replaces
        // the earlier file.
        ASSERT_TRUE(MakeTaggedInput(in, c.pszCodec, c.aMetadata));
        const fs::path out = Dir() / "out.mp3";
        // The input's own ReplayGain values as they are: --replaygain off
        // (by default the computed ones take their place).
        std::vector<std::string> args = {in.string(), "-o", out.string(), "-y", "--replaygain", "off"};
        args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        EXPECT_EQ(run.sErr.find("warning"), std::string::npos) << run.sErr;
        std::string sVersion;
        std::string sError;
        const TFrames frames = ReadFramesWithMutagen(out, sVersion, sError);
        ASSERT_EQ(sError, "");
        // For version 2.3 the table still expects TDRC, as mutagen presents the older date frames
        // under that name. The version is therefore checked by itself here.
        EXPECT_EQ(sVersion, c.sVersion);
        TFrames expected = FramesOfTheKeys();
        for (const auto& [sKey, aValues] : c.changed)
            expected[sKey] = aValues;
        // Whole maps are compared, so a frame too many fails just as a missing one or a changed
        // order of values does.
        EXPECT_EQ(frames, expected);
        ExpectCleanMp3(out, 1.0, 44100);
    }
}

// A Vorbis comment (FLAC, Ogg) that is not valid UTF-8, which TagLib leaves
// out, is read as Latin-1 with a note under -v; a key with a valid value
// beside it keeps both.
TEST_F(HostTagsTest, Latin1CommentsOfFlacAndOggAreReadAsLatin1)
{
    WX_REQUIRE_MUTAGEN();
    WX_REQUIRE_PROGRAM("ffmpeg");
    // mutagen writes the texts in UTF-8; the bytes are then made Latin-1 in
    // place (an Ogg page gets its checksum again).
    static const char* const k_pszScript = R"(
import sys, mutagen, mutagen.ogg
path = sys.argv[1]
f = mutagen.File(path)
f['COMPOSER'] = 'Cafe'
f['ARTIST'] = ['Artist One', 'Bjorn']
f.save()
def latin1(b):
    return b.replace(b'COMPOSER=Cafe', b'COMPOSER=Caf\xe9').replace(b'ARTIST=Bjorn', b'ARTIST=Bj\xf6rn')
if path.endswith('.ogg'):
    with open(path, 'rb') as f:
        pages = []
        while True:
            try:
                pages.append(mutagen.ogg.OggPage(f))
            except EOFError:
                break
    for page in pages:
        page.packets = [latin1(p) for p in page.packets]
    data = b''.join(page.write() for page in pages)
else:
    data = latin1(open(path, 'rb').read())
open(path, 'wb').write(data)
)";
    for (const char* pszName : {"latin1.flac", "latin1.ogg"})
    {
        SCOPED_TRACE(pszName);
        const fs::path in = Dir() / pszName;
        ASSERT_EQ(RunProgram({"ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i", "sine=d=1", "-ac", "2", in.string()})
                      .iExit,
                  0);
        // Both replacements in the script swap one ASCII letter for one Latin-1 byte, so the
        // lengths stored in the comments still hold. Only the second artist is changed; the first
        // stays valid to give a key with both kinds of value.
        ASSERT_EQ(RunProgram({"/usr/bin/python3", "-c", k_pszScript, in.string()}).iExit, 0);
        const fs::path out = Dir() / "out.mp3";
        const SRun run = Encode({"-v", in.string(), "-o", out.string(), "-y"});
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        // The note is expected for ARTIST too, although one of its two values is valid.
        for (const char* pszKey : {"ARTIST", "COMPOSER"})
            EXPECT_NE(run.sErr.find("warning: " + in.string() + ": " + pszKey + " is not valid UTF-8; read as Latin-1"),
                      std::string::npos)
                << run.sErr;
        std::string sVersion;
        std::string sError;
        TFrames frames = ReadFramesWithMutagen(out, sVersion, sError);
        ASSERT_EQ(sError, "");
        EXPECT_EQ(frames["TCOM"], std::vector<std::string>{"Caf\xC3\xA9"});
        // The order of the input has to be kept, the valid value first. The extra brackets around
        // the vector keep the macro from taking the comma inside the braces for one between its
        // own arguments.
        EXPECT_EQ(frames["TPE1"], (std::vector<std::string>{"Artist One", "Bj\xC3\xB6rn"}));
    }
}

// The pictures: the input's own, else the first cover of the input's
// folder (cover, folder, front; .jpg or .png in any case), else none;
// --cover for every input, --no-cover for none.
TEST_F(HostTagsTest, TheFoldersCoverUnlessTheInputHasPicturesOrTheOptionsSayOtherwise)
{
    WX_REQUIRE_MUTAGEN();
    WX_REQUIRE_PROGRAM("ffmpeg");
    const fs::path jpeg = Dir() / "red.jpg";
    ASSERT_EQ(RunProgram({"ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i", "color=c=red:s=8x8", "-frames:v", "1",
                          jpeg.string()})
                  .iExit,
              0);
    const fs::path png = Dir() / "red.png";
    std::ofstream(png, std::ios::binary)
        .write(reinterpret_cast<const char*>(k_abPng.data()), static_cast<std::streamsize>(k_abPng.size()));
    const fs::path notAnImage = Dir() / "text.txt";
    std::ofstream(notAnImage) << "not an image\n";
    // The image beside the input is often a JPEG and the embedded one is the PNG, so the MIME type
    // and the digest tell which one was taken. In "cover before folder" the file listed first is
    // folder.jpg, and cover.png must still win. In "not an image" the text file named cover.jpg
    // must give a warning and the search go on to front.png.
    const struct
    {
        const char* pszName;
        std::vector<std::pair<std::string, fs::path>> aFiles;  // beside the input: name, copied from
        bool bPictureInInput;
        std::vector<std::string> aOptions;
        fs::path picture;  // the picture expected; empty for none
        std::string sWarning;
    } aCases[] = {
        {"cover.jpg", {{"cover.jpg", jpeg}}, false, {}, jpeg, ""},
        {"Folder.PNG", {{"Folder.PNG", png}}, false, {}, png, ""},
        {"cover before folder", {{"folder.jpg", jpeg}, {"cover.png", png}}, false, {}, png, ""},
        {"none", {{"back.jpg", jpeg}}, false, {}, {}, ""},
        {"the input's own first", {{"cover.jpg", jpeg}}, true, {}, png, ""},
        {"--cover", {{"cover.jpg", jpeg}}, true, {"--cover", png.string()}, png, ""},
        {"--no-cover", {{"cover.jpg", jpeg}}, true, {"--no-cover"}, {}, ""},
        {"not an image", {{"cover.jpg", notAnImage}, {"front.png", png}}, false, {}, png, "cover.jpg' is no JPEG"},
    };
    int iCase = 0;
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // A folder for each case, as a cover left by one would be found by the next. The number is
        // raised before use, so the first is album1, which the check at the end of the test uses
        // again.
        const fs::path folder = Dir() / ("album" + std::to_string(++iCase));
        fs::create_directories(folder);
        for (const auto& [sName, from] : c.aFiles)
            fs::copy_file(from, folder / sName);
        const fs::path in = folder / "song.flac";
        ASSERT_EQ(
            RunProgram({"ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i", "sine=d=0.5", "-ac", "2", in.string()})
                .iExit,
            0);
        if (c.bPictureInInput)
        {
            // The picture is put in by TagLib, and the block closes the file before the host opens
            // it.
            TagLib::FLAC::File file(in.c_str());
            auto* pPicture = new TagLib::FLAC::Picture;
            pPicture->setType(TagLib::FLAC::Picture::FrontCover);
            pPicture->setMimeType("image/png");
            pPicture->setData(TagLib::ByteVector(reinterpret_cast<const char*>(k_abPng.data()),
                                                 static_cast<unsigned>(k_abPng.size())));
            file.addPicture(pPicture);
            ASSERT_TRUE(file.save());
        }
        std::vector<std::string> args = {in.string()};
        args.insert(args.end(), c.aOptions.begin(), c.aOptions.end());
        const SRun run = Encode(args);
        ASSERT_EQ(run.iExit, 0) << run.sErr;
        // The two checks work together: this one demands a warning exactly where the case names
        // one, and the next looks for its text. For a case without a warning the next check holds
        // by itself, since an empty text is found in any string.
        EXPECT_EQ(run.sErr.find("warning") != std::string::npos, !c.sWarning.empty()) << run.sErr;
        EXPECT_NE(run.sErr.find(c.sWarning), std::string::npos) << run.sErr;
        std::string sError;
        auto tag = ReadTagWithMutagen(folder / "song.mp3", sError);
        ASSERT_EQ(sError, "");
        if (c.picture.empty())
            EXPECT_EQ(tag.count("picture"), 0u);
        else
            EXPECT_EQ(tag["picture"],
                      std::string(c.picture == png ? "image/png" : "image/jpeg") + " 3 " + Sha1Of(c.picture));
    }
    // One of the two picture options only.
    const SRun run = Encode({(Dir() / "album1" / "song.flac").string(), "-y", "--cover", png.string(), "--no-cover"});
    EXPECT_EQ(run.iExit, 2) << run.sErr;
}

// --no-id3v1: the module's block is cut off the end, to a file or standard
// output; the audio in front of it is the same, and decodes the same.
TEST_F(HostTagsTest, NoId3v1LeavesOutTheModulesBlockAndNothingElse)
{
    WX_REQUIRE_MUTAGEN();
    WX_REQUIRE_PROGRAM("mpg123");
    WX_REQUIRE_PROGRAM("ffprobe");
    const fs::path in = Input("song.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0});
    const fs::path normal = Dir() / "normal.mp3";
    const fs::path cut = Dir() / "cut.mp3";
    const fs::path streamed = Dir() / "streamed.mp3";
    const std::vector<std::string> aTags = {"--title", "Title", "--comment", "Comment"};
    // Takes the arguments by value and adds the same tags to each run, so the outputs differ only
    // by the options under test. It uses EXPECT because the ASSERT macros return without a value,
    // which a function that returns a run can't do.
    const auto Run = [&](std::vector<std::string> args) {
        args.insert(args.end(), aTags.begin(), aTags.end());
        const SRun run = Encode(args);
        EXPECT_EQ(run.iExit, 0) << run.sErr;
        return run;
    };
    Run({in.string(), "-o", normal.string()});
    Run({in.string(), "-o", cut.string(), "--no-id3v1"});
    const SRun toStdout = Run({in.string(), "-o", "-", "--no-id3v1"});
    // The MP3 comes back as the captured standard output. It is written by its size and not as a C
    // string, because MP3 data holds zero bytes.
    std::ofstream(streamed, std::ios::binary)
        .write(toStdout.sOut.data(), static_cast<std::streamsize>(toStdout.sOut.size()));

    const std::vector<uint8_t> abNormal = ReadBytes(normal);
    // Guards the step back of 128 bytes from the end in the next statement.
    ASSERT_GT(abNormal.size(), 128u);
    const std::vector<uint8_t> abWithout(abNormal.begin(), abNormal.end() - 128);
    // Equal bytes here mean that the ID3v2 tag in front is the same as well, not only the audio:
    // the option may take away the block at the end and do nothing else.
    EXPECT_TRUE(ReadBytes(cut) == abWithout);
    EXPECT_TRUE(ReadBytes(streamed) == abWithout);
    // mutagen finds the ID3v1 block of the normal file only; the ID3v2 tags are alike.
    static const char* const k_pszScript = R"(
import sys, mutagen.id3, mutagen.id3._id3v1 as v1
for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        frames, offset = v1.find_id3v1(f)
    print(frames is not None, mutagen.id3.ID3(path, load_v1=False)['TIT2'].text[0])
)";
    // One line is printed for each file, in the order of the arguments: whether an ID3v1 block was
    // found, then the title from ID3v2. The title has to be there for both.
    const SRun mutagen = RunProgram({"/usr/bin/python3", "-c", k_pszScript, normal.string(), cut.string()});
    EXPECT_EQ(mutagen.sOut, "True Title\nFalse Title\n") << mutagen.sErr;
    // 1.0 s at 44100 Hz, so the gapless figures still count right without the block behind the
    // audio.
    EXPECT_EQ(DecodedSamples(cut, Dir() / "cut.wav"), 44100);
    const SProbe probe = Probe(cut);
    EXPECT_EQ(probe.iExit, 0);
    EXPECT_EQ(probe.sErr, "");
    // The tolerance is a little more than one frame, 1152 / 44100 = 0.026 s.
    EXPECT_NEAR(probe.AudioDuration(), 1.0, 0.03);

    // Both of the ID3v1 options together are refused, and nothing is written.
    const SRun both = Encode({in.string(), "-o", (Dir() / "both.mp3").string(), "--no-id3v1", "--id3v1-only"});
    // Exit code 2 is also what the other option errors in these tests expect, such as --cover
    // together with --no-cover. The output has a name of its own, so its absence isn't blurred by
    // a file from the earlier runs.
    EXPECT_EQ(both.iExit, 2);
    EXPECT_FALSE(fs::exists(Dir() / "both.mp3"));
}

}  // namespace
}  // namespace e2e
