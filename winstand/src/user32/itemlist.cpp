/*
 * Keeps an ordered list of texts, each with a data value, together with the index of the selected
 * entry, and answers item messages from it. A message number is first turned into an ItemMessage
 * kind by FindItemMessage, and HandleItemMessage then runs the matching list operation and returns
 * its result. Insertions and deletions shift the selected index so that it stays with its entry.
 * Failures come back as kErr, or kErrSpace when memory runs out while adding.
 */
#include "itemlist.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ansitext.h"

namespace winstand::user
{

// The sorted path bisects, so it relies on the entries already being in CompareNoCase order; an
// Insert at an arbitrary place can break that. A text equal to existing ones goes before them: "b"
// added to "a", "B", "c" lands at 1, and a selection on "B" moves from 1 to 2.
int ItemList::Add(LPCSTR pszText, bool bSorted)
{
    if (!bSorted)
        return Insert(-1, pszText);
    try
    {
        Item item{pszText != nullptr ? pszText : "", 0};
        // Before the first entry that is not less than the new text.
        auto it = std::lower_bound(m_items.begin(), m_items.end(), item,
                                   [](const Item& a, const Item& b) { return CompareNoCase(a.sText, b.sText) < 0; });
        const int iIndex = static_cast<int>(it - m_items.begin());
        m_items.insert(it, std::move(item));
        if (m_iSel >= iIndex)
            ++m_iSel;
        return iIndex;
    }
    catch (const std::bad_alloc&)
    {
        return kErrSpace;
    }
}

// An index of -1 appends, and Count() itself is also a valid place. The sort order is not looked
// at.
int ItemList::Insert(int iIndex, LPCSTR pszText)
{
    if (iIndex == -1)
        iIndex = Count();
    if (iIndex < 0 || iIndex > Count())
        return kErr;
    try
    {
        m_items.insert(m_items.begin() + iIndex, Item{pszText != nullptr ? pszText : "", 0});
    }
    catch (const std::bad_alloc&)
    {
        return kErrSpace;
    }
    // No selection is -1, which is below any valid index and so stays unchanged.
    if (m_iSel >= iIndex)
        ++m_iSel;
    return iIndex;
}

int ItemList::Delete(int iIndex)
{
    if (!Valid(iIndex))
        return kErr;
    m_items.erase(m_items.begin() + iIndex);
    // Deleting the selected entry leaves nothing selected; it does not pass to a neighbour.
    if (m_iSel == iIndex)
        m_iSel = -1;
    else if (m_iSel > iIndex)
        --m_iSel;
    return Count();
}

void ItemList::Reset()
{
    m_items.clear();
    m_iSel = -1;
}

bool ItemList::Select(int iIndex)
{
    if (!Valid(iIndex))
        return false;
    m_iSel = iIndex;
    return true;
}

// The search begins after iStart, wraps around and tries iStart itself last: with three entries
// and iStart 1 the order is 2, 0, 1. An invalid iStart becomes -1, so the walk begins at 0.
int ItemList::Find(int iStart, LPCSTR pszText, bool bExact) const
{
    if (pszText == nullptr || m_items.empty())
        return kErr;
    const std::string_view wanted(pszText);
    if (!Valid(iStart))
        iStart = -1;
    const int n = Count();
    for (int k = 1; k <= n; ++k)
    {
        const int i = (iStart + k) % n;
        std::string_view text(Text(i));
        // For a prefix search the entry is cut to the wanted length; a shorter entry stays whole.
        if (!bExact && text.size() > wanted.size())
            text = text.substr(0, wanted.size());
        if (CompareNoCase(text, wanted) == 0)
            return i;
    }
    return kErr;
}

// No buffer size is passed: pszDest must have room for the text and its NUL, one byte more than
// the length returned here and by GetTextLength.
int ItemList::CopyText(int iIndex, LPSTR pszDest) const
{
    if (!Valid(iIndex) || pszDest == nullptr)
        return kErr;
    const std::string& sText = Text(iIndex);
    std::memcpy(pszDest, sText.c_str(), sText.size() + 1);
    return static_cast<int>(sText.size());
}

// Nothing is returned for a number outside the table, so the caller can tell a foreign message
// from a failed one.
std::optional<ItemMessage> FindItemMessage(std::span<const ItemMessageNumber> numbers, UINT uMsg)
{
    for (const ItemMessageNumber& number : numbers)
        if (number.uMsg == uMsg)
            return number.kind;
    return std::nullopt;
}

LRESULT HandleItemMessage(ItemList& list, ItemMessage kind, WPARAM wParam, LPARAM lParam, bool bSorted)
{
    // Both parameters are converted before the kind is known, and each case uses only those that
    // it needs. Narrowing to int keeps a wParam of -1 as -1, which Insert takes as append and Find
    // as a start from the top.
    const int iIndex = static_cast<int>(wParam);
    const auto pszText = reinterpret_cast<LPCSTR>(lParam);
    switch (kind)
    {
    case ItemMessage::Add: return list.Add(pszText, bSorted);
    case ItemMessage::Insert: return list.Insert(iIndex, pszText);
    case ItemMessage::Delete: return list.Delete(iIndex);
    case ItemMessage::Count: return list.Count();
    case ItemMessage::Selection: return list.Selection();
    case ItemMessage::GetText: return list.CopyText(iIndex, reinterpret_cast<LPSTR>(lParam));
    case ItemMessage::GetTextLength:
        return list.Valid(iIndex) ? static_cast<LRESULT>(list.Text(iIndex).size()) : ItemList::kErr;
    case ItemMessage::GetData: return list.Valid(iIndex) ? list.Data(iIndex) : ItemList::kErr;
    case ItemMessage::SetData:
        if (!list.Valid(iIndex))
            return ItemList::kErr;
        list.SetData(iIndex, lParam);
        return TRUE;
    case ItemMessage::Find:
    case ItemMessage::FindExact: return list.Find(iIndex, pszText, kind == ItemMessage::FindExact);
    }
    return ItemList::kErr;
}

}  // namespace winstand::user
