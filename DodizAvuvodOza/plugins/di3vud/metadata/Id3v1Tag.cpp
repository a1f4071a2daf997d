#include "Id3v1Tag.h"

#include <cstring>

#include "GenreTable.h"

namespace
{

// Copies the text into the field up to its end or the field's width, and
// zeros the rest of the field.
template <size_t N>
void CopyField(char (&acField)[N], const char* pszText)
{
    size_t i = 0;
    if (pszText != nullptr)
    {
        for (; i < N && pszText[i] != 0; ++i)
            acField[i] = pszText[i];
    }
    for (; i < N; ++i)
        acField[i] = 0;
}

// As CopyField, with the field's last byte kept for the terminating zero.
template <size_t N>
void CopyTerminatedField(char (&acField)[N], const char* pszText)
{
    CopyField(acField, pszText);
    acField[N - 1] = 0;
}

void SetMarker(SId3v1Tag& tag)
{
    std::memcpy(tag.acTag, "TAG", sizeof tag.acTag);
}

}  // namespace

void InitId3v1Tag(SId3v1Tag& tag)
{
    std::memset(&tag, 0, sizeof tag);
    SetMarker(tag);
    tag.uGenre = k_uGenreNone;
}

void FillId3v1Tag(SId3v1Tag& tag, const char* pszTitle, const char* pszArtist, const char* pszAlbum,
                  const char* pszYear, const char* pszGenre, const char* pszComment)
{
    CopyTerminatedField(tag.acTitle, pszTitle);
    CopyTerminatedField(tag.acArtist, pszArtist);
    CopyTerminatedField(tag.acAlbum, pszAlbum);
    CopyField(tag.acYear, pszYear);
    tag.uGenre = (pszGenre == nullptr || *pszGenre == 0) ? k_uGenreNone : LookupGenre(pszGenre);
    CopyTerminatedField(tag.acComment, pszComment);
    SetMarker(tag);
}
