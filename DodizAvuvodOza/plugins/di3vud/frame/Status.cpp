/*
 * Creates status objects that carry just a code: the texts stay empty, and the zero category makes
 * QueryInterface refuse IStatusCategory.
 */
#include "Status.h"

#include <new>

CStatus::CStatus(uint32_t uCode) : m_uCode(uCode) {}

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
    // Without an out-pointer nothing is allocated.
    if (ppStatus != nullptr)
        *ppStatus = new (std::nothrow) CStatus(uCode);
    return false;
}
