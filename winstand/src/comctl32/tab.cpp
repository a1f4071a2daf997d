// The "SysTabControl32" class: a row of tabs, each with a title, an image
// index, a state and an application value.
#include <commctrl.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "../user32/ansitext.h"
#include "../user32/control.h"
#include "controls.h"

using namespace winstand::user;

namespace winstand::comctl
{
namespace
{
// Keeps each control's tabs as a vector of records attached to its window and answers the TCM_
// messages from it. TabWndProc attaches the data on WM_NCCREATE, offers other messages to the
// shared font handling, and sends those in the tab range through WithControl to Handle. Handle
// takes the tab's index from wParam; Apply copies a caller's TCITEMA into a record and Fill copies
// a record back, both touching just the fields named in the caller's mask. Tab messages without a
// case of their own answer 0.
struct TabItem
{
    std::string sText;
    int iImage = -1;
    LPARAM lParam = 0;
    DWORD dwState = 0;
};

struct TabData : ControlData
{
    std::vector<TabItem> items;
};

void Apply(TabItem& item, const TCITEMA& src)
{
    // LPSTR_TEXTCALLBACK is a marker, not an address, so it must not be read as a string; like a
    // null pointer it stores an empty title.
    if ((src.mask & TCIF_TEXT) != 0)
        item.sText = src.pszText != nullptr && src.pszText != LPSTR_TEXTCALLBACKA ? src.pszText : "";
    if ((src.mask & TCIF_IMAGE) != 0)
        item.iImage = src.iImage;
    if ((src.mask & TCIF_PARAM) != 0)
        item.lParam = src.lParam;
    // Bits outside dwStateMask keep their value: old state 3, mask 1 and new state 0 give 2.
    if ((src.mask & TCIF_STATE) != 0)
        item.dwState = (item.dwState & ~src.dwStateMask) | (src.dwState & src.dwStateMask);
}

void Fill(const TabItem& item, TCITEMA& dst)
{
    if ((dst.mask & TCIF_TEXT) != 0)
        CopyTruncated(item.sText, dst.pszText, dst.cchTextMax);
    if ((dst.mask & TCIF_IMAGE) != 0)
        dst.iImage = item.iImage;
    if ((dst.mask & TCIF_PARAM) != 0)
        dst.lParam = item.lParam;
    if ((dst.mask & TCIF_STATE) != 0)
        dst.dwState = item.dwState & dst.dwStateMask;
}

LRESULT Handle(TabData& data, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    std::vector<TabItem>& items = data.items;
    const int iIndex = static_cast<int>(wParam);
    // Insertion does not use this test, since an index at or past the end is allowed there.
    const bool bValid = iIndex >= 0 && static_cast<size_t>(iIndex) < items.size();
    switch (uMsg)
    {
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(items.size());
    case TCM_INSERTITEMA:
    {
        const auto* pItem = reinterpret_cast<const TCITEMA*>(lParam);
        if (pItem == nullptr || iIndex < 0)
            return -1;
        // An index past the end appends.
        const size_t iAt = std::min(static_cast<size_t>(iIndex), items.size());
        // The state is set only by TCM_SETITEM: Windows ignores dwState and
        // dwStateMask on insertion.
        TCITEMA described = *pItem;
        described.mask &= ~static_cast<UINT>(TCIF_STATE);
        TabItem item;
        // The record is completed before the vector is touched, so running out of memory for the
        // title leaves the tabs as they were.
        Apply(item, described);
        items.insert(items.begin() + static_cast<ptrdiff_t>(iAt), std::move(item));
        return static_cast<LRESULT>(iAt);
    }
    case TCM_GETITEMA:
    {
        auto* pItem = reinterpret_cast<TCITEMA*>(lParam);
        if (pItem == nullptr || !bValid)
            return FALSE;
        Fill(items[static_cast<size_t>(iIndex)], *pItem);
        return TRUE;
    }
    case TCM_SETITEMA:
    {
        const auto* pItem = reinterpret_cast<const TCITEMA*>(lParam);
        if (pItem == nullptr || !bValid)
            return FALSE;
        Apply(items[static_cast<size_t>(iIndex)], *pItem);
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (!bValid)
            return FALSE;
        items.erase(items.begin() + iIndex);
        return TRUE;
    case TCM_DELETEALLITEMS: items.clear(); return TRUE;
    default: return 0;
    }
}
}  // namespace

LRESULT CALLBACK TabWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (uMsg == WM_NCCREATE)
    {
        AttachControl(hWnd, std::make_unique<TabData>());
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    if (HandleControlFont(hWnd, uMsg, wParam, lResult))
        return lResult;
    if (uMsg >= TCM_FIRST && uMsg < TCM_FIRST + 0x100)
    {
        try
        {
            WithControl<TabData>(hWnd, [&](Wnd&, TabData& data) { lResult = Handle(data, uMsg, wParam, lParam); });
        }
        catch (const std::bad_alloc&)
        {
            // No exception may leave a window procedure. A failed insertion answers -1 because 0
            // is the index of the first tab.
            lResult = uMsg == TCM_INSERTITEMA ? -1 : FALSE;
        }
        return lResult;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
}  // namespace winstand::comctl
