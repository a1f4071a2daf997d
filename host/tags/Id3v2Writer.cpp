#include "tags/Id3v2Writer.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>

namespace
{

TagLib::String Utf8(const std::string& s)
{
    return TagLib::String(s, TagLib::String::UTF8);
}

std::string NumberText(const std::optional<int>& iNumber, const std::optional<int>& iTotal)
{
    std::string s = iNumber && *iNumber > 0 ? std::to_string(*iNumber) : "0";
    if (iTotal)
    {
        s += '/';
        s += std::to_string(*iTotal);
    }
    return s;
}

TagLib::PropertyMap PropertiesOf(const STagSet& tags)
{
    TagLib::PropertyMap properties;
    const std::pair<const char*, const std::optional<std::string>&> aTexts[] = {
        {"TITLE", tags.sTitle},     {"ARTIST", tags.sArtist},
        {"ALBUM", tags.sAlbum},     {"ALBUMARTIST", tags.sAlbumArtist},
        {"DATE", tags.sDate},       {"GENRE", tags.sGenre},
        {"COMMENT", tags.sComment},
    };
    for (const auto& [pszKey, sText] : aTexts)
        if (sText && !sText->empty())
            properties.insert(pszKey, TagLib::StringList(Utf8(*sText)));
    if ((tags.iTrack && *tags.iTrack > 0) || tags.iTrackTotal)
        properties.insert("TRACKNUMBER", TagLib::StringList(Utf8(NumberText(tags.iTrack, tags.iTrackTotal))));
    if ((tags.iDisc && *tags.iDisc > 0) || tags.iDiscTotal)
        properties.insert("DISCNUMBER", TagLib::StringList(Utf8(NumberText(tags.iDisc, tags.iDiscTotal))));
    return properties;
}

// UTF-8 for every text; TagLib writes UTF-16 instead into an ID3v2.3 tag,
// which has no UTF-8.
void UseUnicode(TagLib::ID3v2::Tag& tag)
{
    for (TagLib::ID3v2::Frame* pFrame : tag.frameList())
    {
        if (auto* pText = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(pFrame))
            pText->setTextEncoding(TagLib::String::UTF8);
        else if (auto* pComment = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(pFrame))
            pComment->setTextEncoding(TagLib::String::UTF8);
    }
}

void AddPicture(TagLib::ID3v2::Tag& tag, const SPicture& picture)
{
    auto* pFrame = new TagLib::ID3v2::AttachedPictureFrame;
    pFrame->setTextEncoding(TagLib::String::UTF8);
    pFrame->setMimeType(picture.sMimeType);
    pFrame->setDescription(Utf8(picture.sDescription));
    pFrame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(picture.iType));
    pFrame->setPicture(TagLib::ByteVector(reinterpret_cast<const char*>(picture.aData.data()),
                                          static_cast<unsigned>(picture.aData.size())));
    tag.addFrame(pFrame);  // the tag owns it
}

}  // namespace

std::string PictureMimeType(const std::vector<uint8_t>& aData)
{
    static constexpr uint8_t k_abPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (aData.size() >= 3 && aData[0] == 0xFF && aData[1] == 0xD8 && aData[2] == 0xFF)
        return "image/jpeg";
    if (aData.size() >= sizeof k_abPng && std::equal(std::begin(k_abPng), std::end(k_abPng), aData.begin()))
        return "image/png";
    return {};
}

bool WriteId3v2Tag(const std::filesystem::path& path, const STagSet& tags, int iVersion, std::string& sError)
{
    // No audio properties: TagLib would read through the frames for them.
    TagLib::MPEG::File file(path.c_str(), false);
    if (!file.isValid() || file.readOnly())
    {
        sError = "cannot open the written file to tag it";
        return false;
    }
    TagLib::ID3v2::Tag& tag = *file.ID3v2Tag(true);
    tag.setProperties(PropertiesOf(tags));
    UseUnicode(tag);
    for (const SPicture& picture : tags.aPictures)
        AddPicture(tag, picture);
    // Only the ID3v2 tag is written: the module's ID3v1 block stays as it is.
    if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                   iVersion == 3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate))
    {
        sError = "cannot write the ID3v2 tag";
        return false;
    }
    return true;
}
