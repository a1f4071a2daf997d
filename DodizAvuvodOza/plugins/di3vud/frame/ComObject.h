// The IUnknown of the module's objects that are not aggregatable, written
// once: the lookup in the class's table of interfaces (TDerived::TInterfaces)
// and one of two counting policies.
//
//   class CStatus final : public TComObject<CStatus, THeapCount, IStatusW, IStatusCategory>
//
// The first base after the policy is built with the constructor's arguments,
// the others by default.
#pragma once

#include <windows.h>

#include <utility>

#include <wexa/base.h>

// A heap object: the creator holds the first reference, and the Release that
// reaches zero deletes the object.
struct THeapCount
{
    static constexpr LONG k_lInitial = 1;
    static constexpr bool k_bDeleteAtZero = true;
};

// A static object that lives until the module is unloaded: counted only so
// that the module can tell whether a host still holds it; never deleted, and
// the count may go below zero when a host gives back more than it got.
struct TModuleLifetimeCount
{
    static constexpr LONG k_lInitial = 0;
    static constexpr bool k_bDeleteAtZero = false;
};

template <class TDerived, class TCount, class TFirst, class... TRest>
class TComObject : public TFirst, public TRest...
{
public:
    HRESULT WXCALL QueryInterface(const IID& iid, void** ppv) override
    {
        return TDerived::TInterfaces::Lookup(static_cast<TDerived*>(this), iid, ppv);
    }
    ULONG WXCALL AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_lRefCount)); }
    ULONG WXCALL Release() override
    {
        const LONG lCount = InterlockedDecrement(&m_lRefCount);
        if constexpr (TCount::k_bDeleteAtZero)
        {
            if (lCount == 0)
                delete static_cast<TDerived*>(this);
        }
        return static_cast<ULONG>(lCount);
    }

    TComObject(const TComObject&) = delete;
    TComObject& operator=(const TComObject&) = delete;

    // The count now, for the module's own bookkeeping (ReadyToFinish).
    LONG GetRefCount() const { return InterlockedCompareExchange(const_cast<LONG*>(&m_lRefCount), 0, 0); }

protected:
    template <class... TArgs>
    explicit TComObject(TArgs&&... args) : TFirst(std::forward<TArgs>(args)...)
    {
    }
    ~TComObject() = default;

private:
    LONG m_lRefCount = TCount::k_lInitial;
};
