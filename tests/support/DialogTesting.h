// What the dialog tests read off a running dialog and what they do to it,
// in plain Win32 calls, so that the same cases run on the stand-in and on
// user32 under Wine; and a host context that tells the user's language.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include <wexa/host.h>

#include "DialogDriver.h"

namespace wx_test
{

inline std::string TextOf(HWND hWnd)
{
    const int cch = ::GetWindowTextLengthA(hWnd);
    std::string s(static_cast<size_t>(cch) + 1, '\0');
    s.resize(static_cast<size_t>(::GetWindowTextA(hWnd, s.data(), cch + 1)));
    return s;
}

inline std::string ItemText(HWND hDlg, int iId)
{
    return TextOf(::GetDlgItem(hDlg, iId));
}

inline std::string EntryText(HWND hList, WPARAM i)
{
    const LRESULT cch = ::SendMessageA(hList, CB_GETLBTEXTLEN, i, 0);
    if (cch == CB_ERR)
        return "(no entry)";
    std::string s(static_cast<size_t>(cch) + 1, '\0');
    ::SendMessageA(hList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(cch));
    return s;
}

inline std::vector<std::string> Entries(HWND hDlg, int iId)
{
    const HWND hList = ::GetDlgItem(hDlg, iId);
    std::vector<std::string> entries;
    const LRESULT nCount = ::SendMessageA(hList, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < nCount; ++i)
        entries.push_back(EntryText(hList, static_cast<WPARAM>(i)));
    return entries;
}

// The selected entry's text, or "(none)".
inline std::string Selected(HWND hDlg, int iId)
{
    const HWND hList = ::GetDlgItem(hDlg, iId);
    const LRESULT iSel = ::SendMessageA(hList, CB_GETCURSEL, 0, 0);
    return iSel == CB_ERR ? "(none)" : EntryText(hList, static_cast<WPARAM>(iSel));
}

inline UINT CheckOf(HWND hDlg, int iId)
{
    return ::IsDlgButtonChecked(hDlg, iId);
}

inline bool IsItemEnabled(HWND hDlg, int iId)
{
    return ::IsWindowEnabled(::GetDlgItem(hDlg, iId)) != FALSE;
}

inline bool IsItemVisible(HWND hDlg, int iId)
{
    return (::GetWindowLongA(::GetDlgItem(hDlg, iId), GWL_STYLE) & WS_VISIBLE) != 0;
}

// Chooses entry i of a drop-down list with the keyboard, as a user would:
// the list gets the focus, Home goes to the first entry and Down onwards.
inline void ChooseEntry(HWND hDlg, int iId, int i)
{
    ::SetFocus(::GetDlgItem(hDlg, iId));
    PressKey(hDlg, VK_HOME);
    for (int k = 0; k < i; ++k)
        PressKey(hDlg, VK_DOWN);
}

inline RECT WindowRectOf(HWND hWnd)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

// An item's rectangle in its dialog's client coordinates.
inline RECT ItemRect(HWND hDlg, HWND hItem)
{
    RECT rc = WindowRectOf(hItem);
    ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// A host context that tells the user's language and nothing else.
class CLanguageHost : public IHostLanguage
{
public:
    explicit CLanguageHost(uint32_t uLanguageId) : m_uLanguageId(uLanguageId) {}
    HRESULT WXCALL QueryInterface(const IID& iid, void** ppv) override
    {
        if (IsEqualIID(iid, IID_IHostLanguage) || IsEqualIID(iid, IID_IUnknown))
        {
            *ppv = static_cast<IHostLanguage*>(this);
            AddRef();
            return WX_S_OK;
        }
        *ppv = nullptr;
        return WX_E_NOINTERFACE;
    }
    ULONG WXCALL AddRef() override { return static_cast<ULONG>(++m_lCount); }
    ULONG WXCALL Release() override { return static_cast<ULONG>(--m_lCount); }
    void WXCALL SetLanguageId(uint32_t uLanguageId) override { m_uLanguageId = uLanguageId; }
    uint32_t WXCALL GetLanguageId() override { return m_uLanguageId; }

    // References taken and not given back.
    LONG m_lCount = 0;

private:
    uint32_t m_uLanguageId;
};

// A host context without any host service.
class CBareHost : public IUnknown
{
public:
    HRESULT WXCALL QueryInterface(const IID& iid, void** ppv) override
    {
        *ppv = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown))
            return WX_E_NOINTERFACE;
        *ppv = this;
        return WX_S_OK;
    }
    ULONG WXCALL AddRef() override { return 1; }
    ULONG WXCALL Release() override { return 1; }
};

}  // namespace wx_test
