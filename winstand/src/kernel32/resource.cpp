// Resources of modules: each loaded module registers the .res bytes that its
// build embedded, and the resource functions read the resource directory
// straight from those bytes, by module handle.
#include <dlfcn.h>
#include <sys/auxv.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

#include <windows.h>
#include <winstand/resources.h>

#include "resfile.h"

using winstand::res::CResDirectory;
using winstand::res::EFind;
using winstand::res::EParse;
using winstand::res::MakeLangId;
using winstand::res::PrimaryLangId;
using winstand::res::SResId;
using winstand::res::SResRecord;

namespace
{

// Numbers come as MAKEINTRESOURCEA values or as "#" and decimal digits;
// names are compared in capitals, the way resource compilers store them
// (the letters a to z: the names of the plug-in's scripts are ASCII).
bool ParseResourceId(LPCSTR psz, SResId& id)
{
    if (IS_INTRESOURCE(psz))
    {
        id.bNamed = false;
        id.wNumber = LOWORD(reinterpret_cast<ULONG_PTR>(psz));
        return true;
    }
    if (psz[0] == '#')
    {
        DWORD dwValue = 0;
        const char* p = psz + 1;
        if (*p == 0)
            return false;
        for (; *p != 0; ++p)
        {
            if (*p < '0' || *p > '9')
                return false;
            dwValue = dwValue * 10 + static_cast<DWORD>(*p - '0');
            if (dwValue > 0xFFFF)
                return false;
        }
        id.bNamed = false;
        id.wNumber = static_cast<WORD>(dwValue);
        return true;
    }
    // An empty name is a name too, which no resource has.
    const int cch = MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (cch <= 0)
        return false;
    id.bNamed = true;
    id.sName.resize(static_cast<size_t>(cch));
    MultiByteToWideChar(CP_ACP, 0, psz, -1, id.sName.data(), cch);
    id.sName.pop_back();  // the NUL
    for (char16_t& c : id.sName)
    {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return true;
}

struct SLocaleLanguage
{
    const char* pszLanguage;
    const char* pszTerritory;  // empty: the language's default
    WORD wLanguage;
};

// The Windows language of a locale's language and territory.
constexpr SLocaleLanguage k_aLocaleLanguages[] = {
    {"ar", "", 0x0401},   {"bg", "", 0x0402},   {"ca", "", 0x0403},   {"zh", "TW", 0x0404}, {"zh", "HK", 0x0c04},
    {"zh", "SG", 0x1004}, {"zh", "", 0x0804},   {"cs", "", 0x0405},   {"da", "", 0x0406},   {"de", "CH", 0x0807},
    {"de", "AT", 0x0c07}, {"de", "LU", 0x1007}, {"de", "", 0x0407},   {"el", "", 0x0408},   {"en", "GB", 0x0809},
    {"en", "AU", 0x0c09}, {"en", "CA", 0x1009}, {"en", "NZ", 0x1409}, {"en", "IE", 0x1809}, {"en", "", 0x0409},
    {"es", "MX", 0x080a}, {"es", "", 0x0c0a},   {"fi", "", 0x040b},   {"fr", "BE", 0x080c}, {"fr", "CA", 0x0c0c},
    {"fr", "CH", 0x100c}, {"fr", "", 0x040c},   {"he", "", 0x040d},   {"hu", "", 0x040e},   {"is", "", 0x040f},
    {"it", "CH", 0x0810}, {"it", "", 0x0410},   {"ja", "", 0x0411},   {"ko", "", 0x0412},   {"nl", "BE", 0x0813},
    {"nl", "", 0x0413},   {"nb", "", 0x0414},   {"no", "", 0x0414},   {"nn", "", 0x0814},   {"pl", "", 0x0415},
    {"pt", "PT", 0x0816}, {"pt", "", 0x0416},   {"ro", "", 0x0418},   {"ru", "", 0x0419},   {"hr", "", 0x041a},
    {"sk", "", 0x041b},   {"sq", "", 0x041c},   {"sv", "FI", 0x081d}, {"sv", "", 0x041d},   {"th", "", 0x041e},
    {"tr", "", 0x041f},   {"uk", "", 0x0422},   {"sl", "", 0x0424},   {"et", "", 0x0425},   {"lv", "", 0x0426},
    {"lt", "", 0x0427},   {"vi", "", 0x042a},
};
constexpr WORD k_wEnglishUs = 0x0409;

WORD LanguageOfLocale(std::string_view locale)
{
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t iSep = locale.find('_');
    const std::string_view language = locale.substr(0, iSep);
    const std::string_view territory = iSep == std::string_view::npos ? std::string_view() : locale.substr(iSep + 1);
    const SLocaleLanguage* pDefault = nullptr;
    for (const SLocaleLanguage& entry : k_aLocaleLanguages)
    {
        if (language != entry.pszLanguage)
            continue;
        if (territory == entry.pszTerritory)
            return entry.wLanguage;
        if (*entry.pszTerritory == 0)
            pDefault = &entry;
    }
    return pDefault != nullptr ? pDefault->wLanguage : k_wEnglishUs;
}

// The thread's user-interface language: the language of the locale that
// names the messages' language (LC_ALL, LC_MESSAGES, LANG), as Wine takes it;
// US English when none is set or the language is not known.
WORD ThreadUiLanguage()
{
    for (const char* pszVar : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* pszValue = std::getenv(pszVar);
        if (pszValue != nullptr && *pszValue != 0)
            return LanguageOfLocale(pszValue);
    }
    return k_wEnglishUs;
}

struct SModuleResources
{
    HMODULE hModule;
    const std::byte* pBytes;
    size_t cbBytes;
    CResDirectory directory;
};

// What a resource handle stands for, copied out of the registry.
struct SResourceData
{
    const void* pData;
    DWORD cbData;
};

DWORD ErrorOf(EFind result)
{
    switch (result)
    {
    case EFind::found: return ERROR_SUCCESS;
    case EFind::noType: return ERROR_RESOURCE_TYPE_NOT_FOUND;
    case EFind::noName: return ERROR_RESOURCE_NAME_NOT_FOUND;
    case EFind::noLanguage: return ERROR_RESOURCE_LANG_NOT_FOUND;
    }
    return ERROR_RESOURCE_DATA_NOT_FOUND;
}

class CResourceRegistry
{
public:
    // False when the module has its resources already.
    bool Add(HMODULE hModule, const std::byte* pBytes, size_t cbBytes, CResDirectory&& directory)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (ModuleOf(hModule) != nullptr)
            return false;
        m_aModules.push_back({hModule, pBytes, cbBytes, std::move(directory)});
        return true;
    }

    void Remove(HMODULE hModule)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::erase_if(m_aModules, [hModule](const SModuleResources& m) { return m.hModule == hModule; });
    }

