// The MP3 target factory's own interfaces.
#pragma once

#include "audioformat.h"
#include "base.h"
#include "status.h"

inline constexpr GUID IID_IURLAudioTargetFactory = {
    0xBB980E93, 0x637F, 0x4373, {0x8F, 0x7D, 0xA8, 0xAA, 0x10, 0x3C, 0xA7, 0x32}};
inline constexpr GUID IID_IConfigurable = {
    0xF50907A0, 0xC032, 0x4935, {0xA3, 0xE0, 0x83, 0x20, 0x03, 0xE4, 0x4F, 0x06}};
inline constexpr GUID IID_IIdentifiable = {
    0x4B524062, 0xC262, 0x4DF4, {0x9A, 0x78, 0xA4, 0x48, 0x98, 0xD7, 0x5F, 0x4C}};

// Identity of the MP3 target factory (reported by GetIdentifier, not an interface).
inline constexpr GUID WX_MP3_TARGET_FACTORY_ID = {
    0x095209A4, 0x8E6F, 0x4A96, {0x9A, 0x75, 0xDD, 0x45, 0x6D, 0x4B, 0x44, 0xF8}};

// No IUnknown operations: reached through IURLAudioTargetFactory, whose
// IURLSupport part gives the references back.
struct IAudioTargetFactory
{
    // [caller's thread, modal] Settings dialog over the given targets; true on OK.
    virtual bool WXCALL ConfigureTargets(IUnknown** ppTargets, int32_t nTargets) = 0;
    virtual bool WXCALL CanConfigureTargets() = 0;
    // [any thread] Stores the new target's IUnknown with one reference for the
    // caller; the target lives until its last reference goes.
    virtual bool WXCALL CreateTarget(IUnknown** ppTarget, const SAudioFormat* pFormat, IStatus** ppStatus) = 0;
};

struct IURLSupport : public IUnknown
{
    // Mask of EURLKind values that the targets accept.
    virtual int32_t WXCALL GetSupportedURLKinds() = 0;
};

struct IURLAudioTargetFactory : public IAudioTargetFactory, public IURLSupport
{
};
WX_INTERFACE_ID(IURLAudioTargetFactory, IID_IURLAudioTargetFactory);

struct IConfigurable : public IUnknown
{
    // [caller's thread, modal] Settings dialog over the factory's settings; true on OK.
    virtual bool WXCALL Configure() = 0;
};
WX_INTERFACE_ID(IConfigurable, IID_IConfigurable);

struct IIdentifiable : public IUnknown
{
    // [any thread] Copies the identity into the buffer when it is not null;
    // returns the buffer.
    virtual GUID* WXCALL GetIdentifier(GUID* pId) = 0;
};
WX_INTERFACE_ID(IIdentifiable, IID_IIdentifiable);
