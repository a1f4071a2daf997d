/*
 * Lets a host walk the module's components by index, from 0 up to GetCount, and takes the host
 * context that the module shares.
 */
#include "MainEnum.h"

#include "HostContext.h"
#include "ModuleComponents.h"

namespace
{
constexpr const char* k_pszEnumeratorName = "di3vud enumerator";
}

CMainEnum::CMainEnum() : TComObject(WX_COMPONENT_ENUMERATOR, k_pszEnumeratorName) {}

bool WXCALL CMainEnum::Init(IUnknown* pHostContext, IStatus** ppStatus)
{
    if (ppStatus != nullptr)
        *ppStatus = nullptr;
    ReplaceHostContext(pHostContext);
    return true;
}

int32_t WXCALL CMainEnum::GetCount()
{
    return ModuleComponentCount();
}

bool WXCALL CMainEnum::GetComponent(int32_t iIndex, IAudioComponent** ppComponent)
{
    if (ppComponent == nullptr)
        return false;
    *ppComponent = nullptr;
    IAudioComponent* pComponent = ModuleComponent(iIndex);
    if (pComponent == nullptr)
        return false;
    // This reference belongs to the caller, as ModuleComponent adds none; an index out of range
    // has already returned false with null stored.
    pComponent->AddRef();
    *ppComponent = pComponent;
    return true;
}
