#include "tags/Id3v2Writer.h"

#include <algorithm>

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/unsynchronizedlyricsframe.h>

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

// Keys that describe how the input was encoded, which is not how the MP3
// is: the encoding program, and iTunes' gapless figures of another encoder.
bool DescribesTheInputsEncoding(const std::string& sKey)
{
    return sKey == "ENCODER" || sKey == "ENCODING" || sKey == "ENCODERSETTINGS" || sKey == "COMMENT:ITUNSMPB";
}

// Every key of the input, through TagLib's mapping to ID3v2 frames (unknown
// keys become TXXX frames); the fields over their keys, the track and disc
// numbers with their totals as one text ("5/12").
TagLib::PropertyMap PropertiesOf(const STagSet& tags)
{
    TagLib::PropertyMap properties;
    for (const auto& [sKey, aValues] : PropertiesBeyondFields(tags.properties))
    {
        if (DescribesTheInputsEncoding(sKey))
            continue;
        TagLib::StringList values;
        for (const std::string& sValue : aValues)
            values.append(Utf8(sValue));
        properties.insert(Utf8(sKey), values);
    }
    const std::pair<ETagField, const std::optional<std::string>&> aTexts[] = {
        {ETagField::title, tags.sTitle},     {ETagField::artist, tags.sArtist},
        {ETagField::album, tags.sAlbum},     {ETagField::albumArtist, tags.sAlbumArtist},
        {ETagField::date, tags.sDate},       {ETagField::genre, tags.sGenre},
        {ETagField::comment, tags.sComment},
    };
    for (const auto& [eField, sText] : aTexts)
    {
        if (!sText || sText->empty())
            continue;
        // The input's values of the key, of which the field is the first; a
        // field given in their place stands alone.
        const std::string& sKey = KeysOfField(eField).front();
        const auto it = tags.properties.find(sKey);
        TagLib::StringList values;
        if (it != tags.properties.end() && !it->second.empty() && it->second.front() == *sText)
            for (const std::string& sValue : it->second)
                values.append(Utf8(sValue));
        else
            values.append(Utf8(*sText));
        properties.insert(Utf8(sKey), values);
    }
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
        else if (auto* pLyrics = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(pFrame))
            pLyrics->setTextEncoding(TagLib::String::UTF8);
    }
}

// ID3v2.3 has no list of values in a text frame: its several values go
// into one text, joined by '/' as v2.3 writers do.
void JoinValuesForId3v23(TagLib::ID3v2::Tag& tag)
{
    for (TagLib::ID3v2::Frame* pFrame : tag.frameList())
    {
        // A TXXX frame's first field is its description; the people lists
        // (TIPL, TMCL, IPLS in v2.3) are pairs of fields.
        const TagLib::ByteVector id = pFrame->frameID();
        if (id == "TIPL" || id == "TMCL")
            continue;
        auto* pText = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(pFrame);
        if (pText == nullptr)
            continue;
        TagLib::StringList values = pText->fieldList();
        const bool bUser = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(pFrame) != nullptr;
        if (bUser && !values.isEmpty())
            values.erase(values.begin());
        if (values.size() > 1)
            pText->setText(values.toString("/"));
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

// "the cover 'a.jpg'", "picture 2 of the input (front cover)".
std::string PictureName(const SPicture& picture)
{
    return picture.sOrigin.empty() ? std::string("a picture") : picture.sOrigin;
}

// 16777217 as "16,777,217".
std::string GroupedNumber(uint64_t n)
{
    const std::string sDigits = std::to_string(n);
    std::string s;
    for (size_t i = 0; i < sDigits.size(); ++i)
    {
        if (i > 0 && (sDigits.size() - i) % 3 == 0)
            s += ',';
        s += sDigits[i];
    }
    return s;
}

// A limit in whole megabytes of 1,048,576 bytes ("16 MB"), else in bytes.
std::string MegabytesText(uint64_t nBytes)
{
    constexpr uint64_t k_nMegabyte = uint64_t{1} << 20;
    return nBytes % k_nMegabyte == 0 ? std::to_string(nBytes / k_nMegabyte) + " MB" : GroupedNumber(nBytes) + " bytes";
}

}  // namespace

std::string PictureOverLimitWarning(const std::string& sPicture, uint64_t nBytes, uint64_t nMaxPictureBytes)
{
    return sPicture + " (" + GroupedNumber(nBytes) + " bytes) is over the limit of " + MegabytesText(nMaxPictureBytes) +
           " for pictures; left out (--max-picture-size sets the limit)";
}

std::string PictureMimeType(const std::vector<uint8_t>& aData)
{
    static constexpr uint8_t k_abPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (aData.size() >= 3 && aData[0] == 0xFF && aData[1] == 0xD8 && aData[2] == 0xFF)
        return "image/jpeg";
    if (aData.size() >= sizeof k_abPng && std::equal(std::begin(k_abPng), std::end(k_abPng), aData.begin()))
        return "image/png";
    return {};
}

std::vector<bool> PicturesThatFit(const std::vector<SPicture>& aPictures, uint64_t nOtherBytes,
                                  uint64_t nMaxPictureBytes, std::vector<std::string>& aWarnings)
{
    std::vector<bool> abFits;
    uint64_t nTag = nOtherBytes;
    for (const SPicture& picture : aPictures)
    {
        const uint64_t nData = picture.aData.size();
        // The frame at its largest: header, text encoding, MIME type, picture
        // type, the description in UTF-16 with its byte order mark (ID3v2.3
        // has no UTF-8) and terminator, and the data.
        const uint64_t nFrame = 10 + 1 + picture.sMimeType.size() + 1 + 1 + 2 * picture.sDescription.size() + 4 + nData;
        const std::string sWhat = PictureName(picture) + " (" + GroupedNumber(nData) + " bytes)";
        if (nData > nMaxPictureBytes)
        {
            aWarnings.push_back(PictureOverLimitWarning(PictureName(picture), nData, nMaxPictureBytes));
            abFits.push_back(false);
        }
        else if (nTag + nFrame > 10 + k_nMaxId3v2TagBody)
        {
            aWarnings.push_back(sWhat + " does not fit in the ID3v2 tag, which holds 256 MB in all; left out");
            abFits.push_back(false);
        }
        else
        {
            nTag += nFrame;
            abFits.push_back(true);
        }
    }
    return abFits;
}

std::vector<char> RenderId3v2Tag(const STagSet& tags, int iVersion, uint64_t nMaxPictureBytes,
                                 std::vector<std::string>& aWarnings, size_t& nPictures)
{
    nPictures = 0;
    const TagLib::ID3v2::Version eVersion = iVersion == 3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4;
    TagLib::ID3v2::Tag tag;
    const TagLib::PropertyMap notTaken = tag.setProperties(PropertiesOf(tags));
    for (const auto& [key, values] : notTaken)
        aWarnings.push_back("the tag " + key.to8Bit(true) + " cannot be written into ID3v2; left out");
    UseUnicode(tag);
    if (eVersion == TagLib::ID3v2::v3)
        JoinValuesForId3v23(tag);
    const std::vector<bool> abFits =
        PicturesThatFit(tags.aPictures, tag.render(eVersion).size(), nMaxPictureBytes, aWarnings);
    for (size_t i = 0; i < tags.aPictures.size(); ++i)
        if (abFits[i])
        {
            AddPicture(tag, tags.aPictures[i]);
            ++nPictures;
        }
    const TagLib::ByteVector abTag = tag.render(eVersion);
    return std::vector<char>(abTag.begin(), abTag.end());
}
