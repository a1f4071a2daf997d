// A status object: why an operation failed. Reference-counted on the heap,
// fixed at creation.
#pragma once

#include <windows.h>

#include <afx.h>
#include <wexa/status.h>

class CStatus final : public IStatusW, public IStatusCategory
{
public:
    // Count 1, the creator's reference, which passes to the caller.
    explicit CStatus(uint32_t uCode);
    CStatus(const CStatus&) = delete;
    CStatus& operator=(const CStatus&) = delete;

    HRESULT WXCALL QueryInterface(const IID& iid, void** ppv) override;
    ULONG WXCALL AddRef() override;
    ULONG WXCALL Release() override;

    const char* WXCALL GetText() override;
    uint32_t WXCALL GetCode() override;
    uint32_t WXCALL GetSubCode() override;
    const WXCHAR* WXCALL GetTextW() override;
    uint32_t WXCALL GetCategory() override;

private:
    ~CStatus() = default;

    LONG m_lRefCount = 1;
    uint32_t m_uSubCode = 0;
    uint32_t m_uCode;
    uint32_t m_uCategory = 0;
    CString m_sText;
    CStringW m_wsText;
};

// The reporting convention of operations with a status out-pointer: with an
// out-pointer, stores a new status of the code there (null when it cannot be
// allocated). Always returns false, the failing operation's result.
bool ReportStatus(IStatus** ppStatus, uint32_t uCode);
