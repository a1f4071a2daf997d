// The 128-byte ID3v1.1 tag block that ends every MP3 file the module writes,
// stored exactly as it goes into the file.
#pragma once

#include <cstddef>
#include <cstdint>

struct SId3v1Tag
{
    char acTag[3];       // "TAG"
    char acTitle[30];    // zero-padded; the last byte is always 0
    char acArtist[30];   // as the title
    char acAlbum[30];    // as the title
    char acYear[4];      // zero-padded, no terminating zero
    char acComment[28];  // zero-padded; the last byte is always 0
    uint8_t uZero;       // always 0: the ID3v1.1 marker that a track byte follows
    uint8_t uTrack;      // 0 = none, else the track number plus 1
    uint8_t uGenre;      // position in the genre table, or another value up to 255
};

static_assert(sizeof(SId3v1Tag) == 128);
static_assert(offsetof(SId3v1Tag, acTag) == 0);
static_assert(offsetof(SId3v1Tag, acTitle) == 3);
static_assert(offsetof(SId3v1Tag, acArtist) == 33);
static_assert(offsetof(SId3v1Tag, acAlbum) == 63);
static_assert(offsetof(SId3v1Tag, acYear) == 93);
static_assert(offsetof(SId3v1Tag, acComment) == 97);
static_assert(offsetof(SId3v1Tag, uZero) == 125);
static_assert(offsetof(SId3v1Tag, uTrack) == 126);
static_assert(offsetof(SId3v1Tag, uGenre) == 127);

// The genre byte that says "no genre".
inline constexpr uint8_t k_uGenreNone = 255;

// The block of a new target: all zeros, "TAG", no genre.
void InitId3v1Tag(SId3v1Tag& tag);

// Fills the text fields and the genre byte from ANSI texts (null counts as
// empty). Each text field is rewritten whole, so nothing of an earlier fill
// remains; the texts are cut to their field, a trailing zero kept where the
// field has one. The genre byte is LookupGenre of the genre text, except that
// a file given no genre at all says so (no genre) rather than claiming "Other".
// The zero marker and the track byte are left as they are.
void FillId3v1Tag(SId3v1Tag& tag, const char* pszTitle, const char* pszArtist, const char* pszAlbum,
                  const char* pszYear, const char* pszGenre, const char* pszComment);
