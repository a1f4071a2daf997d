// GUID in the Windows memory layout.
#pragma once

#include <cstring>

#include "windef.h"

// Identifiers for classes and interfaces share one 16-byte type, and both == and IsEqualIID end in
// IsEqualGUID.
typedef struct _GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;

typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    // Comparing raw bytes works because the fields fill 4 + 2 + 2 + 8 = 16 bytes, leaving no
    // padding to differ.
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)

inline bool operator==(REFGUID a, REFGUID b)
{
    return IsEqualGUID(a, b);
}
