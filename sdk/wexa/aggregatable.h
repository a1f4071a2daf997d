// Aggregation protocol of the module's aggregatable objects (targets and the
// target factory). Thread note: SetOuterUnknown is a plain store; setting it
// while other threads use the object is the caller's business.
#pragma once

#include "base.h"

inline constexpr GUID IID_IAggregatable = {
    0xBD8395AF, 0x39ED, 0x4DDC, {0x95, 0xCF, 0x5D, 0xFF, 0x46, 0x20, 0xE2, 0x79}};

struct IAggregatable : public IUnknown
{
    // Stores the controlling object (null ends the aggregation); takes no reference.
    virtual bool WXCALL SetOuterUnknown(IUnknown* pOuter) = 0;
    // Hands out the controlling object with one reference (null when none).
    virtual bool WXCALL GetOuterUnknown(IUnknown** ppOuter) = 0;
    // The object's own lookup and count, never forwarded to the outer object.
    virtual HRESULT WXCALL InnerQueryInterface(const IID& iid, void** ppv) = 0;
    virtual ULONG WXCALL InnerAddRef() = 0;
    virtual ULONG WXCALL InnerRelease() = 0;
};
WX_INTERFACE_ID(IAggregatable, IID_IAggregatable);
