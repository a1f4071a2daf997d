/*
 * Stores each text of a track twice, as ANSI and as UTF-16, and serves both kinds of caller from
 * the same field. Every setter passes its field to the Assign overload for its character type,
 * which rebuilds both forms together, so the last write wins whichever interface made it. The
 * getters only hand out what is stored; no conversion happens on reading.
 */
#include "InfoReaderWriter.h"

#include <utility>

void CInfoReaderWriter::Assign(SInfoText& field, const char* pszText)
{
    // Null keeps the old text; an empty string is what clears a field.
    if (pszText == nullptr)
        return;
    // The setters return nothing, so a failed allocation ends here and the caller is not told.
    try
    {
        // Both forms are made first, so that a failure changes neither.
        CString sText(pszText);
        // Both copies are complete before the field changes, so pszText may point into that field,
        // as in SetTitle(GetTitle()).
        CStringW wsText(pszText);
        field.sText = std::move(sText);
        field.wsText = std::move(wsText);
    }
    catch (...)
    {
    }
}

void CInfoReaderWriter::Assign(SInfoText& field, const WXCHAR* pszText)
{
    if (pszText == nullptr)
        return;
    try
    {
        CStringW wsText(pszText);
        CString sText(pszText);
        field.wsText = std::move(wsText);
        field.sText = std::move(sText);
    }
    catch (...)
    {
    }
}

const char* WXCALL CInfoReaderWriter::GetTitle()
{
    // Yields the string's own buffer, not a copy: the caller must not free it.
    return m_Title.sText;
}

const char* WXCALL CInfoReaderWriter::GetArtist()
{
    return m_Artist.sText;
}

const char* WXCALL CInfoReaderWriter::GetAlbum()
{
    return m_Album.sText;
}

const char* WXCALL CInfoReaderWriter::GetYear()
{
    return m_Year.sText;
}

const char* WXCALL CInfoReaderWriter::GetGenre()
{
    return m_Genre.sText;
}

const WXCHAR* WXCALL CInfoReaderWriter::GetTitleW()
{
    return m_Title.wsText;
}

const WXCHAR* WXCALL CInfoReaderWriter::GetArtistW()
{
    return m_Artist.wsText;
}

const WXCHAR* WXCALL CInfoReaderWriter::GetAlbumW()
{
    return m_Album.wsText;
}

const WXCHAR* WXCALL CInfoReaderWriter::GetYearW()
{
    return m_Year.wsText;
}

const WXCHAR* WXCALL CInfoReaderWriter::GetGenreW()
{
    return m_Genre.wsText;
}

// Writing back an ANSI text also replaces the UTF-16 form, so characters the code page lacked are
// lost there too.
void WXCALL CInfoReaderWriter::SetTitle(const char* pszTitle)
{
    Assign(m_Title, pszTitle);
}

void WXCALL CInfoReaderWriter::SetArtist(const char* pszArtist)
{
    Assign(m_Artist, pszArtist);
}

void WXCALL CInfoReaderWriter::SetAlbum(const char* pszAlbum)
{
    Assign(m_Album, pszAlbum);
}

void WXCALL CInfoReaderWriter::SetYear(const char* pszYear)
{
    Assign(m_Year, pszYear);
}

void WXCALL CInfoReaderWriter::SetGenre(const char* pszGenre)
{
    Assign(m_Genre, pszGenre);
}

void WXCALL CInfoReaderWriter::SetTitleW(const WXCHAR* pszTitle)
{
    Assign(m_Title, pszTitle);
}

void WXCALL CInfoReaderWriter::SetArtistW(const WXCHAR* pszArtist)
{
    Assign(m_Artist, pszArtist);
}

void WXCALL CInfoReaderWriter::SetAlbumW(const WXCHAR* pszAlbum)
{
    Assign(m_Album, pszAlbum);
}

void WXCALL CInfoReaderWriter::SetYearW(const WXCHAR* pszYear)
{
    Assign(m_Year, pszYear);
}

void WXCALL CInfoReaderWriter::SetGenreW(const WXCHAR* pszGenre)
{
    Assign(m_Genre, pszGenre);
}

const char* WXCALL CInfoReaderWriter::GetComment()
{
    return m_Comment.sText;
}

void WXCALL CInfoReaderWriter::SetComment(const char* pszComment)
{
    Assign(m_Comment, pszComment);
}

const WXCHAR* WXCALL CInfoReaderWriter::GetCommentW()
{
    return m_Comment.wsText;
}

void WXCALL CInfoReaderWriter::SetCommentW(const WXCHAR* pszComment)
{
    Assign(m_Comment, pszComment);
}
