#include "Mp3TgtFactory.h"

#include <memory>
#include <new>

#include <afxmodule.h>
#include <wexa/comptr.h>

#include <wexa/extenum.h>
#include <wexa/urlholder.h>

#include "Mp3Tgt.h"
#include "SettingsStore.h"
#include "frame/HostContext.h"
#include "frame/InterfaceTable.h"
#include "ui/Dialogs.h"

namespace
{
constexpr const char* k_pszFactoryName = "Ruro RE3 Zurirer";
constexpr SAudioFormat k_prototypeFormat = {44100, 16, 2};

// A constant array rather than a text made at load: a function-local static
// object would take the C++ runtime's once-guard, whose thread library keeps
// a thread slot of the process for good on every load.
constexpr WXCHAR k_wszExtensionList[] = {'m', 'p', '3', 0};
}  // namespace

CMp3TgtFactory::CMp3TgtFactory()
    : CAggregatable(FLAG_STATIC),
      CExtEnum(k_wszExtensionList),
      CAudioComponent(WX_COMPONENT_MP3_TARGET_FACTORY, k_pszFactoryName)
{
    // Built while no prototype exists, so it starts with the default settings.
    m_pPrototype = new (std::nothrow) CMp3Tgt(k_prototypeFormat, AsAudioComponent(), nullptr);
    if (m_pPrototype != nullptr)
        m_pPrototype->AddRef();
}

CMp3TgtFactory::~CMp3TgtFactory()
{
    if (m_pPrototype != nullptr)
        static_cast<IAggregatable*>(m_pPrototype)->Release();
    m_pPrototype = nullptr;
}

HRESULT WXCALL CMp3TgtFactory::InnerQueryInterface(const IID& iid, void** ppv)
{
    return TInterfaces::Lookup(this, iid, ppv);
}

bool WXCALL CMp3TgtFactory::Init(IUnknown* pHostContext, IStatus** ppStatus)
{
    if (ppStatus != nullptr)
        *ppStatus = nullptr;
    StoreHostContextIfNone(pHostContext);
    if (m_pPrototype != nullptr)
        LoadOrSaveSettings(ESettingsDirection::load, *this, *m_pPrototype);
    return true;
}

bool WXCALL CMp3TgtFactory::Exit()
{
    if (m_pPrototype != nullptr)
        LoadOrSaveSettings(ESettingsDirection::save, *this, *m_pPrototype);
    return true;
}

bool WXCALL CMp3TgtFactory::HasAboutBox()
{
    return true;
}

void WXCALL CMp3TgtFactory::ShowAboutBox()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ShowAboutDialog();
}

bool WXCALL CMp3TgtFactory::ConfigureTargets(IUnknown** ppTargets, int32_t nTargets)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (ppTargets == nullptr || nTargets <= 0)
        return false;
    const std::unique_ptr<SMp3EncSet*[]> ppSettings(new (std::nothrow) SMp3EncSet*[static_cast<size_t>(nTargets)]);
    if (!ppSettings)
        return false;
    // Every target must have a record before any dialog shows; the records
    // stay the targets' own, edited in place.
    for (int32_t i = 0; i < nTargets; ++i)
    {
        const auto pGetSettings = TComPtr<IGetMp3EncSet>::Query(ppTargets[i], IID_IGetMp3EncSet);
        if (!pGetSettings)
            return false;
        ppSettings[i] = pGetSettings->GetMp3EncSet();
    }
    return EditSettingsInDialog(ppSettings.get(), nTargets);
}

bool WXCALL CMp3TgtFactory::CanConfigureTargets()
{
    return true;
}

bool WXCALL CMp3TgtFactory::CreateTarget(IUnknown** ppTarget, const SAudioFormat* pFormat, IStatus** ppStatus)
{
    if (ppStatus != nullptr)
        *ppStatus = nullptr;
    if (ppTarget == nullptr)
        return false;
    *ppTarget = nullptr;
    if (pFormat == nullptr)
        return false;
    CMp3Tgt* pTarget = nullptr;
    try
    {
        pTarget = new CMp3Tgt(*pFormat, AsAudioComponent(), m_pPrototype);
    }
    catch (...)
    {
        return false;  // no memory for the target
    }
    IUnknown* pUnknown = static_cast<IAggregatable*>(pTarget);
    pUnknown->AddRef();
    *ppTarget = pUnknown;
    return true;
}

int32_t WXCALL CMp3TgtFactory::GetSupportedURLKinds()
{
    return eURLFile;
}

bool WXCALL CMp3TgtFactory::Configure()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The prototype's record is the factory's settings: targets made from
    // now on copy it; it reaches the registry at Exit.
    const auto pGetSettings =
        TComPtr<IGetMp3EncSet>::Query(static_cast<IAggregatable*>(m_pPrototype), IID_IGetMp3EncSet);
    if (!pGetSettings)
        return false;
    SMp3EncSet* apSettings[] = {pGetSettings->GetMp3EncSet()};
    return EditSettingsInDialog(apSettings, 1);
}

GUID* WXCALL CMp3TgtFactory::GetIdentifier(GUID* pId)
{
    if (pId != nullptr)
        *pId = WX_MP3_TARGET_FACTORY_ID;
    return pId;
}
