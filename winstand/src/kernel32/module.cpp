// Module handles: a module is named by its load address.
#include <dlfcn.h>

#include <windows.h>

BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule)
{
    if (phModule == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *phModule = nullptr;
    // With this flag lpModuleName is not a string but an address inside the wanted module; lookups
    // by name end here.
    if ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0 || lpModuleName == nullptr)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    Dl_info info{};
    // dladdr returns 0 on failure, unlike most dlfcn calls; on success dli_fbase is the containing
    // module's load address.
    if (dladdr(lpModuleName, &info) == 0 || info.dli_fbase == nullptr)
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    *phModule = static_cast<HMODULE>(info.dli_fbase);
    return TRUE;
}
