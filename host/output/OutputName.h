// Output names from a pattern of tag fields, such as "{track:02} {title}",
// made safe as one file name on Linux and Windows.
#pragma once

#include <string>

#include "tags/TagSet.h"

// The pattern with {title}, {artist}, {album}, {albumartist}, {year},
// {genre}, {track}, {disc} and {name} (the input's own name without its
// extension) put in; {track:02} pads a number to two digits. A field the tags
// lack gives nothing. False with a reason for an unknown field, a width on a
// field that is no number (only {track} and {disc} take one) or a brace left
// open.
bool ExpandNamePattern(const std::string& sPattern, const STagSet& tags, const std::string& sInputStem,
                       std::string& sName, std::string& sError);

// One file name that every file system takes: "/", "\", ":", "*", "?", '"',
// "<", ">", "|" and control characters become "_", leading and trailing
// blanks and dots go, Windows' device names (CON, NUL, COM1, ...) get a "_"
// in front, and the name is cut to 200 bytes on a character boundary. An
// empty result becomes sFallback.
std::string SafeFileName(const std::string& sName, const std::string& sFallback);
