// The ID3v1 genre list under the spellings people write: "Hip-Hop" is
// "Hip Hop", "R&B" is "R And B", "Rock & Roll" is "Rock N Roll",
// "Synth-Pop" is "Synthpop". Blanks, hyphens, "&", "and", "n" between words
// and case do not count.
#pragma once

#include <optional>
#include <string>

// The number of the genre in the ID3v1 list; nothing for a genre that the
// list does not have.
std::optional<int> Id3v1GenreNumber(const std::string& sGenre);

// The list's name of number iGenre; empty for a number it does not have.
std::string Id3v1GenreName(int iGenre);

// The text compared: lower case, with blanks, hyphens, "&", "+", "'" and the
// joining words "and" and "n" left out.
std::string GenreKey(const std::string& sGenre);
