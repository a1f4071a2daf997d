// A part of a larger object (the tag fields, the location holder, the
// extension list) made whole for a test: the IUnknown that the containing
// object would supply, answering nothing and counting nothing.
#pragma once

#include <wexa/base.h>

template <class TPart>
class TPartProbe final : public TPart
{
public:
    using TPart::TPart;
    HRESULT WXCALL QueryInterface(const IID&, void** ppv) override
    {
        if (ppv == nullptr)
            return WX_E_INVALIDARG;
        *ppv = nullptr;
        return WX_E_NOINTERFACE;
    }
    ULONG WXCALL AddRef() override { return 1; }
    ULONG WXCALL Release() override { return 1; }
};
