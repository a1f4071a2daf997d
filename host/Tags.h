// Tags in: the texts a target gets, from the options or else from the
// input's own tags.
#pragma once

#include <string>

#include "EncodeOptions.h"
#include "SoundFile.h"
#include "Target.h"

// Title, artist, album, year, genre, comment and track number for the
// target. False with a reason when the module refuses one.
bool WriteTags(STarget& target, const STagOptions& tags, const CSoundFile& input, std::string& sError);

// The track number of a tag such as "5" or "5/12"; 0 when there is none.
int TrackOfText(const std::string& s);
