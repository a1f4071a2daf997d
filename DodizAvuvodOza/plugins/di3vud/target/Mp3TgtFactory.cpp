#include "Mp3TgtFactory.h"

#include <wexa/urlholder.h>

#include "frame/HostContext.h"
#include "frame/InterfaceTable.h"

namespace
{
constexpr const char* k_pszFactoryName = "Ruro RE3 Zurirer";
}

CMp3TgtFactory::CMp3TgtFactory()
    : CAggregatable(FLAG_STATIC), CAudioComponent(WX_COMPONENT_MP3_TARGET_FACTORY, k_pszFactoryName)
{
}

CMp3TgtFactory::~CMp3TgtFactory() = default;

HRESULT WXCALL CMp3TgtFactory::InnerQueryInterface(const IID& iid, void** ppv)
{
    using T = CMp3TgtFactory;
    static constexpr TInterfaceEntry<T> k_aInterfaces[] = {
        {&IID_IUnknown, &InterfaceOf<T, IAggregatable>},
        {&IID_IAggregatable, &InterfaceOf<T, IAggregatable>},
        {&IID_IAudioComponent, &InterfaceOf<T, IAudioComponentW>},
        {&IID_IAudioComponentW, &InterfaceOf<T, IAudioComponentW>},
        {&IID_IVendorInfo, &InterfaceOf<T, IVendorInfoW>},
        {&IID_IVendorInfoW, &InterfaceOf<T, IVendorInfoW>},
        {&IID_IURLAudioTargetFactory, &InterfaceOf<T, IURLAudioTargetFactory>},
        {&IID_IConfigurable, &InterfaceOf<T, IConfigurable>},
        {&IID_IIdentifiable, &InterfaceOf<T, IIdentifiable>},
    };
    return LookupInterface(this, k_aInterfaces, iid, ppv);
}

bool WXCALL CMp3TgtFactory::Init(IUnknown* pHostContext, IStatus** ppStatus)
{
    if (ppStatus != nullptr)
        *ppStatus = nullptr;
    StoreHostContextIfNone(pHostContext);
    return true;
}

bool WXCALL CMp3TgtFactory::Exit()
{
    return true;
}

bool WXCALL CMp3TgtFactory::ConfigureTargets(IUnknown** /*ppTargets*/, int32_t /*nTargets*/)
{
    return false;
}

bool WXCALL CMp3TgtFactory::CanConfigureTargets()
{
    return true;
}

bool WXCALL CMp3TgtFactory::CreateTarget(IUnknown** ppTarget, const SAudioFormat* /*pFormat*/, IStatus** ppStatus)
{
    if (ppStatus != nullptr)
        *ppStatus = nullptr;
    if (ppTarget != nullptr)
        *ppTarget = nullptr;
    return false;
}

int32_t WXCALL CMp3TgtFactory::GetSupportedURLKinds()
{
    return eURLFile;
}

bool WXCALL CMp3TgtFactory::Configure()
{
    return false;
}

GUID* WXCALL CMp3TgtFactory::GetIdentifier(GUID* pId)
{
    if (pId != nullptr)
        *pId = WX_MP3_TARGET_FACTORY_ID;
    return pId;
}
