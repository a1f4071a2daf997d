// The primary object: describes the module as a component and lists its one
// component, the MP3 target factory. A static object with a simple count that
// is never deleted; its count tells whether the module may be unloaded.
#pragma once

#include <windows.h>

#include "AudioComponent.h"
#include "ComObject.h"
#include "InterfaceTable.h"

class CMainEnum final : public TComObject<CMainEnum, TModuleLifetimeCount, CAudioComponent, IComponentEnum>
{
public:
    CMainEnum();

    using TInterfaces = TInterfaceTable<TEntry<IUnknown, IAudioComponentW>, TEntry<IAudioComponent, IAudioComponentW>,
                                        TEntry<IAudioComponentW>, TEntry<IComponentEnum>>;

    // Replaces the module-wide host context, null included.
    bool WXCALL Init(IUnknown* pHostContext, IStatus** ppStatus) override;

    int32_t WXCALL GetCount() override;
    bool WXCALL GetComponent(int32_t iIndex, IAudioComponent** ppComponent) override;
};

// The module's primary object.
CMainEnum& TheMainEnum();
