// One identifier table per class, read by one lookup: the class lists the
// identifiers it answers with the interface each one yields.
#pragma once

#include <cstddef>
#include <cstring>

#include <wexa/base.h>

// Identifiers are equal when all 16 bytes are.
inline bool IsSameIid(const IID& a, const IID& b)
{
    return std::memcmp(&a, &b, sizeof(IID)) == 0;
}

template <class TObject>
struct TInterfaceEntry
{
    const IID* pIid;
    void* (*pfnInterfaceOf)(TObject* pObject);
};

// The pointer to interface TInterface inside pObject.
template <class TObject, class TInterface>
void* InterfaceOf(TObject* pObject)
{
    return static_cast<TInterface*>(pObject);
}

// Null out-pointer: E_INVALIDARG, nothing touched. Else the out-pointer gets
// the matching interface with one reference, taken through the object's own
// AddRef (the delegating one for an aggregated object), or null and E_NOINTERFACE.
template <class TObject, size_t N>
HRESULT LookupInterface(TObject* pObject, const TInterfaceEntry<TObject> (&aEntries)[N], const IID& iid, void** ppv)
{
    if (ppv == nullptr)
        return WX_E_INVALIDARG;
    *ppv = nullptr;
    for (const TInterfaceEntry<TObject>& entry : aEntries)
    {
        if (IsSameIid(*entry.pIid, iid))
        {
            *ppv = entry.pfnInterfaceOf(pObject);
            break;
        }
    }
    if (*ppv == nullptr)
        return WX_E_NOINTERFACE;
    pObject->AddRef();
    return WX_S_OK;
}
