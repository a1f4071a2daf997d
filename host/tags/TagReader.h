// Tags in: the tags of an input file as TagLib reads them (FLAC and Ogg
// Vorbis comments, WAV INFO and ID3v2 chunks, AIFF, MP3 ID3v2 and ID3v1),
// with their embedded pictures.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tags/TagSet.h"

// The texts that the decoder reads from a file by itself, by their property
// names ("TITLE", "ARTIST", "ALBUM", "DATE", "GENRE", "COMMENT",
// "TRACKNUMBER"), in UTF-8: where the file's bytes are no UTF-8 the decoder
// reads them as Latin-1.
using TDecoderTexts = std::map<std::string, std::string>;

// The file's tags; where TagLib does not know the file (standard input,
// which has no name to tell its type), the decoder's texts. Texts that are
// not valid UTF-8 are read as Latin-1 (what the writers of such Vorbis
// comments and INFO chunks meant), each with a note in aNotes.
STagSet ReadInputTags(const std::filesystem::path& path, const TDecoderTexts& decoderTexts,
                      std::vector<std::string>& aNotes);

// The tags TagLib reads from the file; empty when TagLib does not know it.
STagSet ReadFileTags(const std::filesystem::path& path);
