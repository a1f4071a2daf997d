/*
 * Parses the numbers in tag texts and merges one set of tags over another. The two parsers share a
 * cursor: the helpers move an index through the text, and the caller judges the result by where
 * the index stopped. The table from fields to keys keeps the typed fields and the property map in
 * step, since Override erases keys by it and PropertiesBeyondFields subtracts them by it.
 */
#include "tags/TagSet.h"

namespace
{

// Reads digits at s[i...]; nothing when there are none or they pass 99999.
std::optional<int> ReadNumber(const std::string& s, size_t& i)
{
    const size_t iStart = i;
    int iValue = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    {
        // Reached on a sixth digit, so "99999" passes and "123456" gives nothing. Leading zeros
        // count too. The limit also keeps iValue from overflowing.
        if (i - iStart >= 5)
            return std::nullopt;
        iValue = iValue * 10 + (s[i] - '0');
    }
    return i > iStart ? std::optional<int>(iValue) : std::nullopt;
}

void SkipBlanks(const std::string& s, size_t& i)
{
    while (i < s.size() && s[i] == ' ')
        ++i;
}

}  // namespace

const std::vector<std::string>& KeysOfField(ETagField eField)
{
    static const std::map<ETagField, std::vector<std::string>> k_keys = {
        {ETagField::title, {"TITLE"}},
        {ETagField::artist, {"ARTIST"}},
        {ETagField::album, {"ALBUM"}},
        {ETagField::albumArtist, {"ALBUMARTIST"}},
        {ETagField::date, {"DATE"}},
        {ETagField::genre, {"GENRE"}},
        {ETagField::comment, {"COMMENT", "DESCRIPTION"}},
        {ETagField::track, {"TRACKNUMBER", "TRACKTOTAL", "TOTALTRACKS"}},
        {ETagField::disc, {"DISCNUMBER", "DISCTOTAL", "TOTALDISCS"}},
    };
    // A field without a row in the table makes at() throw std::out_of_range.
    return k_keys.at(eField);
}

TTagProperties PropertiesBeyondFields(const TTagProperties& properties)
{
    TTagProperties beyond = properties;
    // Relies on disc being the last enumerator and on values running from 0 without gaps.
    for (int i = 0; i <= static_cast<int>(ETagField::disc); ++i)
        for (const std::string& sKey : KeysOfField(static_cast<ETagField>(i)))
            beyond.erase(sKey);
    return beyond;
}

void STagSet::Override(const STagSet& other)
{
    // A field given replaces the input's field and all the values of its keys.
    const auto Take = [this](ETagField eField, auto& field, const auto& otherField) {
        if (!otherField)
            return;
        field = otherField;
        for (const std::string& sKey : KeysOfField(eField))
            properties.erase(sKey);
    };
    Take(ETagField::title, sTitle, other.sTitle);
    Take(ETagField::artist, sArtist, other.sArtist);
    Take(ETagField::album, sAlbum, other.sAlbum);
    Take(ETagField::albumArtist, sAlbumArtist, other.sAlbumArtist);
    Take(ETagField::date, sDate, other.sDate);
    Take(ETagField::genre, sGenre, other.sGenre);
    Take(ETagField::comment, sComment, other.sComment);
    // Number and total share their keys: over an input of "5/12", a given 7 erases TRACKNUMBER and
    // TRACKTOTAL, but iTrackTotal still holds 12.
    Take(ETagField::track, iTrack, other.iTrack);
    Take(ETagField::track, iTrackTotal, other.iTrackTotal);
    Take(ETagField::disc, iDisc, other.iDisc);
    Take(ETagField::disc, iDiscTotal, other.iDiscTotal);
    // Comes after the erasing above, so a key that other brings itself survives even when other
    // also gives its field.
    for (const auto& [sKey, aValues] : other.properties)
        properties[sKey] = aValues;
    if (!other.aPictures.empty())
        aPictures = other.aPictures;
}

std::pair<std::optional<int>, std::optional<int>> NumberAndTotalOfText(const std::string& s)
{
    size_t i = 0;
    SkipBlanks(s, i);
    const std::optional<int> iNumber = ReadNumber(s, i);
    if (!iNumber)
        return {};
    SkipBlanks(s, i);
    if (i == s.size() || s[i] != '/')
        return {iNumber, std::nullopt};
    ++i;
    SkipBlanks(s, i);
    // "5/" and "5/x" keep the 5 and have no total.
    return {iNumber, ReadNumber(s, i)};
}

std::optional<int> YearOfDate(const std::string& sDate)
{
    size_t i = 0;
    SkipBlanks(sDate, i);
    const size_t iStart = i;
    const std::optional<int> iYear = ReadNumber(sDate, i);
    // "2024-05-01" stops at '-' after 4 digits and passes; "20240" has too many digits, and
    // "2024/05" stops at a character that is not accepted.
    if (!iYear || i - iStart > 4 || (i < sDate.size() && sDate[i] != '-' && sDate[i] != 'T' && sDate[i] != ' '))
        return std::nullopt;
    return iYear;
}
