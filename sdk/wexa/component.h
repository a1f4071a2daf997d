// Component description and the primary object's component list.
// Every text pointer handed out points into the component and lives as long as it.
#pragma once

#include "base.h"
#include "status.h"

inline constexpr GUID IID_IAudioComponent = {
    0x0D7EA5C4, 0xDAF9, 0x4738, {0xBB, 0x57, 0xEE, 0xFD, 0xE3, 0x9C, 0xFF, 0x8C}};
inline constexpr GUID IID_IAudioComponentW = {
    0xD9493EFA, 0x93BD, 0x41B4, {0x88, 0x89, 0x07, 0x8F, 0x63, 0xEF, 0x8B, 0x85}};
inline constexpr GUID IID_IVendorInfo = {0x1446D8C0, 0x3989, 0x4143, {0x86, 0xB4, 0xD5, 0x85, 0xA9, 0x6E, 0xF8, 0xAE}};
inline constexpr GUID IID_IVendorInfoW = {0x68F583EB, 0xC4A0, 0x4BDE, {0xB3, 0x00, 0xE3, 0x66, 0x12, 0x08, 0x56, 0x4C}};
inline constexpr GUID IID_IComponentEnum = {
    0xFC2E77B1, 0x6278, 0x452B, {0x97, 0x56, 0x7A, 0xC2, 0x4E, 0x80, 0x77, 0x78}};

// Component type codes.
inline constexpr int32_t WX_COMPONENT_ENUMERATOR = 2;
inline constexpr int32_t WX_COMPONENT_MP3_TARGET_FACTORY = 4;

struct IAudioComponent : public IUnknown
{
    virtual const char* WXCALL GetName() = 0;
    virtual int32_t WXCALL GetType() = 0;
    // [one at a time] Hands over the host context (may be null), which must
    // outlive the module's use of it (the module holds no reference on it);
    // stores null in a given status out-pointer.
    virtual bool WXCALL Init(IUnknown* pHostContext, IStatus** ppStatus) = 0;
    // [one at a time] The host is done with the component (the factory saves
    // its settings through the host context).
    virtual bool WXCALL Exit() = 0;
};
WX_INTERFACE_ID(IAudioComponent, IID_IAudioComponent);

struct IAudioComponentW : public IAudioComponent
{
    virtual const WXCHAR* WXCALL GetNameW() = 0;
};
WX_INTERFACE_ID(IAudioComponentW, IID_IAudioComponentW);

struct IVendorInfo : public IUnknown
{
    virtual const char* WXCALL GetVendorName() = 0;
    virtual bool WXCALL HasAboutBox() = 0;
    // [caller's thread, modal] Returns when the box is closed.
    virtual void WXCALL ShowAboutBox() = 0;
};
WX_INTERFACE_ID(IVendorInfo, IID_IVendorInfo);

struct IVendorInfoW : public IVendorInfo
{
    virtual const WXCHAR* WXCALL GetVendorNameW() = 0;
};
WX_INTERFACE_ID(IVendorInfoW, IID_IVendorInfoW);

struct IComponentEnum : public IUnknown
{
    virtual int32_t WXCALL GetCount() = 0;
    // [any thread] Stores the component with one reference; false and null
    // for an index out of range.
    virtual bool WXCALL GetComponent(int32_t iIndex, IAudioComponent** ppComponent) = 0;
};
WX_INTERFACE_ID(IComponentEnum, IID_IComponentEnum);
