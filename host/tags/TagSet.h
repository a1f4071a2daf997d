// The tags of one track as the host carries them from the input to the
// output: UTF-8 texts and the pictures, each field absent or given.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct SPicture
{
    std::string sMimeType;  // "image/jpeg", "image/png"
    std::string sDescription;
    int iType = 3;  // the ID3v2 picture type; 3 is the front cover
    std::vector<uint8_t> aData;
    // Where it comes from, for messages: "the cover 'a.jpg'", "picture 1 of the input".
    std::string sOrigin;
};

// Every key of a file's tags under TagLib's names ("TITLE", "COMPOSER",
// "MUSICBRAINZ_TRACKID", "REPLAYGAIN_TRACK_GAIN", or a key of its own such as
// "MOOD"), each with all its values in UTF-8, in order.
using TTagProperties = std::map<std::string, std::vector<std::string>>;

struct STagSet
{
    std::optional<std::string> sTitle;
    std::optional<std::string> sArtist;
    std::optional<std::string> sAlbum;
    std::optional<std::string> sAlbumArtist;
    std::optional<std::string> sDate;  // "2024" or "2024-05-01"
    std::optional<std::string> sGenre;
    std::optional<std::string> sComment;
    std::optional<int> iTrack;  // counted from 1
    std::optional<int> iTrackTotal;
    std::optional<int> iDisc;
    std::optional<int> iDiscTotal;
    std::vector<SPicture> aPictures;
    // All the keys of the input's tags, the fields' own among them: a field
    // read from the input is the first value of its key (the track number
    // with its total from TRACKNUMBER, TRACKTOTAL, ...). The ID3v2 tag gets
    // every key, the fields over their keys.
    TTagProperties properties;

    // Every field that other has replaces this one's, and with it every
    // value of its keys; other's keys replace these; other's pictures
    // replace all of these when it has any.
    void Override(const STagSet& other);
};

// The keys of the input's tags that a field stands for, the first the one
// it is written as: {"COMMENT", "DESCRIPTION"} for the comment,
// {"TRACKNUMBER", "TRACKTOTAL", "TOTALTRACKS"} for the track and its total.
enum class ETagField
{
    title,
    artist,
    album,
    albumArtist,
    date,
    genre,
    comment,
    track,
    disc,
};
const std::vector<std::string>& KeysOfField(ETagField eField);
// The keys that no field stands for.
TTagProperties PropertiesBeyondFields(const TTagProperties& properties);

// The number and total of a tag such as "5", "5/12" or " 05 / 12 "; nothing
// for a text that does not begin with a number.
std::pair<std::optional<int>, std::optional<int>> NumberAndTotalOfText(const std::string& s);

// The year of a date such as "2024" or "2024-05-01"; nothing when the text
// does not begin with a year of 1 to 4 digits.
std::optional<int> YearOfDate(const std::string& sDate);
