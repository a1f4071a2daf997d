// Status objects: why an operation that returned false failed.
// A status handed out through an out-pointer carries one reference for the caller.
#pragma once

#include "base.h"

inline constexpr GUID IID_IStatus = {0xC6D81A4A, 0xA3CB, 0x4D32, {0x9B, 0xB9, 0xB3, 0x70, 0xBC, 0x4E, 0xDE, 0x6C}};
inline constexpr GUID IID_IStatusCategory = {
    0x3CCD01A1, 0x474C, 0x4517, {0xA9, 0xC4, 0xD1, 0xE3, 0x0D, 0x62, 0x92, 0x2B}};

// Code of a status that refuses a location of another kind than the holder's.
inline constexpr uint32_t WX_STATUS_WRONG_URL_KIND = 0x80000003u;

struct IStatus : public IUnknown
{
    virtual const char* WXCALL GetText() = 0;
    virtual uint32_t WXCALL GetCode() = 0;
    virtual uint32_t WXCALL GetSubCode() = 0;
};
WX_INTERFACE_ID(IStatus, IID_IStatus);

struct IStatusW : public IStatus
{
    virtual const WXCHAR* WXCALL GetTextW() = 0;
};

// Answered only by status objects that carry a category.
struct IStatusCategory : public IUnknown
{
    virtual uint32_t WXCALL GetCategory() = 0;
};
WX_INTERFACE_ID(IStatusCategory, IID_IStatusCategory);
