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

void STagSet::Override(const STagSet& other)
{
    const auto Take = [](auto& field, const auto& otherField) {
        if (otherField)
            field = otherField;
    };
    Take(sTitle, other.sTitle);
    Take(sArtist, other.sArtist);
    Take(sAlbum, other.sAlbum);
    Take(sAlbumArtist, other.sAlbumArtist);
    Take(sDate, other.sDate);
    Take(sGenre, other.sGenre);
    Take(sComment, other.sComment);
    Take(iTrack, other.iTrack);
    Take(iTrackTotal, other.iTrackTotal);
    Take(iDisc, other.iDisc);
    Take(iDiscTotal, other.iDiscTotal);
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
    return {iNumber, ReadNumber(s, i)};
}

std::optional<int> YearOfDate(const std::string& sDate)
{
    size_t i = 0;
    SkipBlanks(sDate, i);
    const size_t iStart = i;
    const std::optional<int> iYear = ReadNumber(sDate, i);
    if (!iYear || i - iStart > 4 || (i < sDate.size() && sDate[i] != '-' && sDate[i] != 'T' && sDate[i] != ' '))
        return std::nullopt;
    return iYear;
}
