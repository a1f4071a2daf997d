// A status object: why an operation failed. Reference-counted on the heap,
// fixed at creation.
#pragma once

#include <windows.h>

#include <afx.h>
#include <wexa/status.h>

#include "ComObject.h"
#include "InterfaceTable.h"

class CStatus final : public TComObject<CStatus, THeapCount, IStatusW, IStatusCategory>
{
public:
    // Count 1, the creator's reference, which passes to the caller.
    explicit CStatus(uint32_t uCode);

    // The category interface exists only while there is a category.
    bool HasCategory() const { return m_uCategory != 0; }
    using TInterfaces = TInterfaceTable<TEntry<IUnknown, IStatusW>, TEntry<IStatus, IStatusW>,
                                        TEntryWhile<&CStatus::HasCategory, IStatusCategory>>;

    const char* WXCALL GetText() override;
    uint32_t WXCALL GetCode() override;
    uint32_t WXCALL GetSubCode() override;
    const WXCHAR* WXCALL GetTextW() override;
    uint32_t WXCALL GetCategory() override;

private:
    friend class TComObject<CStatus, THeapCount, IStatusW, IStatusCategory>;
    ~CStatus() = default;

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
