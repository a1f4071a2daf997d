// Registry values as the stand-in's registry tests write and read them: a
// DWORD under HKEY_CURRENT_USER, through a key made or opened for the call.
#pragma once

#include <windows.h>

#include <string>

namespace winstand_test
{

inline LSTATUS SetDword(const char* pszKey, const char* pszName, DWORD dwValue)
{
    HKEY hKey = nullptr;
    LSTATUS lError = RegCreateKeyA(HKEY_CURRENT_USER, pszKey, &hKey);
    if (lError != ERROR_SUCCESS)
        return lError;
    lError = RegSetValueExA(hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), 4);
    RegCloseKey(hKey);
    return lError;
}

// The value as a number, or "error N".
inline std::string QueryDword(const char* pszKey, const char* pszName)
{
    HKEY hKey = nullptr;
    LSTATUS lError = RegOpenKeyA(HKEY_CURRENT_USER, pszKey, &hKey);
    if (lError != ERROR_SUCCESS)
        return "error " + std::to_string(lError);
    DWORD dwValue = 0;
    DWORD cbValue = sizeof dwValue;
    lError = RegQueryValueExA(hKey, pszName, nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbValue);
    RegCloseKey(hKey);
    return lError == ERROR_SUCCESS ? std::to_string(dwValue) : "error " + std::to_string(lError);
}

}  // namespace winstand_test
