// The walk that translates a window and everything in it: its own text, the
// entries of its unsorted lists, the titles of its tabs and header columns,
// and then, depth first, every child window. Every text is translated by its
// English wording; no control is looked up by its id.
#include "Localiser.h"

#include <afxwin.h>
#include <commctrl.h>

#include <new>
#include <vector>

namespace
{

constexpr int k_cchWindowText = 1000;
constexpr int k_cchClassName = 1000;
constexpr int k_cchItemText = 9999;

// The text in the localiser's language; the text as it was should the
// translation fail for want of memory.
CString TranslatedText(const CLocaliser& localiser, const char* pszText)
{
    CString sResult(pszText);
    localiser.Translate(pszText, &sResult);
    return sResult;
}

// Step 1: the window's own text, set again also when it stays the same.
void LocaliseOwnText(const CLocaliser& localiser, HWND hWnd)
{
    char szText[k_cchWindowText] = "";
    ::GetWindowTextA(hWnd, szText, k_cchWindowText);
    const CString sText = TranslatedText(localiser, szText);
    ::SetWindowTextA(hWnd, sText);
}

// What tells a combo box from a list box here: how an entry's text is read,
// and when the noted selection is restored (the combo box's as its entry is
// replaced, the list box's once at the end, also for a list without entries).
template <class TList>
struct TListKind;

template <>
struct TListKind<CComboBox>
{
    static void GetEntry(const CComboBox& list, int i, CString& sEntry) { list.GetLBText(i, sEntry); }
    static constexpr bool k_bSelectAtEnd = false;
};

template <>
struct TListKind<CListBox>
{
    static void GetEntry(const CListBox& list, int i, CString& sEntry) { list.GetText(i, sEntry); }
    static constexpr bool k_bSelectAtEnd = true;
};

// Each entry is replaced by its translation at the same index, with the item
// data it had, and the selected entry is selected again.
template <class TList>
void LocaliseListEntries(const CLocaliser& localiser, HWND hWnd)
{
    using TKind = TListKind<TList>;
    auto* pList = dynamic_cast<TList*>(CWnd::FromHandle(hWnd));
    if (pList == nullptr)
        return;
    const int iSel = pList->GetCurSel();
    const int nCount = pList->GetCount();
    for (int i = 0; i < nCount; ++i)
    {
        CString sEntry;
        TKind::GetEntry(*pList, i, sEntry);
        const CString sTranslated = TranslatedText(localiser, sEntry);
        const DWORD_PTR dwData = pList->GetItemData(i);
        pList->DeleteString(static_cast<UINT>(i));
        pList->InsertString(i, sTranslated);
        pList->SetItemData(i, dwData);
        if (!TKind::k_bSelectAtEnd && i == iSel)
            pList->SetCurSel(i);
    }
    if (TKind::k_bSelectAtEnd)
        pList->SetCurSel(iSel);
}

// The tab control's and the header control's items: each item's text is
// asked for alone and set alone, so its other attributes stay. An item whose
// text cannot be read is left as it is.
template <class TItem, UINT uTextMask, UINT uGetCount, UINT uGetItem, UINT uSetItem>
void LocaliseItemTexts(const CLocaliser& localiser, HWND hWnd)
{
    const int nCount = static_cast<int>(::SendMessageA(hWnd, uGetCount, 0, 0));
    if (nCount <= 0)
        return;
    std::vector<char> buffer(k_cchItemText);
    for (int i = 0; i < nCount; ++i)
    {
        TItem item{};
        item.mask = uTextMask;
        buffer[0] = '\0';
        item.pszText = buffer.data();
        item.cchTextMax = k_cchItemText;
        if (!::SendMessageA(hWnd, uGetItem, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) ||
            item.pszText == nullptr)
            continue;
        const CString sTranslated = TranslatedText(localiser, item.pszText);
        item.mask = uTextMask;
        item.pszText = const_cast<char*>(sTranslated.GetString());
        ::SendMessageA(hWnd, uSetItem, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

bool IsClass(const char* pszClass, const char* pszWanted)
{
    return CString(pszClass).CompareNoCase(pszWanted) == 0;
}

}  // namespace

void CLocaliser::LocaliseWindow(HWND hWnd) const
{
    try
    {
        LocaliseOwnText(*this, hWnd);

        char szClass[k_cchClassName] = "";
        ::GetClassNameA(hWnd, szClass, k_cchClassName);
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
        if (IsClass(szClass, "COMBOBOX") && (dwStyle & CBS_SORT) == 0)
            LocaliseListEntries<CComboBox>(*this, hWnd);
        if (IsClass(szClass, "LISTBOX") && (dwStyle & LBS_SORT) == 0)
            LocaliseListEntries<CListBox>(*this, hWnd);
        if (IsClass(szClass, "SysTabControl32"))
            LocaliseItemTexts<TCITEMA, TCIF_TEXT, TCM_GETITEMCOUNT, TCM_GETITEMA, TCM_SETITEMA>(*this, hWnd);
        if (IsClass(szClass, "SysHeader32"))
            LocaliseItemTexts<HDITEMA, HDI_TEXT, HDM_GETITEMCOUNT, HDM_GETITEMA, HDM_SETITEMA>(*this, hWnd);
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory: this window stays as far as it got; the walk goes on.
    }

    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        LocaliseWindow(hChild);
}
