// The module's MP3 target factory, loaded and started for one command: the
// module, the host context, the factory's component after Init. Exit is the
// caller's to call (it saves the settings); the destructor does it otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <wexa/wexa.h>

#include <wexa/comptr.h>
#include "HostContext.h"
#include "Module.h"

class CFactorySession
{
public:
    CFactorySession() = default;
    ~CFactorySession();
    CFactorySession(const CFactorySession&) = delete;
    CFactorySession& operator=(const CFactorySession&) = delete;

    // Loads the module, finds its factory and starts it in the language;
    // false with a one-line reason in sError.
    bool Open(const std::string& sModulePath, uint16_t wLanguageId, std::string& sError);
    // Ends the factory, which saves its settings; false when it refused.
    bool Exit();

    IAudioComponent& Component() { return *m_pComponent.Get(); }
    template <class I>
    TComPtr<I> Query(const IID& iid)
    {
        return TComPtr<I>::Query(m_pComponent.Get(), iid);
    }

private:
    CModule m_module;
    TComPtr<CHostContext> m_pHost;
    TComPtr<IAudioComponent> m_pComponent;
    bool m_bStarted = false;
};

// The settings that the factory keeps under the host's registry branch, as
// stored now; the defaults for values that are not stored.
SMp3EncSet StoredSettings(const char* pszComponentName);

// The options that the dialog commands share: --module PATH, --lang LANG.
struct SDialogOptions
{
    std::optional<std::string> sModule;
    std::optional<uint16_t> wLanguageId;

    std::string ModulePath() const;
    uint16_t LanguageId() const;
};
