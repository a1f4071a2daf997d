// The file extensions that a component's targets write, each in wide and ANSI
// form, built once from a comma-separated list. A part of the component,
// whose IUnknown operations are the component's.
#pragma once

#include <windows.h>

#include <afx.h>
#include <afxtempl.h>
#include <wexa/extenum.h>

// One extension, without a leading dot.
struct SExt
{
    CStringW wsExt;  // as written in the list
    CString sExt;    // converted with the thread's ANSI code page
};

class CExtEnum : public IExtEnumW
{
public:
    // The list is letters and digits separated by single commas ("mp3,wav").
    // Any other character, an empty entry or a list that ends in something
    // other than a letter or digit ends it: the entries before that are kept.
    explicit CExtEnum(const WXCHAR* pszList);
    CExtEnum(const CExtEnum&) = delete;
    CExtEnum& operator=(const CExtEnum&) = delete;

    // IExtEnum. Read-only after construction; texts live as long as the enumerator.
    int32_t WXCALL GetExtCount() override;
    // Null when the index is negative or not below the count.
    const char* WXCALL GetExt(int32_t iIndex) override;
    // IExtEnumW
    const WXCHAR* WXCALL GetExtW(int32_t iIndex) override;

protected:
    // Ends with the component that it is a part of.
    ~CExtEnum() = default;

private:
    bool IsValidIndex(int32_t iIndex) const { return iIndex >= 0 && iIndex < m_aExt.GetSize(); }

    CArray<SExt> m_aExt;
};
