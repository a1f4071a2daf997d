/*
 * Takes the comment block out of a file that TagLib has open and splits it into keys and undecoded
 * values. RawVorbisComments chooses the way by the file's class: FlacCommentBlock walks the
 * metadata blocks, OggCommentBlock takes a packet and strips the mark. What they return starts at
 * the vendor's length, where ParseVorbisCommentBlock begins; an empty string means no block and
 * parses to an empty list.
 */
#include "tags/RawComments.h"

#include <cstdint>

#include <taglib/flacfile.h>
#include <taglib/id3v2header.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tbytevector.h>
#include <taglib/vorbisfile.h>

namespace
{

using TComments = std::vector<std::pair<std::string, std::string>>;

// Needs i <= s.size(), else the unsigned difference wraps. The parser keeps to this by checking a
// length against the rest before adding it to i.
bool ReadLength(const std::string& s, size_t& i, uint32_t& nLength)
{
    if (s.size() - i < 4)
        return false;
    nLength = 0;
    // Goes from the last byte down, so that the first ends up lowest: 05 01 00 00 gives 0x105,
    // which is 261.
    for (int k = 3; k >= 0; --k)
        nLength = (nLength << 8) | static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    i += 4;
    return true;
}

std::string Text(const TagLib::ByteVector& v)
{
    return std::string(v.data(), v.size());
}

// A FLAC file's VORBIS_COMMENT block: behind an ID3v2 tag, if there is one,
// and the "fLaC" mark, the metadata blocks, each behind a header of its
// type (the top bit marks the last) and its length in 24 bits.
std::string FlacCommentBlock(TagLib::File& file)
{
    constexpr int k_iVorbisComment = 4;
    file.seek(0);
    const TagLib::ByteVector abStart = file.readBlock(TagLib::ID3v2::Header::size());
    long nOffset = 0;
    if (abStart.startsWith(TagLib::ID3v2::Header::fileIdentifier()))
    {
        TagLib::ID3v2::Header header;
        header.setData(abStart);
        // The complete size includes the tag's own header, so the offset leads to the bytes right
        // behind the tag.
        nOffset = static_cast<long>(header.completeTagSize());
    }
    file.seek(nOffset);
    if (file.readBlock(4) != "fLaC")
        return {};
    for (;;)
    {
        const TagLib::ByteVector abHeader = file.readBlock(4);
        if (abHeader.size() != 4)
            return {};
        const auto bType = static_cast<unsigned char>(abHeader[0]);
        // Three bytes from offset 1, most significant first: the header 04 00 01 2C is type 4 with
        // 300 bytes.
        const unsigned nLength = abHeader.toUInt(1U, 3U, true);
        if ((bType & 0x7F) == k_iVorbisComment)
        {
            const TagLib::ByteVector abBlock = file.readBlock(nLength);
            return abBlock.size() == nLength ? Text(abBlock) : std::string();
        }
        // Tested after the type, because the comment block may itself be the last. A length that
        // leads past the end of the file counts as damage and ends the search.
        if ((bType & 0x80) != 0 || file.tell() + static_cast<long>(nLength) > file.length())
            return {};
        file.seek(static_cast<long>(nLength), TagLib::File::Current);
    }
}

// The comment packet of an Ogg stream, the second packet, behind its codec's mark.
std::string OggCommentBlock(TagLib::Ogg::File& file, const char* pszMark, size_t nMark)
{
    // Packets are counted from 0.
    const TagLib::ByteVector abPacket = file.packet(1);
    if (abPacket.size() < nMark || !abPacket.startsWith(TagLib::ByteVector(pszMark, static_cast<unsigned>(nMark))))
        return {};
    return Text(abPacket.mid(static_cast<unsigned>(nMark)));
}

}  // namespace

TComments ParseVorbisCommentBlock(const std::string& sBlock)
{
    size_t i = 0;
    uint32_t nLength = 0;
    if (!ReadLength(sBlock, i, nLength) || sBlock.size() - i < nLength)
        return {};
    i += nLength;
    uint32_t nCount = 0;
    if (!ReadLength(sBlock, i, nCount))
        return {};
    TComments aComments;
    // The count comes from the file, so nothing is reserved by it: one that is too large ends at
    // the first failed read, which also discards the comments read before.
    for (uint32_t n = 0; n < nCount; ++n)
    {
        if (!ReadLength(sBlock, i, nLength) || sBlock.size() - i < nLength)
            return {};
        const std::string sComment = sBlock.substr(i, nLength);
        i += nLength;
        // The first '=' splits, so "url=a=b" gives the key URL and the value "a=b". An entry
        // without a key is skipped and not treated as damage.
        const size_t iEquals = sComment.find('=');
        if (iEquals == std::string::npos || iEquals == 0)
            continue;
        std::string sKey = sComment.substr(0, iEquals);
        for (char& c : sKey)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        aComments.emplace_back(std::move(sKey), sComment.substr(iEquals + 1));
    }
    // Bytes behind the last counted comment are ignored, such as the framing byte that ends a
    // Vorbis comment packet.
    return aComments;
}

TComments RawVorbisComments(TagLib::File& file)
{
    std::string sBlock;
    if (dynamic_cast<TagLib::FLAC::File*>(&file) != nullptr)
        sBlock = FlacCommentBlock(file);
    else if (auto* pVorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(&file))
        sBlock = OggCommentBlock(*pVorbis, "\x03vorbis", 7);
    else if (auto* pOpus = dynamic_cast<TagLib::Ogg::Opus::File*>(&file))
        sBlock = OggCommentBlock(*pOpus, "OpusTags", 8);
    else if (auto* pSpeex = dynamic_cast<TagLib::Ogg::Speex::File*>(&file))
        sBlock = OggCommentBlock(*pSpeex, "", 0);
    return ParseVorbisCommentBlock(sBlock);
}
