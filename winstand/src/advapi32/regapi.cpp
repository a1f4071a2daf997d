// RegOpenKey(Ex)A, RegCreateKey(Ex)A, RegQueryValueExA, RegSetValueExA, RegDeleteValueA,
// RegCloseKey over the registry file.
#include <cstring>
#include <memory>

#include <windows.h>

#include "../kernel32/handles.h"
#include "../kernel32/textconv.h"
#include "regdoc.h"
#include "regstore.h"

namespace winstand::reg
{

namespace
{

// The rights that later calls test one bit at a time. HKEY_CURRENT_USER has them all, and so does
// a handle opened with MAXIMUM_ALLOWED.
constexpr REGSAM k_samAll =
    KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK;

// An open key: the key's path and what the handle may do with it.
struct SOpenKey
{
    // UTF-8 key names from HKEY_CURRENT_USER downwards, one element per level; empty for the root
    // itself.
    CKeyPath path;
    REGSAM samAccess = 0;
    bool bRoot = false;  // HKEY_CURRENT_USER itself, which always exists
};

CHandleTable<SOpenKey>& Keys()
{
    return HandleTableOf<SOpenKey>();
}

// Predefined keys are fixed numbers, not table entries. The 256 values from HKEY_CLASSES_ROOT
// upwards count as such, so HKEY_CURRENT_USER, one above the first, is inside the range too.
bool IsRootKey(HKEY hKey)
{
    const uintptr_t uValue = reinterpret_cast<uintptr_t>(hKey);
    const uintptr_t uFirst = reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT);
    return uValue >= uFirst && uValue <= uFirst + 0xFF;
}

LSTATUS ResolveKey(HKEY hKey, SOpenKey& key)
{
    // Must come before the range test below, which also matches HKEY_CURRENT_USER and would refuse
    // it.
    if (hKey == HKEY_CURRENT_USER)
    {
        key = SOpenKey{CKeyPath(), k_samAll, true};
        return ERROR_SUCCESS;
    }
    if (IsRootKey(hKey))
        return ERROR_ACCESS_DENIED;  // only the current user's branch is kept
    const std::shared_ptr<SOpenKey> pKey = Keys().Find(reinterpret_cast<uintptr_t>(hKey));
    if (!pKey)
        return ERROR_INVALID_HANDLE;
    // The caller gets a copy, so closing the handle on another thread during the call does not
    // take the path or the rights away from it.
    key = *pKey;
    return ERROR_SUCCESS;
}

// An ANSI name in UTF-8. Line breaks cannot be written to the file.
LSTATUS NameToUtf8(LPCSTR pszName, std::string& sName)
{
    sName.clear();
    // Null and empty mean the same: the unnamed value for the value functions, the key itself for
    // a subkey path.
    if (pszName == nullptr || *pszName == 0)
        return ERROR_SUCCESS;
    if (!CodePageToUtf8(CP_ACP, pszName, sName))
        return ERROR_INVALID_PARAMETER;
    return sName.find_first_of("\r\n") == std::string::npos ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

// Splits the subkey at backslashes and appends the parts to path, dropping empty ones. With
// "A\\B\" the loop takes A at 0, skips the empty part at 2, takes B at 3 and ends after the empty
// tail at 5. On an error path is left as it was.
LSTATUS AppendSubKey(LPCSTR pszSubKey, CKeyPath& path)
{
    std::string sSubKey;
    const LSTATUS lError = NameToUtf8(pszSubKey, sSubKey);
    if (lError != ERROR_SUCCESS)
        return lError;
    size_t uStart = 0;
    while (uStart <= sSubKey.size())
    {
        // The last part has no backslash after it, and find then gives npos. Limiting it to the
        // length matters for the loop's end: npos + 1 would wrap to 0 and start the scan again.
        const size_t uEnd = std::min(sSubKey.find('\\', uStart), sSubKey.size());
        if (uEnd > uStart)
            path.push_back(sSubKey.substr(uStart, uEnd - uStart));
        uStart = uEnd + 1;
    }
    return ERROR_SUCCESS;
}

// The open key hKey and the path of its subkey lpSubKey.
LSTATUS ResolveSubKey(HKEY hKey, LPCSTR lpSubKey, SOpenKey& parent, CKeyPath& path)
{
    const LSTATUS lError = ResolveKey(hKey, parent);
    if (lError != ERROR_SUCCESS)
        return lError;
    // The subkey is relative to the open key, so a null or empty lpSubKey yields the path of hKey
    // itself.
    path = parent.path;
    return AppendSubKey(lpSubKey, path);
}

// A handle's key must still be there; the root always is.
LSTATUS CheckKeyExists(const CRegDocument& document, const SOpenKey& key)
{
    // A handle stores a path, not a link into the document, so its key can vanish while the handle
    // is open. ERROR_KEY_DELETED keeps that case apart from a missing subkey or value, which is
    // ERROR_FILE_NOT_FOUND.
    return key.bRoot || document.KeyExists(key.path) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

HKEY NewKeyHandle(const CKeyPath& path, REGSAM samDesired)
{
    auto pKey = std::make_shared<SOpenKey>();
    pKey->path = path;
    // MAXIMUM_ALLOWED is a request, not a right. It is replaced by real bits here because the
    // access checks look only for bits such as KEY_SET_VALUE.
    pKey->samAccess = (samDesired & MAXIMUM_ALLOWED) != 0 ? k_samAll : samDesired;
    return reinterpret_cast<HKEY>(Keys().Insert(std::move(pKey)));
}

// Types whose data is text and is converted between the process code page and UTF-8. Data of other
// types is kept byte for byte.
bool IsStringType(DWORD dwType)
{
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ;
}

}  // namespace

}  // namespace winstand::reg

using namespace winstand;
using namespace winstand::reg;

LSTATUS WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    // No new handle is made here: the caller gets hKey back, so closing the result also closes the
    // original unless it is a predefined key.
    if (lpSubKey == nullptr || *lpSubKey == 0)
    {
        SOpenKey key;
        const LSTATUS lError = ResolveKey(hKey, key);
        *phkResult = lError == ERROR_SUCCESS ? hKey : nullptr;
        return lError;
    }
    return RegOpenKeyExA(hKey, lpSubKey, 0, MAXIMUM_ALLOWED, phkResult);
}

LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, PHKEY phkResult)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    SOpenKey parent;
    CKeyPath path;
    LSTATUS lError = ResolveSubKey(hKey, lpSubKey, parent, path);
    if (lError != ERROR_SUCCESS)
        return lError;
    // The parent is checked first, so a deleted parent is reported as such and not as a missing
    // subkey. The handle is made only after this succeeds; on failure the result stays null.
    lError = static_cast<LSTATUS>(ReadRegistry([&](const CRegDocument& document) -> DWORD {
        const LSTATUS lMissing = CheckKeyExists(document, parent);
        if (lMissing != ERROR_SUCCESS)
            return static_cast<DWORD>(lMissing);
        return document.KeyExists(path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    }));
    if (lError != ERROR_SUCCESS)
        return lError;
    *phkResult = NewKeyHandle(path, samDesired);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    // RegCreateKeyExA refuses a null subkey, so null and empty names go to RegOpenKeyA, which
    // hands back the same key.
    if (lpSubKey == nullptr || *lpSubKey == 0)
        return RegOpenKeyA(hKey, lpSubKey, phkResult);
    return RegCreateKeyExA(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, nullptr, phkResult,
                           nullptr);
}

LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*Reserved*/, LPSTR /*lpClass*/, DWORD dwOptions,
                               REGSAM samDesired, const LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                               LPDWORD lpdwDisposition)
{
    if (phkResult == nullptr || lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    // Has to be tested on the raw string, since AppendSubKey would silently drop the empty part
    // before a leading backslash.
    if (*lpSubKey == '\\')
        return ERROR_BAD_PATHNAME;
    // Keys are kept in the registry file, so one that should vanish at shutdown cannot be offered.
    if ((dwOptions & REG_OPTION_VOLATILE) != 0)
        return ERROR_NOT_SUPPORTED;
    SOpenKey parent;
    CKeyPath path;
    LSTATUS lError = ResolveSubKey(hKey, lpSubKey, parent, path);
    if (lError != ERROR_SUCCESS)
        return lError;

    // A key that is there needs no change of the file.
    bool bThere = false;
    lError = static_cast<LSTATUS>(ReadRegistry([&](const CRegDocument& document) -> DWORD {
        // A deleted parent is not an error yet; it just leaves bThere false, and the change step
        // below reports it.
        bThere = CheckKeyExists(document, parent) == ERROR_SUCCESS && document.KeyExists(path);
        return ERROR_SUCCESS;
    }));
    if (lError != ERROR_SUCCESS)
        return lError;
    bool bCreated = false;
    if (!bThere)
    {
        // The state may have changed since the read, so both the parent and the key are looked up
        // again. KEY_CREATE_SUB_KEY is needed only when the key is really absent; opening an
        // existing one works without it.
        lError = static_cast<LSTATUS>(ChangeRegistry([&](CRegDocument& document, bool& bChanged) -> DWORD {
            const LSTATUS lMissing = CheckKeyExists(document, parent);
            if (lMissing != ERROR_SUCCESS)
                return static_cast<DWORD>(lMissing);
            if (document.KeyExists(path))
                return ERROR_SUCCESS;
            if ((parent.samAccess & KEY_CREATE_SUB_KEY) == 0)
                return ERROR_ACCESS_DENIED;
            bChanged = bCreated = document.CreateKey(path);
            return ERROR_SUCCESS;
        }));
        if (lError != ERROR_SUCCESS)
            return lError;
    }
    *phkResult = NewKeyHandle(path, samDesired);
    // If another caller adds the key between the read and the change, bCreated stays false and the
    // key is reported as an existing one.
    if (lpdwDisposition != nullptr)
        *lpdwDisposition = bCreated ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData)
{
    // A buffer needs a size with it. Both may be null, which just asks whether the value exists
    // and, through lpType, its type.
    if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr))
        return ERROR_INVALID_PARAMETER;
    SOpenKey key;
    LSTATUS lError = ResolveKey(hKey, key);
    if (lError != ERROR_SUCCESS)
        return lError;
    if ((key.samAccess & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    std::string sName;
    lError = NameToUtf8(lpValueName, sName);
    if (lError != ERROR_SUCCESS)
        return lError;
    SValue value;
    lError = static_cast<LSTATUS>(ReadRegistry([&](const CRegDocument& document) -> DWORD {
        const LSTATUS lMissing = CheckKeyExists(document, key);
        if (lMissing != ERROR_SUCCESS)
            return static_cast<DWORD>(lMissing);
        const SValue* pValue = document.FindValue(key.path, sName);
        if (pValue == nullptr)
            return ERROR_FILE_NOT_FOUND;
        // Copied inside the callback, so that nothing later depends on a pointer into the
        // document.
        value = *pValue;
        return ERROR_SUCCESS;
    }));
    if (lError != ERROR_SUCCESS)
        return lError;

    // Strings come back in the process code page, as the ANSI function gives them on Windows.
    std::string sBytes(reinterpret_cast<const char*>(value.data.data()), value.data.size());
    if (IsStringType(value.dwType))
    {
        std::string sAnsi;
        // Converted before any size is reported, because lengths differ: "é" with its null is 3
        // bytes in UTF-8 but 2 in code page 1252. If the conversion fails, the stored bytes are
        // returned unchanged.
        if (Utf8ToCodePage(CP_ACP, sBytes, sAnsi))
            sBytes = std::move(sAnsi);
    }
    if (sBytes.size() > 0xFFFFFFFFu)
        return ERROR_MORE_DATA;
    const DWORD cbValue = static_cast<DWORD>(sBytes.size());
    // Set before the buffer is checked, so the caller learns the type even when the result is
    // ERROR_MORE_DATA.
    if (lpType != nullptr)
        *lpType = value.dwType;
    if (lpData == nullptr)
    {
        if (lpcbData != nullptr)
            *lpcbData = cbValue;
        return ERROR_SUCCESS;
    }
    // With room for 4 bytes and a value of 6, nothing is copied, *lpcbData becomes 6, and the
    // caller can retry with a larger buffer.
    if (*lpcbData < cbValue)
    {
        *lpcbData = cbValue;
        return ERROR_MORE_DATA;
    }
    std::memcpy(lpData, sBytes.data(), cbValue);
    *lpcbData = cbValue;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData,
                              DWORD cbData)
{
    SOpenKey key;
    LSTATUS lError = ResolveKey(hKey, key);
    if (lError != ERROR_SUCCESS)
        return lError;
    if ((key.samAccess & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    // Null data with a zero size is allowed and stores an empty value.
    if (lpData == nullptr && cbData != 0)
        return ERROR_NOACCESS;
    std::string sName;
    lError = NameToUtf8(lpValueName, sName);
    if (lError != ERROR_SUCCESS)
        return lError;
    SValue value;
    value.dwType = dwType;
    if (cbData != 0)
    {
        const std::string_view bytes(reinterpret_cast<const char*>(lpData), cbData);
        std::string sUtf8;
        // Text that cannot be converted is stored as raw bytes instead of failing the call. The
        // length comes from cbData, so nulls inside REG_MULTI_SZ data do not cut it short.
        if (IsStringType(dwType) && CodePageToUtf8(CP_ACP, bytes, sUtf8))
            value.data.assign(sUtf8.begin(), sUtf8.end());
        else
            value.data.assign(bytes.begin(), bytes.end());
    }
    return static_cast<LSTATUS>(ChangeRegistry([&](CRegDocument& document, bool& bChanged) -> DWORD {
        const LSTATUS lMissing = CheckKeyExists(document, key);
        if (lMissing != ERROR_SUCCESS)
            return static_cast<DWORD>(lMissing);
        const SValue* pOld = document.FindValue(key.path, sName);
        // Writing an equal value again succeeds but leaves bChanged false, so the document is not
        // touched.
        bChanged = pOld == nullptr || *pOld != value;
        if (bChanged)
            document.SetValue(key.path, sName, value);
        return ERROR_SUCCESS;
    }));
}

LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    SOpenKey key;
    LSTATUS lError = ResolveKey(hKey, key);
    if (lError != ERROR_SUCCESS)
        return lError;
    if ((key.samAccess & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    std::string sName;
    lError = NameToUtf8(lpValueName, sName);
    if (lError != ERROR_SUCCESS)
        return lError;
    return static_cast<LSTATUS>(ChangeRegistry([&](CRegDocument& document, bool& bChanged) -> DWORD {
        const LSTATUS lMissing = CheckKeyExists(document, key);
        if (lMissing != ERROR_SUCCESS)
            return static_cast<DWORD>(lMissing);
        // One result serves both purposes: a value that was not there means no change and
        // ERROR_FILE_NOT_FOUND.
        bChanged = document.DeleteValue(key.path, sName);
        return bChanged ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    }));
}

LSTATUS WINAPI RegCloseKey(HKEY hKey)
{
    // Predefined keys have no table entry to remove, so closing one succeeds and it stays usable.
    if (IsRootKey(hKey))
        return ERROR_SUCCESS;
    // Drops only this handle's entry. Other handles to the same key have their own entries, and
    // the key itself stays in the registry.
    return Keys().Remove(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
