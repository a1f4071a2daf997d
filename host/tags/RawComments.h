// The Vorbis comments of a FLAC or Ogg (Vorbis, Opus, Speex) file as their
// bytes stand in the file. TagLib reads each value as UTF-8 and leaves out
// one that is not; these bytes give it back, to be read as Latin-1 (what the
// writers of such comments meant).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace TagLib
{
class File;
}

// Each comment as its key (in capitals) and the value's bytes, in the
// file's order; empty for another kind of file, or when the comments
// cannot be found or are damaged.
std::vector<std::pair<std::string, std::string>> RawVorbisComments(TagLib::File& file);

// The comments of a comment block (the vendor's text, the count and the
// comments, each behind its length in 32 bits, least significant byte
// first); empty when the block is damaged.
std::vector<std::pair<std::string, std::string>> ParseVorbisCommentBlock(const std::string& sBlock);
