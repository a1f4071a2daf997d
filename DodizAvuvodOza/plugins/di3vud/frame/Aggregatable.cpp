/*
 * Splits IUnknown into two layers. The public operations go to the outer object while one is set,
 * and otherwise to the inner operations, which work on this object's own count. An outer object
 * has to hold this one through the inner operations, because the public ones would lead back to
 * itself.
 */
#include "Aggregatable.h"

CAggregatable::CAggregatable(DWORD dwFlags) : m_dwFlags(dwFlags) {}

CAggregatable::~CAggregatable() = default;

HRESULT WXCALL CAggregatable::QueryInterface(const IID& iid, void** ppv)
{
    if (m_pOuterUnknown != nullptr)
        return m_pOuterUnknown->QueryInterface(iid, ppv);
    return InnerQueryInterface(iid, ppv);
}

ULONG WXCALL CAggregatable::AddRef()
{
    if (m_pOuterUnknown != nullptr)
        return m_pOuterUnknown->AddRef();
    return InnerAddRef();
}

ULONG WXCALL CAggregatable::Release()
{
    if (m_pOuterUnknown != nullptr)
        return m_pOuterUnknown->Release();
    return InnerRelease();
}

bool WXCALL CAggregatable::SetOuterUnknown(IUnknown* pOuter)
{
    m_pOuterUnknown = pOuter;
    return true;
}

bool WXCALL CAggregatable::GetOuterUnknown(IUnknown** ppOuter)
{
    if (ppOuter == nullptr)
        return false;
    *ppOuter = m_pOuterUnknown;
    // The caller receives a counted reference; without an outer object it receives null and still
    // true.
    if (m_pOuterUnknown != nullptr)
        m_pOuterUnknown->AddRef();
    return true;
}

ULONG WXCALL CAggregatable::InnerAddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_lRefCount));
}

ULONG WXCALL CAggregatable::InnerRelease()
{
    // Decide on the value the decrement itself produced, so that two releases
    // racing to zero destroy the object once.
    const LONG lCount = InterlockedDecrement(&m_lRefCount);
    if (lCount != 0)
        return static_cast<ULONG>(lCount);
    if ((m_dwFlags & FLAG_STATIC) == 0)
        delete this;
    // The object may already be deleted here, so no member can be read.
    return 0;
}
