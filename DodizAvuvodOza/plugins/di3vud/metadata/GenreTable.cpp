#include "GenreTable.h"

#include <iterator>

namespace
{

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal when the texts differ at most in the case of ASCII letters; other
// bytes (those of a non-ASCII code page too) must match exactly.
bool EqualsIgnoringAsciiCase(const char* pszA, const char* pszB)
{
    for (;; ++pszA, ++pszB)
    {
        if (FoldAscii(*pszA) != FoldAscii(*pszB))
            return false;
        if (*pszA == 0)
            return true;
    }
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// Positions 0 to 79 are the original ID3v1 list, 80 to 147 its common extension.
// A table, laid out by hand.
// clang-format off
const char* const k_apszGenres[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R And B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro Techno", "Ambient", "Trip Hop", "Vocal",
    "Jazz And Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
    "Gospel", "Noise", "Alternrock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno Industrial", "Electronic", "Pop Folk",
    "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top40", "Christian Rap", "Pop Funk",
    "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo Fi",
    "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock N Roll", "Hard Rock",
    // 80
    "Folk", "Folk Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
    "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
    "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
    "Drum Solo", "A Capella", "Euro House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore",
    "Terror", "Indie", "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Thrash Metal",
    "Anime", "JPop", "Synthpop",
};
// clang-format on

// The array takes its size from the names, so a name lost or added shows here.
static_assert(std::size(k_apszGenres) == k_nGenres);

uint8_t LookupGenre(const char* pszGenre)
{
    if (pszGenre == nullptr)
        return k_uGenreOther;

    uint8_t uGenre = k_uGenreOther;
    for (size_t i = 0; i < k_nGenres; ++i)
    {
        if (EqualsIgnoringAsciiCase(pszGenre, k_apszGenres[i]))
        {
            uGenre = static_cast<uint8_t>(i);
            break;
        }
    }

    // A genre given by its number. The value stops growing once it is past the
    // byte's range, so a long run of digits cannot overflow.
    if (uGenre == k_uGenreOther && *pszGenre != 0)
    {
        unsigned uValue = 0;
        const char* pc = pszGenre;
        for (; IsDecimalDigit(*pc); ++pc)
        {
            if (uValue <= 255)
                uValue = uValue * 10 + static_cast<unsigned>(*pc - '0');
        }
        if (*pc == 0 && uValue <= 255)
            uGenre = static_cast<uint8_t>(uValue);
    }
    return uGenre;
}
