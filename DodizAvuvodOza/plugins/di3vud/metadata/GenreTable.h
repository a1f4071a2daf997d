// The genre table of the ID3v1 tag: a genre's position in the table is the
// genre byte that stands for it.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t k_nGenres = 148;

// The names that LookupGenre compares against, in genre-byte order.
extern const char* const k_apszGenres[];

// Position of "Other": the genre byte of a text that names no genre.
inline constexpr uint8_t k_uGenreOther = 12;

// The genre byte of a genre text: the position of the first table name equal to
// the text ignoring the case of ASCII letters; failing that (or for "Other"), a
// text of decimal digits only with a value up to 255 gives that value; anything
// else, an empty text and a null pointer give "Other".
uint8_t LookupGenre(const char* pszGenre);
