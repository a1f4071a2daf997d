/*
 * Loads and unloads libraries by path, tells whether one is still mapped, and runs a whole host
 * session against the plug-in module. RunSession creates the host context, takes the factory
 * through Init and Exit, and lets WriteTarget encode the plan's PCM in between. Failures travel as
 * text, with an empty string for success. The plan's second key name ties a session to its traces:
 * it names the context's settings key, which StoredSettingsValue reads back, and serves as the
 * output's title.
 */
#include "ReloadSession.h"

#include <windows.h>

#include <fstream>

#include <wexa/wexa.h>

#include <wexa/comptr.h>
#include "module/HostContext.h"
#include "platform/Text.h"

#ifndef _WIN32
#include <dlfcn.h>
#include <stdlib.h>

#include <climits>
#endif

bool CLoadedLibrary::Load(const std::string& sPath)
{
    // An object can be loaded again: the earlier handle goes first, so it is not lost when
    // overwritten.
    Unload();
#ifdef _WIN32
    m_hLibrary = reinterpret_cast<void*>(::LoadLibraryA(sPath.c_str()));
#else
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    m_hLibrary = dlopen(sPath.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    return m_hLibrary != nullptr;
}

void* CLoadedLibrary::Find(const char* pszName) const
{
#ifdef _WIN32
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(m_hLibrary), pszName));
#else
    return dlsym(m_hLibrary, pszName);
#endif
}

void CLoadedLibrary::Unload()
{
    if (m_hLibrary == nullptr)
        return;
#ifdef _WIN32
    ::FreeLibrary(static_cast<HMODULE>(m_hLibrary));
#else
    dlclose(m_hLibrary);
#endif
    // A second Unload, such as the destructor's after an explicit one, then finds null and does
    // nothing.
    m_hLibrary = nullptr;
}

std::string BesideProgram(const std::string& sFileName)
{
    const std::string sModule = DefaultModulePath();
    const size_t slash = sModule.find_last_of("\\/");
    // The separator stays in the prefix: "/b/m.so" gives "/b/" plus the name. Without a separator
    // the bare name is returned.
    return (slash == std::string::npos ? std::string() : sModule.substr(0, slash + 1)) + sFileName;
}

std::string ProbeModulePath()
{
#ifdef _WIN32
    return BesideProgram("wx_reload_probe.dll");
#else
    return BesideProgram("wx_reload_probe.so");
#endif
}

bool IsMapped(const std::string& sPath)
{
#ifdef _WIN32
    const size_t slash = sPath.find_last_of("\\/");
    // GetModuleHandleA adds no reference, so asking does not keep the library loaded.
    return ::GetModuleHandleA(sPath.substr(slash == std::string::npos ? 0 : slash + 1).c_str()) != nullptr;
#else
    char szReal[PATH_MAX];
    // The maps list resolved paths, so links and relative parts must go before comparing.
    if (realpath(sPath.c_str(), szReal) == nullptr)
        return false;
    std::ifstream maps("/proc/self/maps");
    std::string sLine;
    // The path ends its line, and the leading space marks its start: "/b/x.so" does not match a
    // line ending in "/a/b/x.so".
    const std::string sWanted = std::string(" ") + szReal;
    while (std::getline(maps, sLine))
    {
        if (sLine.size() >= sWanted.size() &&
            sLine.compare(sLine.size() - sWanted.size(), sWanted.size(), sWanted) == 0)
            return true;
    }
    return false;
#endif
}

namespace
{
std::string WriteTarget(IAudioComponent& factory, const SSessionPlan& plan)
{
    auto pTargets = TComPtr<IURLAudioTargetFactory>::Query(&factory, IID_IURLAudioTargetFactory);
    if (!pTargets)
        return "no IURLAudioTargetFactory";
    const SAudioFormat proposed = {44100, 16, 2};
    TComPtr<IUnknown> pTarget;
    if (!pTargets->CreateTarget(pTarget.Put(), &proposed, nullptr))
        return "CreateTarget failed";
    auto pHolder = TComPtr<IURLHolderW>::Query(pTarget.Get(), IID_IURLHolderW);
    auto pInfo = TComPtr<IInfoWriterW>::Query(pTarget.Get(), IID_IInfoWriterW);
    auto pProcess = TComPtr<IProcess>::Query(pTarget.Get(), IID_IProcess);
    auto pWriter = TComPtr<IAudioRawWriter>::Query(pTarget.Get(), IID_IAudioRawWriter);
    if (!pHolder || !pInfo || !pProcess || !pWriter)
        return "the target lacks an interface";
    if (!pHolder->SetURLW(WideFromUtf8(plan.sLocation).c_str(), nullptr))
        return "SetURLW failed";
    pInfo->SetTitleW(WideFromUtf8(plan.sSecondKeyName).c_str());
    if (!pProcess->Open(nullptr))
        return "Open failed";
    const std::vector<int16_t>& pcm = *plan.pPcm;
    // The length is in bytes: one second of 44.1 kHz stereo is 88200 samples, so 176400.
    if (!pWriter->Write(pcm.data(), static_cast<int32_t>(pcm.size() * sizeof(int16_t)), nullptr, nullptr))
        return "Write failed";
    if (!pProcess->Close(nullptr))
        return "Close failed";
    return {};
}
}  // namespace

std::string RunSession(CModule& module, const SSessionPlan& plan)
{
    std::string sError;
    // The module keeps the context without a reference of its own: the host
    // keeps it alive until the module is done with it.
    TComPtr<IHostRegistryPath> pContext;
    *pContext.Put() = CHostContext::Create(0x0409);
    pContext->SetSecondKeyName(plan.sSecondKeyName.c_str());
    {
        TComPtr<IAudioComponent> pFactory = ComponentOf(module);
        if (!pFactory)
            return "no factory";
        if (plan.bExitBeforeInit && !pFactory->Exit())
            return "Exit before Init failed";
        if (!pFactory->Init(pContext.Get(), nullptr))
            return "Init failed";
        // The error is held back so that Exit still runs after a failed write.
        sError = WriteTarget(*pFactory.Get(), plan);
        if (!pFactory->Exit())
            return "Exit failed";
    }
    // Asked only after the block above has released the factory; an earlier error is kept.
    if (sError.empty() && module.ReadyToFinish() != 1)
        sError = "ReadyToFinish is not 1 with everything released";
    return sError;
}

std::string FactoryName(CModule& module)
{
    TComPtr<IAudioComponent> pFactory = ComponentOf(module);
    const char* pszName = pFactory ? pFactory->GetName() : nullptr;
    // The name is copied into the result before pFactory releases the object.
    return pszName != nullptr ? pszName : std::string();
}

int64_t StoredSettingsValue(const std::string& sSecondKeyName, const char* pszComponent, const char* pszValue)
{
    const std::string sKey =
        std::string("Software\\") + k_pszHostFirstKeyName + "\\" + sSecondKeyName + "\\" + pszComponent;
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, sKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return -1;
    DWORD dwValue = 0;
    DWORD cbValue = sizeof dwValue;
    DWORD dwType = 0;
    const LONG lResult =
        ::RegQueryValueExA(hKey, pszValue, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwValue), &cbValue);
    ::RegCloseKey(hKey);
    // The DWORD widens without sign, so a stored 0xFFFFFFFF gives 4294967295 and cannot be
    // mistaken for -1.
    return lResult == ERROR_SUCCESS && dwType == REG_DWORD ? static_cast<int64_t>(dwValue) : -1;
}
