// The interfaces of an MP3 target that the host drives.
// Every operation of a target is [one at a time] on that target; targets on
// different threads are independent of each other.
#pragma once

#include "audioformat.h"
#include "base.h"
#include "component.h"

inline constexpr GUID IID_IAudioItem = {0xB7381FAD, 0x0B9C, 0x4CBB, {0x9E, 0xB6, 0x7E, 0xD7, 0x3D, 0x8B, 0xF8, 0xF9}};
inline constexpr GUID IID_IProcess = {0xB388F5E3, 0x94B2, 0x40FF, {0xBC, 0xE9, 0x0A, 0xC8, 0xDB, 0xF5, 0x51, 0xCB}};
inline constexpr GUID IID_IAudioRawWriter = {
    0xB011FB4D, 0x3A88, 0x4A32, {0xBC, 0xD6, 0xDB, 0xF0, 0xDD, 0xBF, 0xCF, 0xC0}};
inline constexpr GUID IID_ITrackNumber = {0xB6062833, 0xECE6, 0x4716, {0xA6, 0xEC, 0xF9, 0x6A, 0x08, 0x5A, 0xAC, 0x14}};

// Microsoft's compiler returns a method's record through an address passed after
// the object, GCC through one before it; on Windows GetFormat spells Microsoft's
// form out (what a by-value declaration compiles to there).
#ifdef _WIN32
#define WX_FORMAT_THROUGH_POINTER 1
#else
#define WX_FORMAT_THROUGH_POINTER 0
#endif

struct IAudioItem : public IUnknown
{
    // The component that made the item, with one reference.
    virtual bool WXCALL GetOwnerComponent(IAudioComponent** ppOwner) = 0;
    virtual int32_t WXCALL GetItemData() = 0;
    virtual int32_t WXCALL SetItemData(int32_t iData) = 0;
};
WX_INTERFACE_ID(IAudioItem, IID_IAudioItem);

struct IProcess : public IUnknown
{
    // Creates the file at the location and starts the encoder with the
    // settings as they are now; the argument is ignored.
    virtual bool WXCALL Open(void* pReserved) = 0;
    // Flushes the encoder, appends the tag and closes the file; a target
    // released while open is closed the same way.
    virtual bool WXCALL Close(void* pReserved) = 0;
    virtual int32_t WXCALL IsOpen() = 0;
};
WX_INTERFACE_ID(IProcess, IID_IProcess);

struct IAudioRawWriter : public IUnknown
{
    // Interleaved 16-bit PCM in the format GetFormat gives; the last two arguments are ignored.
    virtual bool WXCALL Write(const void* pData, int32_t iLength, void* pReserved1, void* pReserved2) = 0;
#if WX_FORMAT_THROUGH_POINTER
    // Stores the format in *pResult and returns pResult; stores nothing for null.
    virtual SAudioFormat* WXCALL GetFormat(SAudioFormat* pResult) = 0;
#else
    virtual SAudioFormat WXCALL GetFormat() = 0;
#endif
};
WX_INTERFACE_ID(IAudioRawWriter, IID_IAudioRawWriter);

// The target's format, whichever form the platform's table gives it in.
// Every caller goes through this, so no call site depends on the form.
inline SAudioFormat WxGetFormat(IAudioRawWriter* pWriter)
{
#if WX_FORMAT_THROUGH_POINTER
    SAudioFormat format{};
    pWriter->GetFormat(&format);
    return format;
#else
    return pWriter->GetFormat();
#endif
}

struct ITrackNumber : public IUnknown
{
    // -1 when no track number is set.
    virtual int32_t WXCALL GetTrackNumber() = 0;
    // Accepts -1 (clear) ... 254.
    virtual bool WXCALL SetTrackNumber(int32_t iTrack) = 0;
};
WX_INTERFACE_ID(ITrackNumber, IID_ITrackNumber);
