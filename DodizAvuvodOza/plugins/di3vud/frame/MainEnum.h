// The primary object: describes the module as a component and lists its one
// component, the MP3 target factory. A static object with a simple count that
// is never deleted; its count tells whether the module may be unloaded.
#pragma once

#include <windows.h>

#include "AudioComponent.h"

class CMainEnum : public CAudioComponent, public IComponentEnum
{
public:
    CMainEnum();

    HRESULT WXCALL QueryInterface(const IID& iid, void** ppv) override;
    ULONG WXCALL AddRef() override;
    // Never deletes and does not stop at zero.
    ULONG WXCALL Release() override;

    // Replaces the module-wide host context, null included.
    bool WXCALL Init(IUnknown* pHostContext, IStatus** ppStatus) override;

    int32_t WXCALL GetCount() override;
    bool WXCALL GetComponent(int32_t iIndex, IAudioComponent** ppComponent) override;

    LONG GetRefCount() const;

private:
    LONG m_lRefCount = 0;
};

// The module's primary object.
CMainEnum& TheMainEnum();
