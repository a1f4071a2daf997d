#include "FactorySession.h"

#include <windows.h>

#include <iterator>

#include "Language.h"

namespace
{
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
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;
    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};
}  // namespace

CFactorySession::~CFactorySession()
{
    Exit();
    m_pComponent = {};
    if (m_module.ReadyToFinish && m_module.ReadyToFinish() == 0)
        m_module.KeepLoaded();  // something of the module still lives
}

bool CFactorySession::Open(const std::string& sModulePath, uint16_t wLanguageId, std::string& sError)
{
    if (!m_module.Load(sModulePath, sError))
        return false;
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
    auto pEnum = TComPtr<IComponentEnum>::Query(pPrimary.Get(), IID_IComponentEnum);
    for (int32_t i = 0; pEnum && i < pEnum->GetCount() && !m_pComponent; ++i)
    {
        TComPtr<IAudioComponent> pCandidate;
        if (pEnum->GetComponent(i, pCandidate.Put()) && pCandidate &&
            pCandidate->GetType() == WX_COMPONENT_MP3_TARGET_FACTORY)
            m_pComponent = std::move(pCandidate);
    }
    if (!m_pComponent)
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
    m_bStarted = false;
    return m_pComponent->Exit();
}

SMp3EncSet StoredSettings(const char* pszComponentName)
{
    SMp3EncSet settings = WX_MP3ENCSET_DEFAULTS;
    const CRegKey key(std::string("Software\\") + k_pszHostFirstKeyName + "\\" + k_pszHostSecondKeyName + "\\" +
                      pszComponentName);
    if (key.Get() == nullptr)
        return settings;
    for (const auto& value : k_aStoredValues)
    {
        DWORD dwType = 0;
        DWORD dwData = 0;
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
    return sModule ? *sModule : DefaultModulePath();
}

uint16_t SDialogOptions::LanguageId() const
{
    return wLanguageId ? *wLanguageId : UserLanguageId();
}
