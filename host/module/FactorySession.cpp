/*
 * Brings a module's MP3 target factory up and takes it down again. Start goes through loading,
 * host context, factory search and Init, and m_bLoaded and m_bStarted record how far it came, so
 * that End can clean up after a failure at any step and may run twice. The factory ends either
 * through Exit, which may save, or through End, which does not; m_bStarted sees to it that only
 * one of them reaches the component.
 */
#include "module/FactorySession.h"

#include "module/Language.h"

namespace
{

// The module's MP3 target factory: the first component of type 4 that makes targets.
bool FindFactory(IUnknown* pPrimary, TComPtr<IAudioComponent>& pComponent, TComPtr<IURLAudioTargetFactory>& pFactory)
{
    auto pEnum = TComPtr<IComponentEnum>::Query(pPrimary, IID_IComponentEnum);
    if (!pEnum)
        return false;
    for (int32_t i = 0; i < pEnum->GetCount(); ++i)
    {
        TComPtr<IAudioComponent> pCandidate;
        if (!pEnum->GetComponent(i, pCandidate.Put()) || !pCandidate ||
            pCandidate->GetType() != WX_COMPONENT_MP3_TARGET_FACTORY)
            continue;
        // The type alone is not enough: a candidate without this interface is passed over and the
        // search goes on.
        auto pTargets = TComPtr<IURLAudioTargetFactory>::Query(pCandidate.Get(), IID_IURLAudioTargetFactory);
        if (pTargets)
        {
            // The results are set only on success; otherwise both stay as the caller passed them.
            pComponent = std::move(pCandidate);
            pFactory = std::move(pTargets);
            return true;
        }
    }
    return false;
}

}  // namespace

CFactorySession::~CFactorySession()
{
    End();
}

bool CFactorySession::Start(const std::string& sModulePath, uint16_t wLanguageId, std::string& sError,
                            const CSettingsLock* pHeld)
{
    if (!m_module.Load(sModulePath, sError))
        return false;
    m_bLoaded = true;
    *m_pHost.Put() = CHostContext::Create(wLanguageId);
    if (!m_pHost)
    {
        sError = "out of memory";
        return false;
    }
    TComPtr<IUnknown> pPrimary;
    if (!m_module.GetPrimaryAudioObject(pPrimary.Put()) || !pPrimary)
    {
        sError = "module '" + sModulePath + "' handed out no primary object";
        return false;
    }
    if (!FindFactory(pPrimary.Get(), m_pComponent, m_pFactory))
    {
        sError = "module '" + sModulePath + "' has no MP3 target factory";
        return false;
    }
    // Init loads the ten values one by one: no save may run between them.
    CSettingsLock lock;
    // A caller that already holds the lock passes it in pHeld, and no second one is taken.
    if (pHeld == nullptr && !lock.Take(CSettingsLock::EMode::shared, sError))
        return false;
    TComPtr<IStatus> pStatus;
    if (!m_pComponent->Init(static_cast<IHostRegistryPath*>(m_pHost.Get()), pStatus.Put()))
    {
        sError = "the module's factory refused to start";
        return false;
    }
    // Set only after Init succeeded, so a component that refused to start gets no Exit.
    m_bStarted = true;
    return true;
}

// The lock is not used at run time; the parameter makes the caller have one to show.
bool CFactorySession::Exit([[maybe_unused]] const CSettingsLock& held)
{
    if (!m_bStarted)
        return true;
    // Cleared before the call, so that End does not repeat an Exit that was refused.
    m_bStarted = false;
    return m_pComponent->Exit();
}

void CFactorySession::End()
{
    if (m_bStarted)
    {
        // Without key names the factory's store reads and writes nothing.
        m_bStarted = false;
        m_pHost->SetFirstKeyName(nullptr);
        m_pHost->SetSecondKeyName(nullptr);
        m_pComponent->Exit();
    }
    // Both interfaces are let go before ReadyToFinish is asked, since they would themselves be
    // living parts of the module.
    m_pFactory = TComPtr<IURLAudioTargetFactory>();
    m_pComponent = TComPtr<IAudioComponent>();
    if (m_bLoaded && m_module.ReadyToFinish() == 0)
        m_module.KeepLoaded();  // something of the module still lives; unloading would pull it away
    m_bLoaded = false;
    m_module.Unload();
}

// Makes a target just to read its settings and drops it on return. Needs a Start that succeeded
// and no End since.
bool CFactorySession::Settings(SMp3EncSet& settings, std::string& sError)
{
    static constexpr SAudioFormat k_format = {44100, 16, 2};
    TComPtr<IUnknown> pTarget;
    if (!m_pFactory->CreateTarget(pTarget.Put(), &k_format, nullptr) || !pTarget)
    {
        sError = "the module made no target";
        return false;
    }
    const auto pSettings = TComPtr<IGetMp3EncSet>::Query(pTarget.Get(), IID_IGetMp3EncSet);
    const SMp3EncSet* pRecord = pSettings ? pSettings->GetMp3EncSet() : nullptr;
    if (pRecord == nullptr)
    {
        sError = "the module's target has no settings";
        return false;
    }
    // Copied while pTarget still holds the target that handed out the record.
    settings = *pRecord;
    return true;
}

// Tests whether the option was given, not what it holds.
std::string SDialogOptions::ModulePath() const
{
    return sModule ? *sModule : DefaultModulePath();
}

// In the same way, a language of 0 that was given is returned as 0.
uint16_t SDialogOptions::LanguageId() const
{
    return wLanguageId ? *wLanguageId : UserLanguageId();
}