    // The resource's handle (the address of its record in the module's .res
    // bytes), or null with the Windows error code.
    HRSRC Find(HMODULE hModule, const SResId& type, const SResId& name, std::span<const WORD> aLanguages,
               bool bAnyLanguage, DWORD& dwError)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const SModuleResources* pModule = ModuleOf(hModule);
        if (pModule == nullptr || pModule->directory.Records().empty())
        {
            dwError = ERROR_RESOURCE_DATA_NOT_FOUND;
            return nullptr;
        }
        EFind result = EFind::noType;
        const SResRecord* pRecord = pModule->directory.Find(type, name, aLanguages, bAnyLanguage, result);
        dwError = ErrorOf(result);
        if (pRecord == nullptr)
            return nullptr;
        return reinterpret_cast<HRSRC>(const_cast<std::byte*>(pModule->pBytes + pRecord->offHeader));
    }

    // The bytes of the resource that a handle of the module names.
    bool DataOf(HMODULE hModule, HRSRC hResInfo, SResourceData& data)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const SModuleResources* pModule = ModuleOf(hModule);
        const auto* pAt = reinterpret_cast<const std::byte*>(hResInfo);
        if (pModule == nullptr || pAt < pModule->pBytes || pAt >= pModule->pBytes + pModule->cbBytes)
            return false;
        const SResRecord* pRecord = pModule->directory.RecordAt(static_cast<size_t>(pAt - pModule->pBytes));
        if (pRecord == nullptr)
            return false;
        data.pData = pModule->pBytes + pRecord->offData;
        data.cbData = pRecord->cbData;
        return true;
    }

