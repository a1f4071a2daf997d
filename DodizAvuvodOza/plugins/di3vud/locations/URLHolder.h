// The location of a target: the text the host gave, kept in wide and ANSI
// form. Only locations of the holder's own kind are taken; a refusal is
// explained with a status object. A part of the target, whose IUnknown
// operations are the target's.
#pragma once

#include <windows.h>

#include <afx.h>
#include <wexa/urlholder.h>

class CURLHolder : public IURLHolderW
{
public:
    // No location yet; takes only locations of the given kind.
    explicit CURLHolder(EURLKind eKind = eURLFile);
    CURLHolder(const CURLHolder&) = delete;
    CURLHolder& operator=(const CURLHolder&) = delete;

    // IURLHolder. Null text: false, the status out-pointer untouched. A text of
    // another kind: false, WX_STATUS_WRONG_URL_KIND in a given out-pointer, the
    // location as it was. The ANSI text is taken through its wide form.
    bool WXCALL SetURL(const char* pszURL, IStatus** ppStatus) override;
    const char* WXCALL GetURL() override;
    int32_t WXCALL GetURLKind() override;
    // IURLHolderW
    const WXCHAR* WXCALL GetURLW() override;
    bool WXCALL SetURLW(const WXCHAR* pszURL, IStatus** ppStatus) override;

    // The ANSI path that the owning target opens; empty while no location is set.
    const CString& GetPath() const { return m_sPath; }

protected:
    // Ends with the target that it is a part of.
    ~CURLHolder() = default;

private:
    // Either all three texts are empty, or m_wsURL holds a location of kind
    // m_eKind and m_sURL and m_sPath both hold its ANSI form.
    CString m_sURL;
    CStringW m_wsURL;
    EURLKind m_eKind;
    CString m_sPath;
};
