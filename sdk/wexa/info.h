// Track information of a target. Narrow interfaces carry ANSI text (the
// system code page), wide ones UTF-16; each wide one stands by itself.
// Getters return pointers into the target, valid until the field is written again.
#pragma once

#include "base.h"

inline constexpr GUID IID_IInfoWriter = {0xFB863BAF, 0xAB38, 0x4851, {0x8B, 0x61, 0x14, 0x02, 0xB2, 0x7D, 0x2F, 0xA4}};
inline constexpr GUID IID_IInfoWriterW = {0x44C87CA4, 0xC373, 0x46CA, {0x80, 0x8C, 0xD8, 0x04, 0x52, 0xDF, 0xB5, 0xA1}};
inline constexpr GUID IID_IComment = {0xD2A3ACE4, 0x1BCA, 0x48E8, {0x98, 0xBE, 0x09, 0xE5, 0x01, 0x5B, 0x3B, 0xF4}};
inline constexpr GUID IID_ICommentW = {0x855D15A0, 0x985D, 0x4C8A, {0x91, 0xC5, 0x6A, 0x3F, 0x35, 0x11, 0x23, 0x0F}};

// The readers have no identifier: a target never hands them out.
struct IInfoReader : public IUnknown
{
    virtual const char* WXCALL GetTitle() = 0;
    virtual const char* WXCALL GetArtist() = 0;
    virtual const char* WXCALL GetAlbum() = 0;
    virtual const char* WXCALL GetYear() = 0;
    virtual const char* WXCALL GetGenre() = 0;
};

struct IInfoReaderW : public IUnknown
{
    virtual const WXCHAR* WXCALL GetTitleW() = 0;
    virtual const WXCHAR* WXCALL GetArtistW() = 0;
    virtual const WXCHAR* WXCALL GetAlbumW() = 0;
    virtual const WXCHAR* WXCALL GetYearW() = 0;
    virtual const WXCHAR* WXCALL GetGenreW() = 0;
};

// A null text changes nothing; an empty text clears the field.
struct IInfoWriter : public IUnknown
{
    virtual void WXCALL SetTitle(const char* pszTitle) = 0;
    virtual void WXCALL SetArtist(const char* pszArtist) = 0;
    virtual void WXCALL SetAlbum(const char* pszAlbum) = 0;
    virtual void WXCALL SetYear(const char* pszYear) = 0;
    // A genre name (any letter case) or its number in decimal digits.
    virtual void WXCALL SetGenre(const char* pszGenre) = 0;
};
WX_INTERFACE_ID(IInfoWriter, IID_IInfoWriter);

struct IInfoWriterW : public IUnknown
{
    virtual void WXCALL SetTitleW(const WXCHAR* pszTitle) = 0;
    virtual void WXCALL SetArtistW(const WXCHAR* pszArtist) = 0;
    virtual void WXCALL SetAlbumW(const WXCHAR* pszAlbum) = 0;
    virtual void WXCALL SetYearW(const WXCHAR* pszYear) = 0;
    virtual void WXCALL SetGenreW(const WXCHAR* pszGenre) = 0;
};
WX_INTERFACE_ID(IInfoWriterW, IID_IInfoWriterW);

struct IComment : public IUnknown
{
    virtual const char* WXCALL GetComment() = 0;
    virtual void WXCALL SetComment(const char* pszComment) = 0;
};
WX_INTERFACE_ID(IComment, IID_IComment);

struct ICommentW : public IUnknown
{
    virtual const WXCHAR* WXCALL GetCommentW() = 0;
    virtual void WXCALL SetCommentW(const WXCHAR* pszComment) = 0;
};
WX_INTERFACE_ID(ICommentW, IID_ICommentW);
