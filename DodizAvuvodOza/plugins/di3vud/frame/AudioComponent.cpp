/*
 * Keeps a component's fixed description and hands out pointers into its own strings, which stay
 * valid only as long as the component.
 */
#include "AudioComponent.h"

namespace
{
constexpr const char* k_pszVendor = "Wexa AG";
}

// Each wide text is converted from its ANSI member, which must therefore stay declared before it.
CAudioComponent::CAudioComponent(int32_t iType, const char* pszName)
    : m_iType(iType), m_sName(pszName), m_wsName(m_sName), m_sVendor(k_pszVendor), m_wsVendor(m_sVendor)
{
}

const char* WXCALL CAudioComponent::GetName()
{
    return m_sName;
}

int32_t WXCALL CAudioComponent::GetType()
{
    return m_iType;
}

bool WXCALL CAudioComponent::Exit()
{
    return true;
}

const WXCHAR* WXCALL CAudioComponent::GetNameW()
{
    return m_wsName;
}

const char* WXCALL CAudioComponent::GetVendorName()
{
    return m_sVendor;
}

bool WXCALL CAudioComponent::HasAboutBox()
{
    return false;
}

void WXCALL CAudioComponent::ShowAboutBox() {}

const WXCHAR* WXCALL CAudioComponent::GetVendorNameW()
{
    return m_wsVendor;
}
