// Tags out: the ID3v2 tag that goes in front of a finished MP3 file, with the
// full texts and the pictures, rendered by TagLib into bytes of its own. The
// module's file (its audio frames and its ID3v1.1 block at the end) stays
// byte for byte behind it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tags/TagSet.h"

// The most that an ID3v2 tag holds behind its 10-byte header: its size is a
// 28-bit synchsafe number.
inline constexpr uint64_t k_nMaxId3v2TagBody = (uint64_t{1} << 28) - 1;

// Which of the pictures go into the tag: each one of at most nMaxPictureBytes
// of data, as long as the whole tag (nOtherBytes of header, texts and padding
// without pictures) still fits. Each picture left out gets a warning that
// names it and its size.
std::vector<bool> PicturesThatFit(const std::vector<SPicture>& aPictures, uint64_t nOtherBytes,
                                  uint64_t nMaxPictureBytes, std::vector<std::string>& aWarnings);

// The ID3v2 tag of the tags: 4 gives ID3v2.4 (UTF-8 texts), 3 ID3v2.3
// (UTF-16 texts). Pictures that do not fit (PicturesThatFit) are left out
// with a warning in aWarnings; the tag is always one that readers can read.
// nPictures tells how many went in.
std::vector<char> RenderId3v2Tag(const STagSet& tags, int iVersion, uint64_t nMaxPictureBytes,
                                 std::vector<std::string>& aWarnings, size_t& nPictures);

// The warning for a picture of nBytes over the limit: "the cover 'a.jpg'
// (17,000,000 bytes) is over the limit of 16 MB for pictures; left out ...".
std::string PictureOverLimitWarning(const std::string& sPicture, uint64_t nBytes, uint64_t nMaxPictureBytes);

// The picture's MIME type from its first bytes ("image/jpeg", "image/png");
// empty for anything else.
std::string PictureMimeType(const std::vector<uint8_t>& aData);
