// One identifier table per class, read by one lookup: the class lists, as
// types, the interfaces it answers and the part of itself each one yields.
//
//   using TInterfaces = TInterfaceTable<TEntry<IUnknown, IAggregatable>,
//                                       TEntry<IExtEnum, IExtEnumW>,
//                                       TEntry<IExtEnumW>>;
//
// The identifier of each row is the asked interface's own (IidOf), so a row
// cannot pair an identifier with the wrong interface.
#pragma once

#include <windows.h>

#include <type_traits>

#include <wexa/base.h>

// Asked for TAsked, the object answers with its TAnswer part (TAsked itself,
// or an interface derived from it).
template <class TAsked, class TAnswer = TAsked>
struct TEntry
{
    using Asked = TAsked;
    using Answer = TAnswer;
    template <class TObject>
    static bool IsOffered(const TObject&)
    {
        return true;
    }
};

// A row that the object answers only while pfnIsOffered says so.
template <auto pfnIsOffered, class TAsked, class TAnswer = TAsked>
struct TEntryWhile : TEntry<TAsked, TAnswer>
{
    template <class TObject>
    static bool IsOffered(const TObject& object)
    {
        return (object.*pfnIsOffered)();
    }
};

template <class... TEntries>
struct TInterfaceTable
{
    // Null out-pointer: E_INVALIDARG, nothing touched. Else the out-pointer
    // gets the matching interface with one reference, taken through the
    // object's own AddRef (the delegating one for an aggregated object), or
    // null and E_NOINTERFACE.
    template <class TObject>
    static HRESULT Lookup(TObject* pObject, const IID& iid, void** ppv)
    {
        if (ppv == nullptr)
            return E_INVALIDARG;
        *ppv = nullptr;
        (void)(Match<TEntries>(pObject, iid, ppv) || ...);
        if (*ppv == nullptr)
            return E_NOINTERFACE;
        pObject->AddRef();
        return S_OK;
    }

private:
    template <class TRow, class TObject>
    static bool Match(TObject* pObject, const IID& iid, void** ppv)
    {
        static_assert(std::is_base_of_v<typename TRow::Asked, typename TRow::Answer>,
                      "a row answers with an interface of the kind asked for");
        if (!IsEqualIID(iid, IidOf<typename TRow::Asked>) || !TRow::IsOffered(*pObject))
            return false;
        *ppv = static_cast<typename TRow::Answer*>(pObject);
        return true;
    }
};
