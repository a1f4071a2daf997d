// Resources compiled into modules: a registry of each loaded module's
// resources, and the resource functions that look them up by module handle.
#include <dlfcn.h>
#include <sys/auxv.h>

#include <mutex>
#include <new>
#include <vector>

#include <windows.h>
#include <winstand/resources.h>

namespace
{

// A resource type or name as the caller gives it: a number or a name.
struct SResourceId
{
    LPCSTR pszName = nullptr;  // null for a number
    // Has a meaning only while pszName is null.
    WORD wNumber = 0;
};

// Numbers come as MAKEINTRESOURCEA values or as "#" and decimal digits.
bool ParseResourceId(LPCSTR psz, SResourceId& id)
{
    // Must come first: a number passed as a pointer is no address, and reading psz[0] would crash.
    if (IS_INTRESOURCE(psz))
    {
        id.wNumber = LOWORD(reinterpret_cast<ULONG_PTR>(psz));
        return true;
    }
    if (psz[0] != '#')
    {
        // The caller's pointer is kept, not a copy, so the id must not outlive the string.
        id.pszName = psz;
        return true;
    }
    DWORD dwValue = 0;
    const char* p = psz + 1;
    // "#" without digits is refused.
    if (*p == 0)
        return false;
    for (; *p != 0; ++p)
    {
        if (*p < '0' || *p > '9')
            return false;
        dwValue = dwValue * 10 + static_cast<DWORD>(*p - '0');
        // Testing after each digit keeps the value small enough that the next multiplication
        // cannot overflow. "#65535" passes; "#65536" reaches 6553 * 10 + 6 and is refused.
        if (dwValue > 0xFFFF)
            return false;
    }
    id.wNumber = static_cast<WORD>(dwValue);
    return true;
}

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The terminators are compared like other characters, so a name that is only the beginning of the
// other ends the loop as a difference.
bool NamesEqual(LPCSTR a, LPCSTR b)
{
    for (; FoldAscii(*a) == FoldAscii(*b); ++a, ++b)
    {
        if (*a == 0)
            return true;
    }
    return false;
}

// A number never matches a named entry, nor a name a numbered one. "#12" was already turned into
// the number 12 by ParseResourceId.
bool Matches(const SResourceId& id, LPCSTR pszName, WORD wNumber)
{
    if (id.pszName == nullptr)
        return pszName == nullptr && wNumber == id.wNumber;
    return pszName != nullptr && NamesEqual(id.pszName, pszName);
}

// One registration. The table is not copied, so it must stay in memory until the module is
// unregistered.
struct SModuleResources
{
    HMODULE hModule;
    const WINSTAND_RESOURCE* pResources;
    size_t nResources;
};

// The mutex guards the list of registrations, not the tables. Find returns a pointer into a
// module's own table, so it stays good when the vector grows, but not once the module's table is
// gone.
class CResourceRegistry
{
public:
    void Add(HMODULE hModule, const WINSTAND_RESOURCE* pResources, size_t nResources)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_aModules.push_back({hModule, pResources, nResources});
    }

