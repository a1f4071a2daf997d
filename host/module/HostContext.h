// The reference host's host context: the object that the host hands to the
// module's Init. It names the registry branch of the module's settings
// (IHostRegistryPath) and tells the user's language (IHostLanguage).
//
// Key names: "Wexa" and "di3vud-host", so the factory keeps its settings under
// HKEY_CURRENT_USER\Software\Wexa\di3vud-host\<component name>\.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include <wexa/host.h>

inline constexpr const char* k_pszHostFirstKeyName = "Wexa";
inline constexpr const char* k_pszHostSecondKeyName = "di3vud-host";

class CHostContext final : public IHostRegistryPath, public IHostLanguage
{
public:
    // A new object with one reference for the creator.
    static CHostContext* Create(uint16_t wLanguageId);

    CHostContext(const CHostContext&) = delete;
    CHostContext& operator=(const CHostContext&) = delete;

    // IUnknown, shared by both interfaces. The count is atomic: the module may
    // take and give back references from any thread.
    HRESULT WXCALL QueryInterface(const IID& iid, void** ppv) override;
    ULONG WXCALL AddRef() override;
    ULONG WXCALL Release() override;

    // IHostRegistryPath. A null name makes the getter give null, which tells
    // the module to keep its settings to itself. Setting a name invalidates
    // the text that the getter gave before; do it only while the module is
    // not using the context.
    void WXCALL SetFirstKeyName(const char* pszName) override;
    const char* WXCALL GetFirstKeyName() override;
    void WXCALL SetSecondKeyName(const char* pszName) override;
    const char* WXCALL GetSecondKeyName() override;

    // IHostLanguage
    void WXCALL SetLanguageId(uint32_t uLanguageId) override;
    uint32_t WXCALL GetLanguageId() override;

private:
    explicit CHostContext(uint16_t wLanguageId);
    ~CHostContext() = default;

    std::atomic<ULONG> m_ulRefCount{1};
    std::optional<std::string> m_sFirstKeyName{k_pszHostFirstKeyName};
    std::optional<std::string> m_sSecondKeyName{k_pszHostSecondKeyName};
    std::atomic<uint32_t> m_uLanguageId;
};
