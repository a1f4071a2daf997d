#include "MainEnum.h"

#include "HostContext.h"
#include "InterfaceTable.h"
#include "target/Mp3TgtFactory.h"

namespace
{
constexpr const char* k_pszEnumeratorName = "di3vud enumerator";
}

CMainEnum::CMainEnum() : CAudioComponent(WX_COMPONENT_ENUMERATOR, k_pszEnumeratorName)
{
}

HRESULT WXCALL CMainEnum::QueryInterface(const IID& iid, void** ppv)
{
    static constexpr TInterfaceEntry<CMainEnum> k_aInterfaces[] = {
        {&IID_IUnknown, &InterfaceOf<CMainEnum, IAudioComponentW>},
        {&IID_IAudioComponent, &InterfaceOf<CMainEnum, IAudioComponentW>},
        {&IID_IAudioComponentW, &InterfaceOf<CMainEnum, IAudioComponentW>},
        {&IID_IComponentEnum, &InterfaceOf<CMainEnum, IComponentEnum>},
    };
    return LookupInterface(this, k_aInterfaces, iid, ppv);
}

ULONG WXCALL CMainEnum::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_lRefCount));
}

ULONG WXCALL CMainEnum::Release()
{
    return static_cast<ULONG>(InterlockedDecrement(&m_lRefCount));
}

bool WXCALL CMainEnum::Init(IUnknown* pHostContext, IStatus** ppStatus)
{
    if (ppStatus != nullptr)
        *ppStatus = nullptr;
    ReplaceHostContext(pHostContext);
    return true;
}

int32_t WXCALL CMainEnum::GetCount()
{
    return 1;
}

bool WXCALL CMainEnum::GetComponent(int32_t iIndex, IAudioComponent** ppComponent)
{
    if (ppComponent == nullptr)
        return false;
    *ppComponent = nullptr;
    if (iIndex == 0)
    {
        IAudioComponent* pFactory = TheMp3TgtFactory().AsAudioComponent();
        pFactory->AddRef();
        *ppComponent = pFactory;
    }
    return *ppComponent != nullptr;
}

LONG CMainEnum::GetRefCount() const
{
    return __atomic_load_n(&m_lRefCount, __ATOMIC_SEQ_CST);
}
