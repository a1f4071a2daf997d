/*
 * Implements one reference-counted object that answers for two interfaces. QueryInterface hands
 * out either side and counts each pointer it gives, and the last Release destroys the object. The
 * key names are plain strings without a lock, while the language identifier and the reference
 * count are atomics.
 */
#include "module/HostContext.h"

#include <new>

CHostContext* CHostContext::Create(uint16_t wLanguageId)
{
    return new (std::nothrow) CHostContext(wLanguageId);
}

CHostContext::CHostContext(uint16_t wLanguageId) : m_uLanguageId(wLanguageId) {}

HRESULT WXCALL CHostContext::QueryInterface(const IID& iid, void** ppv)
{
    if (ppv == nullptr)
        return WX_E_INVALIDARG;
    // IUnknown gets the IHostRegistryPath side whichever interface is asked, because COM callers
    // compare IUnknown pointers to tell whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IHostRegistryPath)
        *ppv = static_cast<IHostRegistryPath*>(this);
    else if (iid == IID_IHostLanguage)
        *ppv = static_cast<IHostLanguage*>(this);
    else
    {
        *ppv = nullptr;
        return WX_E_NOINTERFACE;
    }
    AddRef();
    return WX_S_OK;
}

ULONG WXCALL CHostContext::AddRef()
{
    return m_ulRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

ULONG WXCALL CHostContext::Release()
{
    // The release half publishes this thread's writes and the acquire half shows them to the
    // thread that deletes. The count is kept in a local since the member is gone after the delete.
    const ULONG ulCount = m_ulRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (ulCount == 0)
        delete this;
    return ulCount;
}

void WXCALL CHostContext::SetFirstKeyName(const char* pszName)
{
    m_sFirstKeyName = pszName != nullptr ? std::optional<std::string>(pszName) : std::nullopt;
}

const char* WXCALL CHostContext::GetFirstKeyName()
{
    return m_sFirstKeyName ? m_sFirstKeyName->c_str() : nullptr;
}

void WXCALL CHostContext::SetSecondKeyName(const char* pszName)
{
    m_sSecondKeyName = pszName != nullptr ? std::optional<std::string>(pszName) : std::nullopt;
}

const char* WXCALL CHostContext::GetSecondKeyName()
{
    return m_sSecondKeyName ? m_sSecondKeyName->c_str() : nullptr;
}

void WXCALL CHostContext::SetLanguageId(uint32_t uLanguageId)
{
    m_uLanguageId.store(uLanguageId, std::memory_order_relaxed);
}

uint32_t WXCALL CHostContext::GetLanguageId()
{
    return m_uLanguageId.load(std::memory_order_relaxed);
}
