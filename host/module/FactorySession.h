// The module loaded and its MP3 target factory started with the host's
// context, for one command: Init loads the stored settings; Exit saves them
// where the command changed them, and the end of the session ends the
// factory without a save otherwise and unloads the module when it says it
// may go. Init runs under the settings lock shared, Exit under it
// exclusively, taken by the caller who saves (SettingsLock.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <wexa/wexa.h>

#include <wexa/comptr.h>
#include "module/HostContext.h"
#include "module/Module.h"
#include "module/SettingsLock.h"

class CFactorySession
{
public:
    CFactorySession() = default;
    ~CFactorySession();
    CFactorySession(const CFactorySession&) = delete;
    CFactorySession& operator=(const CFactorySession&) = delete;

    // False with a one-line reason when the module cannot be loaded, has no
    // factory, the factory does not start, or the settings lock is kept from
    // it. pHeld: the settings lock that the caller holds (shared or exclusive).
    bool Start(const std::string& sModulePath, uint16_t wLanguageId, std::string& sError,
               const CSettingsLock* pHeld = nullptr);

    IURLAudioTargetFactory& Factory() { return *m_pFactory.Get(); }
    IAudioComponent& Component() { return *m_pComponent.Get(); }
    template <class I>
    TComPtr<I> Query(const IID& iid)
    {
        return TComPtr<I>::Query(m_pComponent.Get(), iid);
    }

    // The factory's settings, as every new target starts with them (what
    // Init loaded, or Exit stored); false with a one-line reason.
    bool Settings(SMp3EncSet& settings, std::string& sError);

    // Ends the factory, which saves its settings; false when it refused.
    // The caller holds the settings lock exclusively (held), so that no other
    // save or load runs between the ten values. Once is all: a second call
    // does nothing and says true.
    bool Exit(const CSettingsLock& held);
    // Ends the factory without storing its settings (if Exit has not ended
    // it) and lets the module go now, unless it says it is not ready to
    // finish. No interface of the module may be held then. A session that
    // changed no stored setting ends so: its save would write back what its
    // Init loaded, over what another run may have stored meanwhile.
    void End();

private:
    // Declared first, so that it goes last.
    CModule m_module;
    TComPtr<CHostContext> m_pHost;
    TComPtr<IAudioComponent> m_pComponent;
    TComPtr<IURLAudioTargetFactory> m_pFactory;
    bool m_bLoaded = false;
    bool m_bStarted = false;
};

// The options that the dialog commands share: --module PATH, --lang LANG.
struct SDialogOptions
{
    std::optional<std::string> sModule;
    std::optional<uint16_t> wLanguageId;

    std::string ModulePath() const;
    uint16_t LanguageId() const;
};
