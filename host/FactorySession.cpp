/*
 * Holds the module's MP3 target factory from loading to shutdown, and reads the encoder settings
 * stored for a component in the registry. Start loads the module, creates the host context, finds
 * the factory and initializes its component; End, which the destructor also calls, undoes this in
 * reverse and copes with a Start that failed halfway. StoredSettings works on its own and needs no
 * session.
 */
#include "FactorySession.h"

#include <windows.h>

#include "Language.h"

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
        // The type alone is not enough: a component that lacks the factory interface is passed
        // over and the search goes on. The out parameters are set only on success.
        auto pTargets = TComPtr<IURLAudioTargetFactory>::Query(pCandidate.Get(), IID_IURLAudioTargetFactory);
        if (pTargets)
        {
            pComponent = std::move(pCandidate);
            pFactory = std::move(pTargets);
            return true;
        }
    }
    return false;
}

// The factory's stored values, in the order of the record's fields.
constexpr struct
{
    const char* pszName;
    int32_t SMp3EncSet::*pField;
} k_aStoredValues[] = {
    {"iQuality", &SMp3EncSet::iQuality},
    {"ChannelMode", &SMp3EncSet::ChannelMode},
    {"eBitrateMode", &SMp3EncSet::eBitrateMode},
    {"iCBR", &SMp3EncSet::iCBR},
    {"iVBR", &SMp3EncSet::iVBR},
    {"bOriginal", &SMp3EncSet::bOriginal},
    {"bPrivate", &SMp3EncSet::bPrivate},
    {"bCopyright", &SMp3EncSet::bCopyright},
    {"bWriteCRC", &SMp3EncSet::bWriteCRC},
    {"ePaddingType", &SMp3EncSet::ePaddingType},
};

class CRegKey
{
public:
    explicit CRegKey(const std::string& sPath)
    {
        if (RegOpenKeyExA(HKEY_CURRENT_USER, sPath.c_str(), 0, KEY_READ, &m_hKey) != ERROR_SUCCESS)
            m_hKey = nullptr;
    }
    ~CRegKey()
    {
        if (m_hKey != nullptr)
            RegCloseKey(m_hKey);
    }
    // A copy would close the same key a second time.
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;
    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};
}  // namespace

CFactorySession::~CFactorySession()
{
    End();
}

bool CFactorySession::Start(const std::string& sModulePath, uint16_t wLanguageId, std::string& sError)
{
    if (!m_module.Load(sModulePath, sError))
        return false;
    // Set right after loading, so that End asks the module whether it can be unloaded even if a
    // later step fails.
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
    TComPtr<IStatus> pStatus;
    if (!m_pComponent->Init(static_cast<IHostRegistryPath*>(m_pHost.Get()), pStatus.Put()))
    {
        sError = "the module's factory refused to start";
        return false;
    }
    m_bStarted = true;
    return true;
}

bool CFactorySession::Exit()
{
    if (!m_bStarted)
        return true;
    // Cleared before the call, so the component's Exit runs at most once for each successful Init;
    // a later call just returns true.
    m_bStarted = false;
    return m_pComponent->Exit();
}

void CFactorySession::End()
{
    Exit();
    // The session's own references have to go before ReadyToFinish is asked, or they could
    // themselves count as something still alive.
    m_pFactory = TComPtr<IURLAudioTargetFactory>();
    m_pComponent = TComPtr<IAudioComponent>();
    if (m_bLoaded && m_module.ReadyToFinish() == 0)
        m_module.KeepLoaded();  // something of the module still lives; unloading would pull it away
}

SMp3EncSet StoredSettings(const char* pszComponentName)
{
    // Starts from the defaults; a missing key, a missing value or one that is no REG_DWORD leaves
    // the default in place.
    SMp3EncSet settings = WX_MP3ENCSET_DEFAULTS;
    const CRegKey key(std::string("Software\\") + k_pszHostFirstKeyName + "\\" + k_pszHostSecondKeyName + "\\" +
                      pszComponentName);
    if (key.Get() == nullptr)
        return settings;
    for (const auto& value : k_aStoredValues)
    {
        DWORD dwType = 0;
        DWORD dwData = 0;
        // Set anew for each value, because the query overwrites it with the size it found.
        DWORD cbData = sizeof dwData;
        if (RegQueryValueExA(key.Get(), value.pszName, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwData), &cbData) ==
                ERROR_SUCCESS &&
            dwType == REG_DWORD)
            settings.*value.pField = static_cast<int32_t>(dwData);
    }
    return settings;
}

std::string SDialogOptions::ModulePath() const
{
    // A path given as an option wins over the default.
    return sModule ? *sModule : DefaultModulePath();
}

uint16_t SDialogOptions::LanguageId() const
{
    return wLanguageId ? *wLanguageId : UserLanguageId();
}
