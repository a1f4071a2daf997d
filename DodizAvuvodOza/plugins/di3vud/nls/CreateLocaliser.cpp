// A localiser for a language, on the text table resource of the module whose
// resources are current.
#include "Localiser.h"

#include <afxwin.h>

#include <new>

#include "resources/resource.h"

CLocaliser* CreateLocaliser(LANGID wLanguageId)
{
    HINSTANCE hInstance = AfxGetResourceHandle();
    HRSRC hRes = FindResourceA(hInstance, MAKEINTRESOURCEA(IDR_NLSDATA), "NLSDATA");
    if (hRes == nullptr)
        return nullptr;
    HGLOBAL hData = LoadResource(hInstance, hRes);
    const void* pTable = hData != nullptr ? LockResource(hData) : nullptr;
    if (pTable == nullptr)
        return nullptr;
    const DWORD cbTable = SizeofResource(hInstance, hRes);
    try
    {
        return new (std::nothrow) CLocaliser(LanguageCodeOf(wLanguageId), pTable, cbTable);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
