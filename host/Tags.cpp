/*
 * Passes the tags of one output to its target. For each text the user's option comes first and the
 * input's own tag second, and a field with neither is not set. Only the track number can fail the
 * call, when the module refuses it; the texts have been handed over by then.
 */
#include "Tags.h"

#include <optional>
#include <tuple>

#include <sndfile.h>

#include "Text.h"

int TrackOfText(const std::string& s)
{
    int iTrack = 0;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    // Stops at the first character that is no digit, so "5/12" gives 5. It also stops once the
    // value passes 255, which keeps long digit strings from overflowing: "99999" ends at 999 and
    // returns 0.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && iTrack <= 255; ++i)
        iTrack = iTrack * 10 + (s[i] - '0');
    return iTrack <= 255 ? iTrack : 0;
}

bool WriteTags(STarget& target, const STagOptions& tags, const CSoundFile& input, std::string& sError)
{
    const auto Text = [&](const std::optional<std::string>& sOption, int iStrType) {
        // An option given as empty text still counts and keeps the input's tag out, while an empty
        // tag of the input counts as none.
        return sOption ? std::optional<std::string>(*sOption) : [&]() -> std::optional<std::string> {
            std::string s = input.Tag(iStrType);
            return s.empty() ? std::nullopt : std::optional<std::string>(s);
        }();
    };
    using FSetter = void (WXCALL IInfoWriterW::*)(const WXCHAR*);
    // The rows refer to the optionals inside tags and do not copy them.
    const std::tuple<const std::optional<std::string>&, int, FSetter> aFields[] = {
        {tags.sTitle, SF_STR_TITLE, &IInfoWriterW::SetTitleW}, {tags.sArtist, SF_STR_ARTIST, &IInfoWriterW::SetArtistW},
        {tags.sAlbum, SF_STR_ALBUM, &IInfoWriterW::SetAlbumW}, {tags.sYear, SF_STR_DATE, &IInfoWriterW::SetYearW},
        {tags.sGenre, SF_STR_GENRE, &IInfoWriterW::SetGenreW},
    };
    for (const auto& [sOption, iStrType, pfnSet] : aFields)
        if (const auto s = Text(sOption, iStrType))
            (target.pInfo.Get()->*pfnSet)(WideFromUtf8(*s).c_str());
    if (const auto s = Text(tags.sComment, SF_STR_COMMENT))
        target.pComment->SetCommentW(WideFromUtf8(*s).c_str());

    // The module keeps track numbers counted from 0 (its track byte holds the
    // number plus 1); players show that byte. The user counts from 1.
    const int iTrack = tags.iTrack ? *tags.iTrack : TrackOfText(input.Tag(SF_STR_TRACKNUMBER));
    // Track 5 goes over as 4. A number from the input's tag counts only above 0; one given as an
    // option goes to the module in any case.
    if (tags.iTrack || iTrack > 0)
    {
        if (!target.pTrack->SetTrackNumber(iTrack - 1))
        {
            sError = "the module refused track number " + std::to_string(iTrack);
            return false;
        }
    }
    return true;
}
