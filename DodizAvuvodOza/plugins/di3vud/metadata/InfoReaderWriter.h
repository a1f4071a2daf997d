// The track information of a target: six texts, each kept in ANSI (the
// calling thread's code page) and in UTF-16 form. A part of the target, whose
// IUnknown operations are the target's.
#pragma once

#include <windows.h>

#include <afx.h>
#include <wexa/info.h>

class CInfoReaderWriter : public IInfoReader,
                          public IInfoReaderW,
                          public IInfoWriter,
                          public IInfoWriterW,
                          public IComment,
                          public ICommentW
{
public:
    CInfoReaderWriter() = default;
    CInfoReaderWriter(const CInfoReaderWriter&) = delete;
    CInfoReaderWriter& operator=(const CInfoReaderWriter&) = delete;

    // Getters return the stored form, never null, valid until that field is
    // written again. Setters: null changes nothing; otherwise the text's own
    // form is copied and the other form converted through the code page.

    // IInfoReader
    const char* WXCALL GetTitle() override;
    const char* WXCALL GetArtist() override;
    const char* WXCALL GetAlbum() override;
    const char* WXCALL GetYear() override;
    const char* WXCALL GetGenre() override;
    // IInfoReaderW
    const WXCHAR* WXCALL GetTitleW() override;
    const WXCHAR* WXCALL GetArtistW() override;
    const WXCHAR* WXCALL GetAlbumW() override;
    const WXCHAR* WXCALL GetYearW() override;
    const WXCHAR* WXCALL GetGenreW() override;
    // IInfoWriter
    void WXCALL SetTitle(const char* pszTitle) override;
    void WXCALL SetArtist(const char* pszArtist) override;
    void WXCALL SetAlbum(const char* pszAlbum) override;
    void WXCALL SetYear(const char* pszYear) override;
    void WXCALL SetGenre(const char* pszGenre) override;
    // IInfoWriterW
    void WXCALL SetTitleW(const WXCHAR* pszTitle) override;
    void WXCALL SetArtistW(const WXCHAR* pszArtist) override;
    void WXCALL SetAlbumW(const WXCHAR* pszAlbum) override;
    void WXCALL SetYearW(const WXCHAR* pszYear) override;
    void WXCALL SetGenreW(const WXCHAR* pszGenre) override;
    // IComment
    const char* WXCALL GetComment() override;
    void WXCALL SetComment(const char* pszComment) override;
    // ICommentW
    const WXCHAR* WXCALL GetCommentW() override;
    void WXCALL SetCommentW(const WXCHAR* pszComment) override;

protected:
    // Ends with the target that it is a part of.
    ~CInfoReaderWriter() = default;

private:
    // One field in both forms: the text last written and its conversion.
    struct SInfoText
    {
        CString sText;
        CStringW wsText;
    };

    // A text that cannot be stored for lack of memory leaves the field as it was.
    static void Assign(SInfoText& field, const char* pszText);
    static void Assign(SInfoText& field, const WXCHAR* pszText);

    SInfoText m_Artist;
    SInfoText m_Title;
    SInfoText m_Album;
    SInfoText m_Year;
    SInfoText m_Genre;
    SInfoText m_Comment;
};
