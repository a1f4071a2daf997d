// The ten encoder settings of an MP3 target, and the interface that reaches them.
#pragma once

#include <cstddef>

#include "base.h"

inline constexpr GUID IID_IGetMp3EncSet = {
    0xF1722C98, 0x3A3B, 0x4F11, {0xAF, 0x28, 0x50, 0x1E, 0x66, 0x05, 0xB0, 0xDB}};

// Field order is also the order of the stored registry values.
struct SMp3EncSet
{
    int32_t iQuality;      // 0 (best, slowest) ... 9 (worst, fastest)
    int32_t ChannelMode;   // 0 stereo, 1 joint stereo, 3 mono
    int32_t eBitrateMode;  // 0 constant bitrate, other values variable bitrate
    int32_t iCBR;          // kbit/s, used when eBitrateMode is 0
    int32_t iVBR;          // 0 (best) ... 9, used when eBitrateMode is not 0
    int32_t bOriginal;     // original bit of every frame header
    int32_t bPrivate;      // private bit
    int32_t bCopyright;    // copyright bit
    int32_t bWriteCRC;     // CRC protection
    int32_t ePaddingType;  // 0 "No", 1 "All", 2 "Adjust"; stored, never given to the encoder
};

// The layout the host relies on: ten 32-bit fields in this order, no padding.
static_assert(sizeof(SMp3EncSet) == 40);
static_assert(offsetof(SMp3EncSet, iQuality) == 0);
static_assert(offsetof(SMp3EncSet, ChannelMode) == 4);
static_assert(offsetof(SMp3EncSet, eBitrateMode) == 8);
static_assert(offsetof(SMp3EncSet, iCBR) == 12);
static_assert(offsetof(SMp3EncSet, iVBR) == 16);
static_assert(offsetof(SMp3EncSet, bOriginal) == 20);
static_assert(offsetof(SMp3EncSet, bPrivate) == 24);
static_assert(offsetof(SMp3EncSet, bCopyright) == 28);
static_assert(offsetof(SMp3EncSet, bWriteCRC) == 32);
static_assert(offsetof(SMp3EncSet, ePaddingType) == 36);

inline constexpr SMp3EncSet WX_MP3ENCSET_DEFAULTS = {5, 0, 0, 128, 5, 0, 0, 0, 0, 0};

struct IGetMp3EncSet : public IUnknown
{
    // The target's own record: writes through it change the target's settings.
    // Valid as long as the target lives; read at Open.
    virtual SMp3EncSet* WXCALL GetMp3EncSet() = 0;
};
WX_INTERFACE_ID(IGetMp3EncSet, IID_IGetMp3EncSet);
