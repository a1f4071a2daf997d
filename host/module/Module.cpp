/*
 * Opens a shared library, fetches its two exports and reaches the components behind them. Load
 * fills the handle and both function pointers, ComponentOf calls through one of them, and Unload
 * closes the library and clears all three; the destructor goes through Unload as well. Release
 * objects from the module before it is unloaded, since their code goes with it.
 */
#include "module/Module.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "platform/Platform.h"

namespace
{

bool FileExists(const std::string& sPath)
{
    struct stat st = {};
    return ::stat(sPath.c_str(), &st) == 0;
}

#ifdef _WIN32
void* OpenModule(const std::string& sPath, std::string& sError)
{
    HMODULE h = LoadLibraryA(sPath.c_str());
    if (h == nullptr)
        sError = "not a loadable module (Windows error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(h);
}
void* FindExport(void* hModule, const char* pszName)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(hModule), pszName));
}
void CloseModule(void* hModule)
{
    FreeLibrary(static_cast<HMODULE>(hModule));
}
#else
void* OpenModule(const std::string& sPath, std::string& sError)
{
    // A path without a slash would make dlopen search the library path.
    const std::string sOpen = sPath.find('/') == std::string::npos ? "./" + sPath : sPath;
    // RTLD_NOW resolves the functions at once, so an unresolved one fails here with a reason and
    // not at its first call. RTLD_LOCAL keeps the module's symbols out of the lookup for libraries
    // loaded later.
    void* h = dlopen(sOpen.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr)
    {
        // Reading dlerror also clears it, so the text is fetched once and kept.
        const char* pszReason = dlerror();
        sError = std::string("not a loadable module (") + (pszReason != nullptr ? pszReason : "unknown reason") + ")";
    }
    return h;
}
void* FindExport(void* hModule, const char* pszName)
{
    return dlsym(hModule, pszName);
}
void CloseModule(void* hModule)
{
    dlclose(hModule);
}
#endif

}  // namespace

CModule::~CModule()
{
    Unload();
}

bool CModule::Unload()
{
    // After KeepLoaded the handle and both pointers stay usable and the result is false. With
    // nothing loaded the result is true.
    if (m_hModule != nullptr && !m_bKeepLoaded)
    {
        CloseModule(m_hModule);
        m_hModule = nullptr;
        GetPrimaryAudioObject = nullptr;
        ReadyToFinish = nullptr;
    }
    return m_hModule == nullptr;
}

bool CModule::Load(const std::string& sPath, std::string& sError)
{
    // Checked first so that a missing file gets its own message and not the loader's.
    if (!FileExists(sPath))
    {
        sError = "module '" + sPath + "' not found";
        return false;
    }
    std::string sReason;
    m_hModule = OpenModule(sPath, sReason);
    if (m_hModule == nullptr)
    {
        sError = "module '" + sPath + "' is " + sReason;
        return false;
    }
    GetPrimaryAudioObject = reinterpret_cast<PFN_WEXA_PLUGIN_GetPrimaryAudioObject>(
        FindExport(m_hModule, WX_EXPORT_GET_PRIMARY_AUDIO_OBJECT));
    ReadyToFinish = reinterpret_cast<PFN_WEXA_PLUGIN_ReadyToFinish>(FindExport(m_hModule, WX_EXPORT_READY_TO_FINISH));
    for (const auto& [pfn, pszName] :
         {std::pair{reinterpret_cast<void*>(GetPrimaryAudioObject), WX_EXPORT_GET_PRIMARY_AUDIO_OBJECT},
          std::pair{reinterpret_cast<void*>(ReadyToFinish), WX_EXPORT_READY_TO_FINISH}})
    {
        // The handle is kept on this failure, so the library stays open until Unload or the
        // destructor closes it. The message names the first export that is missing.
        if (pfn == nullptr)
        {
            sError = "module '" + sPath + "' does not export " + pszName;
            return false;
        }
    }
    return true;
}

std::string DefaultModulePath()
{
    return InstalledFilePath(WX_MODULE_FILE_NAME);
}

TComPtr<IAudioComponent> ComponentOf(CModule& module, int32_t iIndex)
{
    // The primary object and its list are held only during this call; the component returned
    // carries its own reference.
    TComPtr<IUnknown> pPrimary;
    if (module.GetPrimaryAudioObject == nullptr || !module.GetPrimaryAudioObject(pPrimary.Put()))
        return {};
    auto pEnum = TComPtr<IComponentEnum>::Query(pPrimary.Get(), IID_IComponentEnum);
    TComPtr<IAudioComponent> pComponent;
    if (!pEnum || !pEnum->GetComponent(iIndex, pComponent.Put()))
        return {};
    return pComponent;
}
