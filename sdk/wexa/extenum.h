// The file extensions that a component's targets write, without a leading dot.
#pragma once

#include "base.h"

inline constexpr GUID IID_IExtEnum = {0x243C1749, 0x490A, 0x492E, {0x8F, 0x84, 0x01, 0xC3, 0x02, 0xD1, 0x25, 0x2D}};
inline constexpr GUID IID_IExtEnumW = {0x8C3D54CB, 0xCF7B, 0x47DB, {0xA3, 0x3A, 0xB7, 0x03, 0x69, 0x0E, 0x49, 0x00}};

// One table for both identifiers. Read-only: may be called from any thread.
struct IExtEnum : public IUnknown
{
    virtual int32_t WXCALL GetExtCount() = 0;
    // Null for an index out of range.
    virtual const char* WXCALL GetExt(int32_t iIndex) = 0;
};
WX_INTERFACE_ID(IExtEnum, IID_IExtEnum);

struct IExtEnumW : public IExtEnum
{
    virtual const WXCHAR* WXCALL GetExtW(int32_t iIndex) = 0;
};
WX_INTERFACE_ID(IExtEnumW, IID_IExtEnumW);
