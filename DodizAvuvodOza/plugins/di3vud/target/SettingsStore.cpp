/*
 * Moves the encoder settings between a record in memory and the registry, one value at a time. A
 * table pairs each value name with a member pointer, so a single loop serves both directions and
 * the choice between reading and writing is made per value. The host context must be stored before
 * the call, because the interface that names the registry path is queried from it. The prototype's
 * record is used in place, so a load takes effect in it at once.
 */
#include "SettingsStore.h"

#include <windows.h>

#include <afx.h>
#include <wexa/host.h>

#include "frame/HostContext.h"

namespace
{

// The member pointer lets settings.*value.pField reach the same field for reading and for writing,
// so a new setting needs only a new table row.
struct SSettingsValue
{
    const char* pszName;
    int32_t SMp3EncSet::*pField;
};

// The record's fields in record order, each stored under its own name.
constexpr SSettingsValue k_aValues[] = {
    {"iQuality", &SMp3EncSet::iQuality},
    {"ChannelMode", &SMp3EncSet::ChannelMode},
    {"eBitrateMode", &SMp3EncSet::eBitrateMode},
    {"iCBR", &SMp3EncSet::iCBR},
    {"iVBR", &SMp3EncSet::iVBR},
    {"bOriginal", &SMp3EncSet::bOriginal},
    {"bPrivate", &SMp3EncSet::bPrivate},
    {"bCopyright", &SMp3EncSet::bCopyright},
    {"bWriteCRC", &SMp3EncSet::bWriteCRC},
    {"ePaddingType", &SMp3EncSet::ePaddingType},
};

// Format allocates and may throw when memory runs out; the catch in LoadOrSaveSettings takes that.
CString SettingsKeyPath(const char* pszFirst, const char* pszSecond, const char* pszComponent)
{
    CString sPath;
    sPath.Format("Software\\%s\\%s\\%s\\%s", pszFirst, pszSecond, pszComponent, "");
    return sPath;
}

void ReadValue(const CString& sKeyPath, const char* pszValueName, int32_t& iField)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyA(HKEY_CURRENT_USER, sKeyPath, &hKey) != ERROR_SUCCESS)
        return;
    // Read straight into the field: on failure (missing, or more than four
    // bytes) it keeps its value.
    DWORD cbData = sizeof iField;
    RegQueryValueExA(hKey, pszValueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(&iField), &cbData);
    RegCloseKey(hKey);
}

void WriteValue(const CString& sKeyPath, const char* pszValueName, int32_t iField)
{
    HKEY hKey = nullptr;
    // Opens the key, or creates it with the missing levels of its path, so a first save needs no
    // preparation.
    if (RegCreateKeyA(HKEY_CURRENT_USER, sKeyPath, &hKey) != ERROR_SUCCESS)
        return;
    const DWORD dwValue = static_cast<DWORD>(iField);
    RegSetValueExA(hKey, pszValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue);
    RegCloseKey(hKey);
}

}  // namespace

void LoadOrSaveSettings(ESettingsDirection eDirection, IAudioComponent& component, IGetMp3EncSet& prototype)
{
    IUnknown* pHostContext = GetHostContext();
    if (pHostContext == nullptr)
        return;
    IHostRegistryPath* pRegistryPath = nullptr;
    if (pHostContext->QueryInterface(IID_IHostRegistryPath, reinterpret_cast<void**>(&pRegistryPath)) != S_OK ||
        pRegistryPath == nullptr)
        return;
    SMp3EncSet& settings = *prototype.GetMp3EncSet();
    // Exceptions must end here, because the reference taken by QueryInterface is given back only
    // after the loop.
    try
    {
        for (const SSettingsValue& value : k_aValues)
        {
            // The host's names are asked anew for every value and used at once.
            const char* pszComponent = component.GetName();
            const char* pszSecond = pRegistryPath->GetSecondKeyName();
            const char* pszFirst = pRegistryPath->GetFirstKeyName();
            // A null name skips this value only; the next turn asks for the names again.
            if (pszComponent == nullptr || pszSecond == nullptr || pszFirst == nullptr)
                continue;
            const CString sKeyPath = SettingsKeyPath(pszFirst, pszSecond, pszComponent);
            if (eDirection == ESettingsDirection::load)
                ReadValue(sKeyPath, value.pszName, settings.*value.pField);
            else
                WriteValue(sKeyPath, value.pszName, settings.*value.pField);
        }
    }
    catch (...)
    {
        // Out of memory for a key path: the remaining values are skipped.
    }
    pRegistryPath->Release();
}
