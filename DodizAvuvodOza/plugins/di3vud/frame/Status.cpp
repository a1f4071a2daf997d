#include "Status.h"

#include <new>

#include "InterfaceTable.h"

CStatus::CStatus(uint32_t uCode) : m_uCode(uCode)
{
}

HRESULT WXCALL CStatus::QueryInterface(const IID& iid, void** ppv)
{
    static constexpr TInterfaceEntry<CStatus> k_aInterfaces[] = {
        {&IID_IUnknown, &InterfaceOf<CStatus, IStatusW>},
        {&IID_IStatus, &InterfaceOf<CStatus, IStatusW>},
    };
    static constexpr TInterfaceEntry<CStatus> k_aWithCategory[] = {
        {&IID_IUnknown, &InterfaceOf<CStatus, IStatusW>},
        {&IID_IStatus, &InterfaceOf<CStatus, IStatusW>},
        {&IID_IStatusCategory, &InterfaceOf<CStatus, IStatusCategory>},
    };
    // The category interface exists only while there is a category.
    if (m_uCategory != 0)
        return LookupInterface(this, k_aWithCategory, iid, ppv);
    return LookupInterface(this, k_aInterfaces, iid, ppv);
}

ULONG WXCALL CStatus::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_lRefCount));
}

ULONG WXCALL CStatus::Release()
{
    const LONG lCount = InterlockedDecrement(&m_lRefCount);
    if (lCount == 0)
        delete this;
    return static_cast<ULONG>(lCount);
}

const char* WXCALL CStatus::GetText()
{
    return m_sText;
}

uint32_t WXCALL CStatus::GetCode()
{
    return m_uCode;
}

uint32_t WXCALL CStatus::GetSubCode()
{
    return m_uSubCode;
}

const WXCHAR* WXCALL CStatus::GetTextW()
{
    return m_wsText;
}

uint32_t WXCALL CStatus::GetCategory()
{
    return m_uCategory;
}

bool ReportStatus(IStatus** ppStatus, uint32_t uCode)
{
    if (ppStatus != nullptr)
        *ppStatus = new (std::nothrow) CStatus(uCode);
    return false;
}
