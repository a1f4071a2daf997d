// Tags out: an ID3v2 tag at the front of a finished MP3 file, with the full
// texts and the pictures, after the module's own ID3v1.1 block at its end was
// written. The block and the audio frames stay byte for byte.
#pragma once

#include <filesystem>
#include <string>

#include "tags/TagSet.h"

// 4 writes ID3v2.4 (UTF-8 texts), 3 ID3v2.3 (UTF-16 texts).
bool WriteId3v2Tag(const std::filesystem::path& path, const STagSet& tags, int iVersion, std::string& sError);

// The picture's MIME type from its first bytes ("image/jpeg", "image/png");
// empty for anything else.
std::string PictureMimeType(const std::vector<uint8_t>& aData);
