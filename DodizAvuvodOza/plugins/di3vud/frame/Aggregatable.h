// Base of the objects that a host may aggregate (targets and the factory):
// the delegating IUnknown, the object's own count, and the static flag of an
// object that is not on the heap.
#pragma once

#include <windows.h>
#include <wexa/aggregatable.h>

class CAggregatable : public IAggregatable
{
public:
    enum : DWORD
    {
        FLAG_STATIC = 0x1,  // never deleted: lives until the module is unloaded
    };

    explicit CAggregatable(DWORD dwFlags);
    CAggregatable(const CAggregatable&) = delete;
    CAggregatable& operator=(const CAggregatable&) = delete;

    // Forwarded to the outer object while one is set, else the inner operations.
    HRESULT WXCALL QueryInterface(const IID& iid, void** ppv) override;
    ULONG WXCALL AddRef() override;
    ULONG WXCALL Release() override;

    bool WXCALL SetOuterUnknown(IUnknown* pOuter) override;
    bool WXCALL GetOuterUnknown(IUnknown** ppOuter) override;
    // InnerQueryInterface is each class's own identifier table.
    ULONG WXCALL InnerAddRef() override;
    // Destroys a heap object on the decrement that reaches zero.
    ULONG WXCALL InnerRelease() override;

    // Through this InnerRelease destroys the object.
    virtual ~CAggregatable();

protected:
    IUnknown* m_pOuterUnknown = nullptr;  // not counted
    LONG m_lRefCount = 0;
    DWORD m_dwFlags;
};

// The three IUnknown operations of every interface of a class derived from
// CAggregatable are the delegating ones.
#define WX_DELEGATING_IUNKNOWN                                         \
    HRESULT WXCALL QueryInterface(const IID& iid, void** ppv) override \
    {                                                                  \
        return CAggregatable::QueryInterface(iid, ppv);                \
    }                                                                  \
    ULONG WXCALL AddRef() override                                     \
    {                                                                  \
        return CAggregatable::AddRef();                                \
    }                                                                  \
    ULONG WXCALL Release() override                                    \
    {                                                                  \
        return CAggregatable::Release();                               \
    }
