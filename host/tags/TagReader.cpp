#include "tags/TagReader.h"

#include <algorithm>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include "tags/RawComments.h"
#include "platform/Text.h"

namespace
{

std::optional<std::string> First(const TagLib::PropertyMap& properties, const char* pszKey)
{
    const auto it = properties.find(pszKey);
    if (it == properties.end() || it->second.isEmpty())
        return std::nullopt;
    const std::string s = it->second.front().to8Bit(true);
    return s.empty() ? std::nullopt : std::optional<std::string>(s);
}

// "TRACKNUMBER" = "5/12" or "5" with "TRACKTOTAL" (or "TOTALTRACKS") = "12".
void TakeNumberAndTotal(const TagLib::PropertyMap& properties, const char* pszNumber,
                        std::initializer_list<const char*> aTotalKeys, std::optional<int>& iNumber,
                        std::optional<int>& iTotal)
{
    if (const auto s = First(properties, pszNumber))
        std::tie(iNumber, iTotal) = NumberAndTotalOfText(*s);
    for (const char* pszTotal : aTotalKeys)
        if (const auto s = First(properties, pszTotal); s && !iTotal)
            iTotal = NumberAndTotalOfText(*s).first;
    if (iNumber && *iNumber == 0)
        iNumber.reset();
}

STagSet TagsOfProperties(const TagLib::PropertyMap& properties)
{
    STagSet tags;
    tags.sTitle = First(properties, "TITLE");
    tags.sArtist = First(properties, "ARTIST");
    tags.sAlbum = First(properties, "ALBUM");
    tags.sAlbumArtist = First(properties, "ALBUMARTIST");
    tags.sDate = First(properties, "DATE");
    tags.sGenre = First(properties, "GENRE");
    // Vorbis comments carry the comment as COMMENT or DESCRIPTION.
    tags.sComment = First(properties, "COMMENT");
    if (!tags.sComment)
        tags.sComment = First(properties, "DESCRIPTION");
    TakeNumberAndTotal(properties, "TRACKNUMBER", {"TRACKTOTAL", "TOTALTRACKS"}, tags.iTrack, tags.iTrackTotal);
    TakeNumberAndTotal(properties, "DISCNUMBER", {"DISCTOTAL", "TOTALDISCS"}, tags.iDisc, tags.iDiscTotal);
    for (const auto& [key, values] : properties)
    {
        std::vector<std::string>& aValues = tags.properties[key.to8Bit(true)];
        for (const TagLib::String& value : values)
            if (!value.isEmpty())
                aValues.push_back(value.to8Bit(true));
        if (aValues.empty())
            tags.properties.erase(key.to8Bit(true));
    }
    return tags;
}

// The INFO chunk's fields under the keys of the other formats; a field of
// another name keeps its own. ISFT names the program that wrote the input,
// which the MP3 does not come from.
const char* KeyOfInfoField(const std::string& sId)
{
    static const std::pair<const char*, const char*> k_aKeys[] = {
        {"INAM", "TITLE"},     {"IART", "ARTIST"},   {"IPRD", "ALBUM"},       {"ICMT", "COMMENT"},
        {"IGNR", "GENRE"},     {"ICRD", "DATE"},     {"IPRT", "TRACKNUMBER"}, {"ITRK", "TRACKNUMBER"},
        {"ICOP", "COPYRIGHT"}, {"ILNG", "LANGUAGE"}, {"ITCH", "ENCODEDBY"},   {"IMUS", "COMPOSER"},
        {"IWRI", "LYRICIST"},  {"IBPM", "BPM"},      {"ISRC", "SOURCE"},      {"ISFT", nullptr},
    };
    for (const auto& [pszId, pszKey] : k_aKeys)
        if (sId == pszId)
            return pszKey;
    return sId.c_str();
}

// A WAV file's ID3v2 chunk and its INFO chunk: TagLib gives the first that
// has anything; the INFO fields that the ID3v2 chunk lacks are added, the
// track as it stands ("5/12", where TagLib reads only its number).
void AddInfoFields(TagLib::RIFF::WAV::File& file, TagLib::PropertyMap& properties)
{
    if (!file.hasInfoTag())
        return;
    if (!file.hasID3v2Tag() || file.ID3v2Tag()->isEmpty())
        properties.clear();
    for (const auto& [id, text] : file.InfoTag()->fieldListMap())
    {
        const std::string sId(id.data(), id.size());
        const char* pszKey = KeyOfInfoField(sId);
        if (pszKey != nullptr && !text.isEmpty() && !properties.contains(pszKey))
            properties.insert(pszKey, TagLib::StringList(text));
    }
}

// TagLib leaves out a Vorbis comment (FLAC, Ogg) whose value is not valid
// UTF-8, and the whole key when it has no other value: every key with such a
// value gets all its values again from the comment's bytes, those that are no
// UTF-8 read as Latin-1, each such key with a note.
void TakeLatin1Comments(TagLib::File& file, TagLib::PropertyMap& properties, std::vector<std::string>& aNotes)
{
    std::map<std::string, std::vector<std::string>> valuesOfKey;
    for (auto& [sKey, sValue] : RawVorbisComments(file))
        valuesOfKey[sKey].push_back(std::move(sValue));
    for (const auto& [sKey, aValues] : valuesOfKey)
    {
        if (sKey == "METADATA_BLOCK_PICTURE" || sKey == "COVERART" ||
            std::all_of(aValues.begin(), aValues.end(), IsValidUtf8))
            continue;
        TagLib::StringList values;
        for (const std::string& sValue : aValues)
            if (!sValue.empty())
                values.append(TagLib::String(Utf8FromUnknown(sValue), TagLib::String::UTF8));
        properties.replace(sKey, values);
        aNotes.push_back(sKey + " is not valid UTF-8; read as Latin-1");
    }
}

// Every key of the file's tags as TagLib reads them, with what it cannot read.
TagLib::PropertyMap PropertiesOf(TagLib::File& file, std::vector<std::string>& aNotes)
{
    TagLib::PropertyMap properties = file.properties();
    if (auto* pWav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file))
        AddInfoFields(*pWav, properties);
    TakeLatin1Comments(file, properties, aNotes);
    properties.removeEmpty();
    return properties;
}

