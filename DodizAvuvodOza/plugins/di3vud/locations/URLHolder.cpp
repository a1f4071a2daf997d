#include "URLHolder.h"

#include <utility>

#include "frame/Status.h"
#include "locations/ClassifyURL.h"

CURLHolder::CURLHolder(EURLKind eKind) : m_eKind(eKind) {}

bool WXCALL CURLHolder::SetURL(const char* pszURL, IStatus** ppStatus)
{
    if (pszURL == nullptr)
        return false;
    try
    {
        const CStringW wsURL(pszURL);
        return SetURLW(wsURL, ppStatus);
    }
    catch (...)
    {
        // Out of memory before the location could be looked at: nothing to report.
        if (ppStatus != nullptr)
            *ppStatus = nullptr;
        return false;
    }
}

const char* WXCALL CURLHolder::GetURL()
{
    return m_sURL;
}

int32_t WXCALL CURLHolder::GetURLKind()
{
    return m_eKind;
}

const WXCHAR* WXCALL CURLHolder::GetURLW()
{
    return m_wsURL;
}

bool WXCALL CURLHolder::SetURLW(const WXCHAR* pszURL, IStatus** ppStatus)
{
    if (pszURL == nullptr)
        return false;
    if (ppStatus != nullptr)
        *ppStatus = nullptr;

    if (ClassifyURL(pszURL) != m_eKind)
        return ReportStatus(ppStatus, WX_STATUS_WRONG_URL_KIND);

    try
    {
        // All three texts are made before any is replaced, so a failure keeps
        // the location as it was.
        CStringW wsURL(pszURL);
        CString sURL(wsURL);
        CString sPath(sURL);
        m_wsURL = std::move(wsURL);
        m_sURL = std::move(sURL);
        m_sPath = std::move(sPath);
        return true;
    }
    catch (...)
    {
        return false;
    }
}
