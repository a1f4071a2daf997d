// The entries and the selection of a list box, shared by the combo box's
// list. Single selection; indexes and results as the list box messages
// report them (LB_ERR and CB_ERR are both -1).
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace winstand::user
{

class ItemList
{
public:
    static constexpr int kErr = -1;
    static constexpr int kErrSpace = -2;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    const std::string& Text(int i) const { return m_items[static_cast<size_t>(i)].sText; }
    LPARAM Data(int i) const { return m_items[static_cast<size_t>(i)].data; }
    void SetData(int i, LPARAM data) { m_items[static_cast<size_t>(i)].data = data; }
    int Selection() const { return m_iSel; }

    // Appends, or inserts in order ignoring case when bSorted; the new index.
    int Add(LPCSTR pszText, bool bSorted);
    // Inserts at the index (-1: at the end) without sorting; the new index,
    // or kErr when the index is past the end.
    int Insert(int iIndex, LPCSTR pszText);
    // The number of entries left, or kErr. The selection follows its entry
    // and is cleared when its entry goes.
    int Delete(int iIndex);
    void Reset();
    // Selects an entry; false, and the selection unchanged, for an index
    // that names no entry.
    bool Select(int iIndex);
    void ClearSelection() { m_iSel = -1; }
    // The first entry after iStart (wrapping around; -1: from the start)
    // whose text equals, or begins with, the text ignoring case; or kErr.
    int Find(int iStart, LPCSTR pszText, bool bExact) const;
    // Copies entry i's whole text and a NUL; its length, or kErr.
    int CopyText(int iIndex, LPSTR pszDest) const;

private:
    struct Item
    {
        std::string sText;
        LPARAM data = 0;
    };
    std::vector<Item> m_items;
    int m_iSel = -1;
};

// The messages on the entries that list boxes and combo boxes share, each
// class under its own numbers (LB_ADDSTRING, CB_ADDSTRING, ...).
enum class ItemMessage
{
    Add,
    Insert,
    Delete,
    Count,
    Selection,
    GetText,
    GetTextLength,
    GetData,
    SetData,
    Find,
    FindExact,
};

struct ItemMessageNumber
{
    UINT uMsg;
    ItemMessage kind;
};

// The shared message that the class's number stands for, if any.
std::optional<ItemMessage> FindItemMessage(std::span<const ItemMessageNumber> numbers, UINT uMsg);
// The answer to a shared message, as both classes give it (bSorted: the
// list was made sorted, for Add).
LRESULT HandleItemMessage(ItemList& list, ItemMessage kind, WPARAM wParam, LPARAM lParam, bool bSorted);

}  // namespace winstand::user