std::vector<uint8_t> Bytes(const TagLib::ByteVector& v)
{
    return std::vector<uint8_t>(v.begin(), v.end());
}

void TakePictures(const TagLib::List<TagLib::FLAC::Picture*>& aList, std::vector<SPicture>& aPictures)
{
    for (const TagLib::FLAC::Picture* p : aList)
        aPictures.push_back({p->mimeType().to8Bit(true),
                             p->description().to8Bit(true),
                             static_cast<int>(p->type()),
                             Bytes(p->data()),
                             {}});
}

void TakePictures(const TagLib::ID3v2::Tag* pTag, std::vector<SPicture>& aPictures)
{
    if (pTag == nullptr)
        return;
    for (const TagLib::ID3v2::Frame* pFrame : pTag->frameList("APIC"))
        if (const auto* p = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(pFrame))
            aPictures.push_back({p->mimeType().to8Bit(true),
                                 p->description().to8Bit(true),
                                 static_cast<int>(p->type()),
                                 Bytes(p->picture()),
                                 {}});
}

std::vector<SPicture> PicturesOfFormat(TagLib::File* pFile)
{
    std::vector<SPicture> aPictures;
    if (auto* pFlac = dynamic_cast<TagLib::FLAC::File*>(pFile))
    {
        TakePictures(pFlac->pictureList(), aPictures);
        if (aPictures.empty() && pFlac->hasXiphComment())
            TakePictures(pFlac->xiphComment()->pictureList(), aPictures);
    }
    else if (auto* pVorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(pFile))
        TakePictures(pVorbis->tag()->pictureList(), aPictures);
    else if (auto* pOpus = dynamic_cast<TagLib::Ogg::Opus::File*>(pFile))
        TakePictures(pOpus->tag()->pictureList(), aPictures);
    else if (auto* pMpeg = dynamic_cast<TagLib::MPEG::File*>(pFile))
        TakePictures(pMpeg->ID3v2Tag(), aPictures);
    else if (auto* pWav = dynamic_cast<TagLib::RIFF::WAV::File*>(pFile))
        TakePictures(pWav->hasID3v2Tag() ? pWav->ID3v2Tag() : nullptr, aPictures);
    else if (auto* pAiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(pFile))
        TakePictures(pAiff->hasID3v2Tag() ? pAiff->tag() : nullptr, aPictures);
    return aPictures;
}

