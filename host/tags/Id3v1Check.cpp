/*
 * Reads the last 128 bytes of a file as an ID3v1 block and compares its fields with the texts that
 * were meant for it. ReadId3v1Block fetches the bytes, ParseId3v1Block cuts them at fixed offsets,
 * and Field turns the texts into UTF-8, so that Id3v1Losses can compare them directly with the
 * given ones.
 */
#include "tags/Id3v1Check.h"

#include <cstring>
#include <fstream>

#include "tags/GenreSpelling.h"

namespace
{

// Windows-1252's characters at 0x80 ... 0x9F (0 where it has none).
constexpr char16_t k_awc1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Three bytes are enough, as the callers' characters lie below 0x10000: the euro sign 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& s, char32_t c)
{
    if (c < 0x80)
    {
        s += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A text that fills its field has no zero behind it, so the search also stops at n.
std::string Field(const uint8_t* p, size_t n)
{
    size_t nText = 0;
    while (nText < n && p[nText] != 0)
        ++nText;
    return Utf8FromWindows1252(std::string(reinterpret_cast<const char*>(p), nText));
}

}  // namespace

std::string Utf8FromWindows1252(const std::string& s)
{
    std::string sOut;
    for (const char c : s)
    {
        const auto u = static_cast<unsigned char>(c);
        // Bytes outside 0x80 ... 0x9F equal their Unicode number (0xE9 is U+00E9); those without a
        // character, such as 0x81, keep their own number too.
        const char32_t wc = u >= 0x80 && u < 0xA0 && k_awc1252[u - 0x80] != 0 ? k_awc1252[u - 0x80] : u;
        AppendUtf8(sOut, wc);
    }
    return sOut;
}

std::optional<SId3v1Block> ParseId3v1Block(const uint8_t (&ab)[128])
{
    if (std::memcmp(ab, "TAG", 3) != 0)
        return std::nullopt;
    SId3v1Block block;
    block.sTitle = Field(ab + 3, 30);
    block.sArtist = Field(ab + 33, 30);
    block.sAlbum = Field(ab + 63, 30);
    block.sYear = Field(ab + 93, 4);
    // ID3v1.1: a zero byte before the last byte of the comment makes that
    // byte the track number.
    const bool bHasTrack = ab[125] == 0;
    // A short comment padded with zeros also passes the test above; its byte 126 is then 0, which
    // gives track 0, the same as no track number.
    block.sComment = Field(ab + 97, bHasTrack ? 28 : 30);
    block.iTrack = bHasTrack ? ab[126] : 0;
    block.iGenre = ab[127];
    return block;
}

std::optional<SId3v1Block> ReadId3v1Block(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Fails for a file shorter than 128 bytes as well as for one that did not open.
    if (!in.seekg(-128, std::ios::end))
        return std::nullopt;
    uint8_t ab[128];
    if (!in.read(reinterpret_cast<char*>(ab), sizeof ab))
        return std::nullopt;
    return ParseId3v1Block(ab);
}

std::vector<std::string> Id3v1Losses(const SId3v1Texts& given, const SId3v1Block& block, bool bFullElsewhere)
{
    const std::string sWhere = bFullElsewhere ? " (the ID3v2 tag has it in full)" : "";
    std::vector<std::string> aLosses;
    const std::pair<const char*, std::pair<const std::string&, const std::string&>> aTexts[] = {
        {"title", {given.sTitle, block.sTitle}},       {"artist", {given.sArtist, block.sArtist}},
        {"album", {given.sAlbum, block.sAlbum}},       {"year", {given.sYear, block.sYear}},
        {"comment", {given.sComment, block.sComment}},
    };
    for (const auto& [pszField, texts] : aTexts)
    {
        const auto& [sGiven, sKept] = texts;
        if (sGiven == sKept)
            continue;
        // Cut means that the kept text is the beginning of the given one, as 'A long ti' is of 'A
        // long title'; an emptied field counts as cut too. Where a character was replaced, the
        // texts differ before the end and the field counts as changed.
        const bool bCut = sGiven.compare(0, sKept.size(), sKept) == 0;
        aLosses.push_back(std::string("ID3v1 ") + pszField + (bCut ? " cut to '" : " changed to '") + sKept +
                          "' from '" + sGiven + "'" + sWhere);
    }
    const std::optional<int> iGenre = Id3v1GenreNumber(given.sGenre);
    // A given "Other" has this very number and raises no warning. An unknown genre is an empty
    // optional, which compares unequal to any number.
    if (!given.sGenre.empty() && block.iGenre == *Id3v1GenreNumber("Other") && iGenre != block.iGenre)
        aLosses.push_back("ID3v1 genre 'Other' for '" + given.sGenre + "', which the ID3v1 list does not have" +
                          sWhere);
    return aLosses;
}