private:
    const SModuleResources* ModuleOf(HMODULE hModule) const
    {
        for (const SModuleResources& module : m_aModules)
        {
            if (module.hModule == hModule)
                return &module;
        }
        return nullptr;
    }

    std::mutex m_mutex;
    std::vector<SModuleResources> m_aModules;
};

CResourceRegistry& Registry()
{
    static CResourceRegistry s_registry;
    return s_registry;
}

// The program's own module, which a null module handle stands for.
HMODULE ProgramModule()
{
    Dl_info info{};
    const unsigned long ulEntry = getauxval(AT_ENTRY);
    if (ulEntry == 0 || dladdr(reinterpret_cast<void*>(ulEntry), &info) == 0)
        return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE ResolveModule(HMODULE hModule)
{
    return hModule != nullptr ? hModule : ProgramModule();
}

bool DataOf(HMODULE hModule, HRSRC hResInfo, SResourceData& data)
{
    if (hResInfo == nullptr || !Registry().DataOf(ResolveModule(hModule), hResInfo, data))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return true;
}

HRSRC Find(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, std::span<const WORD> aLanguages, bool bAnyLanguage)
{
    SResId type;
    SResId name;
    try
    {
        if (lpName == nullptr || lpType == nullptr || !ParseResourceId(lpName, name) || !ParseResourceId(lpType, type))
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    DWORD dwError = ERROR_SUCCESS;
    HRSRC hRes = Registry().Find(ResolveModule(hModule), type, name, aLanguages, bAnyLanguage, dwError);
    if (hRes == nullptr)
        SetLastError(dwError);
    return hRes;
}

}  // namespace

BOOL WinstandRegisterResources(HMODULE hModule, const void* pResFile, size_t cbResFile)
{
    if (hModule == nullptr || (pResFile == nullptr && cbResFile != 0))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* pBytes = static_cast<const std::byte*>(pResFile);
    try
    {
        CResDirectory directory;
        if (directory.Parse(std::span<const std::byte>(pBytes, cbResFile)) != EParse::ok)
        {
            SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        if (!Registry().Add(hModule, pBytes, cbResFile, std::move(directory)))
        {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return TRUE;
}

void WinstandUnregisterResources(HMODULE hModule)
{
    Registry().Remove(hModule);
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
    return FindResourceExA(hModule, lpType, lpName, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage)
{
    if (wLanguage != MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL))
    {
        // A language of the caller's: that one, its primary language, or a
        // neutral resource; nothing else.
        const WORD aLanguages[] = {wLanguage, MakeLangId(PrimaryLangId(wLanguage), SUBLANG_NEUTRAL),
                                   MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)};
        return Find(hModule, lpType, lpName, aLanguages, false);
    }
    // A neutral resource, then the thread's language or its primary language,
    // then US English, else the resource's first language.
    const WORD wThread = ThreadUiLanguage();
    const WORD aLanguages[] = {MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), wThread,
                               MakeLangId(PrimaryLangId(wThread), SUBLANG_NEUTRAL), k_wEnglishUs};
    return Find(hModule, lpType, lpName, aLanguages, true);
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo)
{
    SResourceData data{};
    return DataOf(hModule, hResInfo, data) ? data.cbData : 0;
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo)
{
    SResourceData data{};
    return DataOf(hModule, hResInfo, data) ? const_cast<void*>(data.pData) : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL hResData)
{
    return hResData;
}
