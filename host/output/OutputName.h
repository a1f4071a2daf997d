// Output names from a pattern of tag fields, such as "{track:02} {title}" or
// "{albumartist|artist}/{album}/{track:02} {title}", made safe as file and
// folder names on Linux and Windows.
#pragma once

#include <string>
#include <vector>

#include "tags/TagSet.h"

// The --name word that stands for the library layout: "Album Artist/Album/01
// Title.mp3" (on an album of several discs "1-01 Title.mp3").
inline constexpr const char* k_pszLibraryLayout = "library";

// The pattern that --name sPattern means for a file of these tags: the
// library layout's for k_pszLibraryLayout, sPattern itself otherwise.
std::string NamePatternFor(const std::string& sPattern, const STagSet& tags);

// One name with {title}, {artist}, {album}, {albumartist}, {year}, {genre},
// {track}, {disc} and {stem} (the input's own name without its extension;
// {name} is the same) put in; {track:02} pads a number to two digits;
// {albumartist|artist} takes the first of the fields that is not empty. A
// field the tags lack gives nothing, and the pattern's text around it shrinks:
// brackets "()" or "[]" that hold only it go, the run of blanks and
// separators (- _ . , ; : ~) on both sides of it becomes the part written
// before it ("{artist} - {album} - {title}" without an album gives
// "Artist - Title"), and at the start or end of the name it goes ("{track:02}
// {title}" without a track gives "Title"). False with a reason
// for an unknown field, a width on a field that is no number (only {track} and
// {disc} take one) or a brace left open.
bool ExpandNamePattern(const std::string& sPattern, const STagSet& tags, const std::string& sInputStem,
                       std::string& sName, std::string& sError);

// The path under the output folder that a pattern gives, as its folder and
// file names: only the pattern's own "/" (and "\" on Windows) separate folders,
// a "/" in a tag is a character of its name. Each name is made safe on its own
// (SafeFileName); a folder whose fields are all empty is left out, an empty
// file name becomes the input's stem. The last name is the file's, without
// its extension. False with a reason for a bad pattern (ExpandNamePattern,
// CheckNamePattern).
bool ExpandNamePath(const std::string& sPattern, const STagSet& tags, const std::string& sInputStem,
                    std::vector<std::string>& aNames, std::string& sError);

// Whether a pattern is one the host takes: its fields known, and its own
// folders neither absolute nor empty nor "." or ".." (the names stay under
// the output folder). False with a one-line reason that names --name.
bool CheckNamePattern(const std::string& sPattern, std::string& sError);

// One file name that every file system takes: "/", "\", ":", "*", "?", '"',
// "<", ">", "|" and control characters become "_", leading and trailing
// blanks and dots go, Windows' device names (CON, NUL, COM1, ...) get a "_"
// in front, and the name is cut to 200 bytes on a character boundary. An
// empty result becomes sFallback.
std::string SafeFileName(const std::string& sName, const std::string& sFallback);
