// The texts of one language, read from the module's localised text table,
// and their application to dialog windows. Texts are translated by their
// English wording.
#pragma once

#include <windows.h>

#include <cstddef>

#include <afx.h>
#include <afxtempl.h>

class CLocaliser
{
public:
    // Takes the three-letter code of a language and the bytes of a text table;
    // reads the English section and the language's section once.
    CLocaliser(const char* pszLang, const void* pTable, size_t cbTable);
    CLocaliser(const CLocaliser&) = delete;
    CLocaliser& operator=(const CLocaliser&) = delete;

    // The language's form of pszText, or the text less its ampersands when
    // there is none. Does nothing when either argument is null.
    void Translate(const char* pszText, CString* pResult) const;
    // The translation of the module's built-in text nId; leaves sResult as it
    // was when the module has no such text.
    void LoadText(UINT nId, CString& sResult) const;
    // Translates the window's text, its list, tab and header items, and then
    // every child window, depth first.
    void LocaliseWindow(HWND hWnd) const;

    const CString& GetLang() const { return m_sLang; }

private:
    CString m_sLang;
    CArray<CString> m_asEnglish;  // entries of [ENU], by entry number
    CArray<CString> m_asLang;     // entries of the language's own section
};

// The three-letter code of a Windows language identifier ("ENU" when unlisted).
const char* LanguageCodeOf(LANGID wLanguageId);

// A localiser for the language, reading the module's text table resource;
// null when the table cannot be found or memory cannot be had. The caller owns it.
CLocaliser* CreateLocaliser(LANGID wLanguageId);
