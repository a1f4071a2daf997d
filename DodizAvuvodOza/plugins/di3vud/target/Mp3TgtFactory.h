// The module's one component: creates MP3 targets and owns the encoder
// settings. A static, aggregatable object that is never deleted.
#pragma once

#include <wexa/factory.h>

#include "frame/Aggregatable.h"
#include "frame/InterfaceTable.h"
#include "frame/AudioComponent.h"
#include "locations/ExtEnum.h"

class CMp3Tgt;

class CMp3TgtFactory : public CAggregatable,
                       public CExtEnum,
                       public CAudioComponent,
                       public IURLAudioTargetFactory,
                       public IConfigurable,
                       public IIdentifiable
{
public:
    CMp3TgtFactory();
    ~CMp3TgtFactory() override;

    // What the object answers, and with which of its parts.
    using TInterfaces =
        TInterfaceTable<TEntry<IUnknown, IAggregatable>, TEntry<IAggregatable>, TEntry<IExtEnum, IExtEnumW>,
                        TEntry<IExtEnumW>, TEntry<IAudioComponent, IAudioComponentW>, TEntry<IAudioComponentW>,
                        TEntry<IVendorInfo, IVendorInfoW>, TEntry<IVendorInfoW>, TEntry<IURLAudioTargetFactory>,
                        TEntry<IConfigurable>, TEntry<IIdentifiable>>;

    WX_DELEGATING_IUNKNOWN
    HRESULT WXCALL InnerQueryInterface(const IID& iid, void** ppv) override;

    // IAudioComponent: Init stores the host context if none is stored yet and
    // loads the settings; Exit saves them.
    bool WXCALL Init(IUnknown* pHostContext, IStatus** ppStatus) override;
    bool WXCALL Exit() override;
    // IVendorInfo
    bool WXCALL HasAboutBox() override;
    void WXCALL ShowAboutBox() override;

    // IAudioTargetFactory
    bool WXCALL ConfigureTargets(IUnknown** ppTargets, int32_t nTargets) override;
    bool WXCALL CanConfigureTargets() override;
    bool WXCALL CreateTarget(IUnknown** ppTarget, const SAudioFormat* pFormat, IStatus** ppStatus) override;
    // IURLSupport
    int32_t WXCALL GetSupportedURLKinds() override;
    // IConfigurable
    bool WXCALL Configure() override;
    // IIdentifiable
    GUID* WXCALL GetIdentifier(GUID* pId) override;

    // The factory's component description, as GetComponent hands it out.
    IAudioComponent* AsAudioComponent() { return static_cast<IAudioComponentW*>(this); }
    LONG GetInnerRefCount() const { return InterlockedCompareExchange(const_cast<LONG*>(&m_lRefCount), 0, 0); }

private:
    // The never-opened target whose settings record is the factory's settings.
    CMp3Tgt* m_pPrototype = nullptr;  // counted
};

// The module's target factory.
CMp3TgtFactory& TheMp3TgtFactory();
