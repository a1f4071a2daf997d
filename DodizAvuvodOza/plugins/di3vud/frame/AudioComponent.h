// Description that every component gives the host: type code, name and
// vendor, each in ANSI and UTF-16 form. The IUnknown operations are those of
// the object that contains the description; Init is each component's own.
#pragma once

#include <afx.h>
#include <wexa/component.h>

class CAudioComponent : public IAudioComponentW, public IVendorInfoW
{
public:
    // A null name leaves both name texts empty.
    CAudioComponent(int32_t iType, const char* pszName);
    CAudioComponent(const CAudioComponent&) = delete;
    CAudioComponent& operator=(const CAudioComponent&) = delete;

    const char* WXCALL GetName() override;
    int32_t WXCALL GetType() override;
    bool WXCALL Exit() override;
    const WXCHAR* WXCALL GetNameW() override;

    const char* WXCALL GetVendorName() override;
    bool WXCALL HasAboutBox() override;
    void WXCALL ShowAboutBox() override;
    const WXCHAR* WXCALL GetVendorNameW() override;

protected:
    ~CAudioComponent() = default;

private:
    int32_t m_iType;
    CString m_sName;
    CStringW m_wsName;
    CString m_sVendor;
    CStringW m_wsVendor;
};
