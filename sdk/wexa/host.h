// Services that the module asks of the host context. The module calls only
// GetFirstKeyName, GetSecondKeyName and GetLanguageId; the other operations
// are the host's own and hold their places in the tables.
#pragma once

#include "base.h"

inline constexpr GUID IID_IHostRegistryPath = {
    0xC86F7224, 0x343C, 0x4577, {0xBF, 0x6D, 0x12, 0xFA, 0x51, 0x7A, 0x0A, 0xA2}};
inline constexpr GUID IID_IHostLanguage = {
    0xFEFB0CDF, 0xC033, 0x4BBC, {0x8A, 0x0A, 0x9F, 0x11, 0x31, 0x88, 0xDB, 0x71}};

struct IHostRegistryPath : public IUnknown
{
    virtual void WXCALL SetFirstKeyName(const char* pszName) = 0;
    // Zero-terminated ANSI text owned by the host, or null.
    virtual const char* WXCALL GetFirstKeyName() = 0;
    virtual void WXCALL SetSecondKeyName(const char* pszName) = 0;
    virtual const char* WXCALL GetSecondKeyName() = 0;
};
WX_INTERFACE_ID(IHostRegistryPath, IID_IHostRegistryPath);

struct IHostLanguage : public IUnknown
{
    virtual void WXCALL SetLanguageId(uint32_t uLanguageId) = 0;
    // Low 16 bits: a Windows language identifier such as 0x0409.
    virtual uint32_t WXCALL GetLanguageId() = 0;
};
WX_INTERFACE_ID(IHostLanguage, IID_IHostLanguage);