std::vector<SPicture> PicturesOf(TagLib::File* pFile)
{
    std::vector<SPicture> aPictures = PicturesOfFormat(pFile);
    for (size_t i = 0; i < aPictures.size(); ++i)
        aPictures[i].sOrigin = "picture " + std::to_string(i + 1) + " of the input";
    return aPictures;
}

std::optional<std::string> TextOf(const TDecoderTexts& texts, const char* pszKey)
{
    const auto it = texts.find(pszKey);
    return it == texts.end() || it->second.empty() ? std::nullopt : std::optional<std::string>(it->second);
}

STagSet TagsOfDecoderTexts(const TDecoderTexts& texts)
{
    STagSet tags;
    tags.sTitle = TextOf(texts, "TITLE");
    tags.sArtist = TextOf(texts, "ARTIST");
    tags.sAlbum = TextOf(texts, "ALBUM");
    tags.sDate = TextOf(texts, "DATE");
    tags.sGenre = TextOf(texts, "GENRE");
    tags.sComment = TextOf(texts, "COMMENT");
    if (const auto s = TextOf(texts, "TRACKNUMBER"))
        std::tie(tags.iTrack, tags.iTrackTotal) = NumberAndTotalOfText(*s);
    return tags;
}

bool HasNonAscii(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// TagLib reads Vorbis comments and INFO chunks as UTF-8 only and leaves out a
// text that is not. The decoder gives its bytes, read as Latin-1 where they
// are no UTF-8: such a text that TagLib lacks is taken from there. A text
// that TagLib found but could not read (an ID3v2 frame marked UTF-8 that is
// not) is named.
void TakeTextsTagLibCannotRead(const TDecoderTexts& decoderTexts, TagLib::PropertyMap& properties,
                               std::vector<std::string>& aNotes)
{
    for (const auto& [sKey, sText] : decoderTexts)
    {
        const auto it = properties.find(sKey);
        const bool bTagLibHasIt = it != properties.end() && !it->second.isEmpty() && !it->second.front().isEmpty();
        if (bTagLibHasIt || sText.empty() || !HasNonAscii(sText))
            continue;
        properties.replace(sKey, TagLib::StringList(TagLib::String(sText, TagLib::String::UTF8)));
        aNotes.push_back(sKey + " is not valid UTF-8; read as Latin-1");
    }
    for (const auto& [key, values] : properties)
        for (const TagLib::String& value : values)
            if (value.isEmpty())
            {
                aNotes.push_back(key.to8Bit(true) + " is not valid UTF-8 and cannot be read; left out");
                break;
            }
}

// A file opened for its tags alone: read-only (TagLib would open it for
// writing where it may) and without audio properties (the decoder reads the
// audio). Get() is null where TagLib does not know the file.
class CTagFile
{
public:
    explicit CTagFile(const std::filesystem::path& path) : m_stream(path.c_str(), true), m_file(&m_stream, false) {}
    TagLib::File* Get() const
    {
        TagLib::File* pFile = m_file.isNull() ? nullptr : m_file.file();
        return pFile != nullptr && pFile->isValid() ? pFile : nullptr;
    }

private:
    TagLib::FileStream m_stream;
    TagLib::FileRef m_file;
};

}  // namespace

STagSet ReadInputTags(const std::filesystem::path& path, const TDecoderTexts& decoderTexts,
                      std::vector<std::string>& aNotes)
{
    const CTagFile file(path);
    if (file.Get() == nullptr)
        return TagsOfDecoderTexts(decoderTexts);
    TagLib::PropertyMap properties = PropertiesOf(*file.Get(), aNotes);
    TakeTextsTagLibCannotRead(decoderTexts, properties, aNotes);
    STagSet tags = TagsOfProperties(properties);
    tags.aPictures = PicturesOf(file.Get());
    return tags;
}

STagSet ReadFileTags(const std::filesystem::path& path)
{
    const CTagFile file(path);
    if (file.Get() == nullptr)
        return {};
    std::vector<std::string> aNotes;
    return TagsOfProperties(PropertiesOf(*file.Get(), aNotes));
}
