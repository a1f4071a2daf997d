// What the module's ID3v1.1 block at the end of a finished file kept of the
// texts the host handed it: a warning for each field the block cut or
// changed, and for a genre that became "Other".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The texts as the host gave them to the module (UTF-8).
struct SId3v1Texts
{
    std::string sTitle;
    std::string sArtist;
    std::string sAlbum;
    std::string sYear;
    std::string sComment;
    std::string sGenre;  // the user's own spelling
};

// The fields of a 128-byte ID3v1 block, decoded from Windows-1252 (the code
// page the module writes in a Western locale); nothing when the bytes hold
// no such block.
struct SId3v1Block
{
    std::string sTitle;
    std::string sArtist;
    std::string sAlbum;
    std::string sYear;
    std::string sComment;
    int iTrack = 0;
    int iGenre = 255;
};
std::optional<SId3v1Block> ParseId3v1Block(const uint8_t (&ab)[128]);
std::optional<SId3v1Block> ReadId3v1Block(const std::filesystem::path& path);

// One text per loss, such as "ID3v1 title cut to 'A long ti'"; bFullElsewhere
// says that an ID3v2 tag keeps the whole texts.
std::vector<std::string> Id3v1Losses(const SId3v1Texts& given, const SId3v1Block& block, bool bFullElsewhere);

// UTF-8 of Windows-1252 bytes.
std::string Utf8FromWindows1252(const std::string& s);
