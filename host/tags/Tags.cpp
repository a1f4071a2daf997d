/*
 * Settles which tags a track gets and hands their texts and number to the module. TagsForTrack
 * lays the given tags over the input's and then chooses the pictures: none, the given cover, the
 * input's own or the folder's. WriteTags takes a finished set, flattens it through Id3v1TextsOf,
 * where an absent field becomes an empty string, and passes on what is not empty. Only the track
 * number can make it fail.
 */
#include "tags/Tags.h"

#include <fstream>
#include <iterator>
#include <tuple>

#include "tags/FolderCover.h"
#include "tags/GenreSpelling.h"
#include "tags/Id3v2Writer.h"
#include "platform/Platform.h"
#include "platform/Text.h"

bool TagsForTrack(const STagOptions& options, const STagSet& input, const std::filesystem::path& inputFolder,
                  STagSet& tags, std::vector<std::string>& aWarnings, std::string& sError)
{
    tags = input;
    // The given tags hold no pictures, so the input's are still in place for the choice below.
    tags.Override(options.given);
    if (options.bNoCover)
    {
        tags.aPictures.clear();
        return true;
    }
    if (options.cover.empty())
    {
        // The folder is the last resort, searched only when the input has no pictures; with ID3v1
        // alone there is no tag to hold one.
        if (tags.aPictures.empty() && !inputFolder.empty() && !options.bId3v1Only)
            if (std::optional<SPicture> cover = FolderCover(inputFolder, options.nMaxPictureBytes, aWarnings))
                tags.aPictures = {std::move(*cover)};
        return true;
    }
    std::ifstream in(options.cover, std::ios::binary);
    if (!in)
    {
        sError = "cannot read the cover '" + Utf8FromPath(options.cover) + "'";
        return false;
    }
    SPicture picture;
    picture.aData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The type comes from the bytes, whatever the file's extension says; an empty type means the
    // image is refused.
    picture.sMimeType = PictureMimeType(picture.aData);
    if (picture.sMimeType.empty())
    {
        sError = "the cover '" + Utf8FromPath(options.cover) + "' is no JPEG or PNG image";
        return false;
    }
    picture.sOrigin = "the cover '" + Utf8FromPath(options.cover) + "'";
    tags.aPictures = {picture};
    return true;
}

std::string GenreForModule(const std::string& sGenre)
{
    // A genre that has an ID3v1 number is passed as that number in decimal, any other as its own
    // text.
    const std::optional<int> iGenre = Id3v1GenreNumber(sGenre);
    return iGenre ? std::to_string(*iGenre) : sGenre;
}

SId3v1Texts Id3v1TextsOf(const STagSet& tags)
{
    SId3v1Texts texts;
    texts.sTitle = tags.sTitle.value_or("");
    texts.sArtist = tags.sArtist.value_or("");
    texts.sAlbum = tags.sAlbum.value_or("");
    // "2024-05-01" gives "2024"; a date without a leading year leaves sYear empty, and no year is
    // set.
    if (tags.sDate)
        if (const std::optional<int> iYear = YearOfDate(*tags.sDate))
            texts.sYear = std::to_string(*iYear);
    texts.sComment = tags.sComment.value_or("");
    texts.sGenre = tags.sGenre.value_or("");
    return texts;
}

bool WriteTags(STarget& target, const STagSet& tags, std::string& sError)
{
    const SId3v1Texts texts = Id3v1TextsOf(tags);
    using FSetter = void (WXCALL IInfoWriterW::*)(const WXCHAR*);
    const std::pair<std::string, FSetter> aFields[] = {
        {texts.sTitle, &IInfoWriterW::SetTitleW},
        {texts.sArtist, &IInfoWriterW::SetArtistW},
        {texts.sAlbum, &IInfoWriterW::SetAlbumW},
        {texts.sYear, &IInfoWriterW::SetYearW},
        {texts.sGenre.empty() ? std::string() : GenreForModule(texts.sGenre), &IInfoWriterW::SetGenreW},
    };
    // Each text goes to the setter paired with it. The wide string is a temporary, so its pointer
    // holds only for the duration of the call.
    for (const auto& [sText, pfnSet] : aFields)
        if (!sText.empty())
            (target.pInfo.Get()->*pfnSet)(WideFromUtf8(sText).c_str());
    if (!texts.sComment.empty())
        target.pComment->SetCommentW(WideFromUtf8(texts.sComment).c_str());

    // The module keeps track numbers counted from 0 (its track byte holds the
    // number plus 1); players show that byte. The user counts from 1, and
    // track 0 clears the number.
    if (tags.iTrack)
    {
        // The range is tested first: 255 goes to the module as 254, while 256 fails without a
        // call.
        if (*tags.iTrack > 255 || !target.pTrack->SetTrackNumber(*tags.iTrack - 1))
        {
            sError = "the module refused track number " + std::to_string(*tags.iTrack);
            return false;
        }
    }
    return true;
}
