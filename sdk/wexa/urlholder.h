// Location of a target, and the kinds of location.
#pragma once

#include "base.h"
#include "status.h"

inline constexpr GUID IID_IURLHolder = {0xFA6A3CF1, 0xE837, 0x42C2, {0xAD, 0xDC, 0x8B, 0x50, 0x44, 0xD6, 0x84, 0x8E}};
inline constexpr GUID IID_IURLHolderW = {0xD69B402A, 0x4D30, 0x484E, {0xA9, 0x19, 0x82, 0x4E, 0x73, 0x8D, 0x61, 0x32}};

// Location kinds as bits, so that a set of kinds is a mask.
enum EURLKind : int32_t
{
    eURLNone = 0,
    eURLFile = 1,  // drive path "X:\..." or network share path "\\..."
    eURLHttp = 2,
    eURLFtp = 4,
};

// One table for both identifiers.
struct IURLHolder : public IUnknown
{
    // A location of another kind than the holder's is refused with status
    // WX_STATUS_WRONG_URL_KIND; null text returns false and leaves ppStatus untouched.
    virtual bool WXCALL SetURL(const char* pszURL, IStatus** ppStatus) = 0;
    virtual const char* WXCALL GetURL() = 0;
    virtual int32_t WXCALL GetURLKind() = 0;
};
WX_INTERFACE_ID(IURLHolder, IID_IURLHolder);

struct IURLHolderW : public IURLHolder
{
    virtual const WXCHAR* WXCALL GetURLW() = 0;
    virtual bool WXCALL SetURLW(const WXCHAR* pszURL, IStatus** ppStatus) = 0;
};
WX_INTERFACE_ID(IURLHolderW, IID_IURLHolderW);
