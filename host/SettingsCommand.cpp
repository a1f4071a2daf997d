// di3vud-host settings: the settings that the module keeps for this host, in
// words, and where they are kept. The host reads them as the module hands
// them to a new target: Init of the factory loads them, every target starts
// with them.
#include <cstdio>
#include <cstdlib>

#include "Commands.h"
#include "FactorySession.h"
#include "Language.h"
#include "SettingsCheck.h"
#include "Target.h"

namespace
{

// Where the module's registry calls land for this host's key names.
std::string SettingsPlace()
{
    const std::string sKey = std::string("HKEY_CURRENT_USER\\Software\\") + k_pszHostFirstKeyName + "\\" +
                             k_pszHostSecondKeyName + "\\Ruro RE3 Zurirer";
#ifdef _WIN32
    return "the registry, " + sKey;
#else
    // The stand-in's registry file: $WEXA_HKCU, else in the user's configuration folder.
    std::string sFile;
    if (const char* pszFile = std::getenv("WEXA_HKCU"); pszFile != nullptr && *pszFile != '\0')
        sFile = pszFile;
    else if (const char* pszConfig = std::getenv("XDG_CONFIG_HOME"); pszConfig != nullptr && *pszConfig != '\0')
        sFile = std::string(pszConfig) + "/wexa/hkcu.reg";
    else if (const char* pszHome = std::getenv("HOME"); pszHome != nullptr)
        sFile = std::string(pszHome) + "/.config/wexa/hkcu.reg";
    return sKey + " in " + sFile;
#endif
}

}  // namespace

int RunSettingsCommand(const std::string& sModule, const SGlobalOptions& global)
{
    const std::string sModulePath = sModule.empty() ? DefaultModulePath() : sModule;
    CFactorySession session;
    std::string sError;
    if (!session.Start(sModulePath, UserLanguageId(), sError))
        return Fail(sError, k_iExitModule);
    STarget target;
    {
        static constexpr SAudioFormat k_format = {44100, 16, 2};
        TComPtr<IStatus> pStatus;
        if (!session.Factory().CreateTarget(target.pUnknown.Put(), &k_format, pStatus.Put()) || !target.pUnknown)
            return Fail("the module made no target" + StatusSuffix(pStatus.Get()), k_iExitModule);
    }
    target.pSettings = TComPtr<IGetMp3EncSet>::Query(target.pUnknown.Get(), IID_IGetMp3EncSet);
    const SMp3EncSet* pSettings = target.pSettings ? target.pSettings->GetMp3EncSet() : nullptr;
    if (pSettings == nullptr)
        return Fail("the module's target has no settings", k_iExitModule);
    std::printf("%s\n", DescribeSettings(*pSettings).c_str());
    if (!global.bQuiet)
        std::printf("stored in %s\n", SettingsPlace().c_str());
    for (const std::string& sWarning : OutOfRangeSettings(*pSettings, nullptr))
        std::fprintf(stderr, "di3vud-host: warning: %s\n", sWarning.c_str());
    return k_iExitDone;
}
