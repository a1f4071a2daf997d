// Tags in and out for one track: the texts of the options over the input's
// own tags, the ID3v1 texts handed to the module's target (genres under
// their usual spellings mapped to the ID3v1 list first), and what the
// module's block kept of them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tags/Id3v1Check.h"
#include "tags/TagOptions.h"
#include "tags/TagSet.h"
#include "module/Target.h"

// The options' tags over the input's own, and the pictures: the --cover
// picture, else the input's own, else the cover in the input's folder
// (inputFolder; empty for standard input, which has none), none with
// --no-cover. False with a reason when the --cover file cannot be read or is
// no JPEG or PNG image; a folder's cover passed over gets a warning.
bool TagsForTrack(const STagOptions& options, const STagSet& input, const std::filesystem::path& inputFolder,
                  STagSet& tags, std::vector<std::string>& aWarnings, std::string& sError);

// The ID3v1 texts that the target gets from a tag set; a genre of the
// ID3v1 list under another spelling goes to the module by its number.
SId3v1Texts Id3v1TextsOf(const STagSet& tags);
std::string GenreForModule(const std::string& sGenre);

// Hands the target the texts and the track number. False with a reason
// when the module refuses one.
bool WriteTags(STarget& target, const STagSet& tags, std::string& sError);