    void Remove(HMODULE hModule)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Drops each registration of the handle, as a module may have added several tables; an
        // unknown handle changes nothing.
        std::erase_if(m_aModules, [hModule](const SModuleResources& m) { return m.hModule == hModule; });
    }

    // The first resource of the module with that type and name, in any
    // language; null with the Windows error code when there is none.
    const WINSTAND_RESOURCE* Find(HMODULE hModule, const SResourceId& name, const SResourceId& type, DWORD& dwError)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The error grows more exact as the search gets further: no entries for the module, then
        // entries but none of the type, then the type without the name. It is set on success too,
        // so it counts only when the result is null.
        dwError = ERROR_RESOURCE_DATA_NOT_FOUND;
        for (const SModuleResources& module : m_aModules)
        {
            if (module.hModule != hModule)
                continue;
            for (size_t i = 0; i < module.nResources; ++i)
            {
                const WINSTAND_RESOURCE& res = module.pResources[i];
                if (!Matches(type, res.pszType, res.wType))
                {
                    // Keeps a name error found earlier from being turned back into a type error by
                    // a later entry of another type.
                    if (dwError == ERROR_RESOURCE_DATA_NOT_FOUND)
                        dwError = ERROR_RESOURCE_TYPE_NOT_FOUND;
                    continue;
                }
                dwError = ERROR_RESOURCE_NAME_NOT_FOUND;
                if (Matches(name, res.pszName, res.wName))
                    return &res;
            }
        }
        return nullptr;
    }

    // The pointer is only compared with the bounds of the tables and never read, so a handle that
    // belongs to no registered table can be tested too.
    bool Contains(HMODULE hModule, const WINSTAND_RESOURCE* pResource)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const SModuleResources& module : m_aModules)
        {
            if (module.hModule == hModule && pResource >= module.pResources &&
                pResource < module.pResources + module.nResources)
                return true;
        }
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<SModuleResources> m_aModules;
};

CResourceRegistry& Registry()
{
    // Built on first use, so a module that registers from a static initializer finds it ready
    // whatever the order of initialization.
    static CResourceRegistry s_registry;
    return s_registry;
}

// The program's own module, which a null module handle stands for.
HMODULE ProgramModule()
{
    Dl_info info{};
    // AT_ENTRY is the address of the program's entry point, so dladdr finds the program itself and
    // not the library this code may be in. The base address it gives must be the handle the
    // program registered with.
    const unsigned long ulEntry = getauxval(AT_ENTRY);
    if (ulEntry == 0 || dladdr(reinterpret_cast<void*>(ulEntry), &info) == 0)
        return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE ResolveModule(HMODULE hModule)
{
    return hModule != nullptr ? hModule : ProgramModule();
}

// The registered resource that a handle names, or null (with the error set).
const WINSTAND_RESOURCE* ResourceOf(HMODULE hModule, HRSRC hResInfo)
{
    const auto* pResource = reinterpret_cast<const WINSTAND_RESOURCE*>(hResInfo);
    if (pResource == nullptr || !Registry().Contains(ResolveModule(hModule), pResource))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return pResource;
}

}  // namespace

BOOL WinstandRegisterResources(HMODULE hModule, const WINSTAND_RESOURCE* pResources, size_t nResources)
{
    // A null table is accepted when its count is 0.
    if (hModule == nullptr || (pResources == nullptr && nResources != 0))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Growing the list can throw; callers get an error code instead of an exception.
    try
    {
        Registry().Add(hModule, pResources, nResources);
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
    SResourceId name;
    SResourceId type;
    // MAKEINTRESOURCEA(0) is a null pointer and so is refused here, while "#0" is read as the
    // number 0.
    if (lpName == nullptr || lpType == nullptr || !ParseResourceId(lpName, name) || !ParseResourceId(lpType, type))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD dwError = ERROR_SUCCESS;
    const WINSTAND_RESOURCE* pResource = Registry().Find(ResolveModule(hModule), name, type, dwError);
    if (pResource == nullptr)
    {
        SetLastError(dwError);
        return nullptr;
    }
    // The handle is the address of the table entry itself: there is nothing to free, and
    // ResourceOf casts it back after checking it.
    return reinterpret_cast<HRSRC>(const_cast<WINSTAND_RESOURCE*>(pResource));
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo)
{
    const WINSTAND_RESOURCE* pResource = ResourceOf(hModule, hResInfo);
    // 0 stands for an empty resource as well as a bad handle; only the bad handle sets the last
    // error.
    return pResource != nullptr ? pResource->cbData : 0;
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo)
{
    const WINSTAND_RESOURCE* pResource = ResourceOf(hModule, hResInfo);
    return pResource != nullptr ? const_cast<void*>(pResource->pData) : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL hResData)
{
    // LoadResource already gives the address of the data, so there is nothing to lock, and its
    // null passes through.
    return hResData;
}
