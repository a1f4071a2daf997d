// The "SysHeader32" class: the column titles above a list, each with a
// title, a width, a format, an image index and an application value.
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
// One column as the messages set it. A new item starts from these defaults, and fields that the
// caller's mask leaves out keep them.
struct HeaderItem
{
    std::string sText;
    int cxy = 0;
    int fmt = HDF_LEFT;
    LPARAM lParam = 0;
    int iImage = 0;
};

// A position in items is the index that messages use, so an insertion or deletion renumbers the
// items behind it.
struct HeaderData : ControlData
{
    std::vector<HeaderItem> items;
};

// Copies just the fields named in src.mask, which serves both a new item and a partial update. The
// text goes first because it is the one step that can throw: a failed allocation then leaves the
// item as it was.
void Apply(HeaderItem& item, const HDITEMA& src)
{
    if ((src.mask & HDI_TEXT) != 0)
        item.sText = src.pszText != nullptr && src.pszText != LPSTR_TEXTCALLBACKA ? src.pszText : "";
    if ((src.mask & HDI_WIDTH) != 0)
        item.cxy = src.cxy;
    if ((src.mask & HDI_FORMAT) != 0)
        item.fmt = src.fmt;
    if ((src.mask & HDI_LPARAM) != 0)
        item.lParam = src.lParam;
    if ((src.mask & HDI_IMAGE) != 0)
        item.iImage = src.iImage;
}

// The reverse of Apply: dst.mask is the caller's request, and fields it does not name stay
// untouched.
void Fill(const HeaderItem& item, int iIndex, HDITEMA& dst)
{
    if ((dst.mask & HDI_TEXT) != 0)
        CopyTruncated(item.sText, dst.pszText, dst.cchTextMax);
    if ((dst.mask & HDI_WIDTH) != 0)
        dst.cxy = item.cxy;
    if ((dst.mask & HDI_FORMAT) != 0)
        dst.fmt = item.fmt;
    if ((dst.mask & HDI_LPARAM) != 0)
        dst.lParam = item.lParam;
    if ((dst.mask & HDI_IMAGE) != 0)
        dst.iImage = item.iImage;
    // No separate display order is kept, so the order reported is the index itself.
    if ((dst.mask & HDI_ORDER) != 0)
        dst.iOrder = iIndex;
}

LRESULT Handle(HeaderData& data, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    std::vector<HeaderItem>& items = data.items;
    const int iIndex = static_cast<int>(wParam);
    // The sign is tested before the cast to size_t, where -1 would become a huge number.
    const bool bValid = iIndex >= 0 && static_cast<size_t>(iIndex) < items.size();
    switch (uMsg)
    {
    case HDM_GETITEMCOUNT: return static_cast<LRESULT>(items.size());
    case HDM_INSERTITEMA:
    {
        const auto* pItem = reinterpret_cast<const HDITEMA*>(lParam);
        if (pItem == nullptr || iIndex < 0)
            return -1;
        // An index past the end appends.
        const size_t iAt = std::min(static_cast<size_t>(iIndex), items.size());
        // Filled completely before it enters the vector, so running out of memory for the text
        // adds no half-set item. With 3 items, index 10 inserts at 3 and returns 3.
        HeaderItem item;
        Apply(item, *pItem);
        items.insert(items.begin() + static_cast<ptrdiff_t>(iAt), std::move(item));
        return static_cast<LRESULT>(iAt);
    }
    case HDM_GETITEMA:
    {
        auto* pItem = reinterpret_cast<HDITEMA*>(lParam);
        if (pItem == nullptr || !bValid)
            return FALSE;
        Fill(items[static_cast<size_t>(iIndex)], iIndex, *pItem);
        return TRUE;
    }
    case HDM_SETITEMA:
    {
        const auto* pItem = reinterpret_cast<const HDITEMA*>(lParam);
        if (pItem == nullptr || !bValid)
            return FALSE;
        Apply(items[static_cast<size_t>(iIndex)], *pItem);
        return TRUE;
    }
    case HDM_DELETEITEM:
        if (!bValid)
            return FALSE;
        items.erase(items.begin() + iIndex);
        return TRUE;
    default: return 0;
    }
}
}  // namespace

LRESULT CALLBACK HeaderWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (uMsg == WM_NCCREATE)
    {
        AttachControl(hWnd, std::make_unique<HeaderData>());
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    if (HandleControlFont(hWnd, uMsg, wParam, lResult))
        return lResult;
    // Messages in this range end here, even those Handle does not know, which give 0.
    if (uMsg >= HDM_FIRST && uMsg < HDM_FIRST + 0x100)
    {
        // The answer if the callback does not run: -1 where 0 would be a valid count or index.
        lResult = uMsg == HDM_GETITEMCOUNT || uMsg == HDM_INSERTITEMA ? -1 : FALSE;
        try
        {
            WithControl<HeaderData>(hWnd,
                                    [&](Wnd&, HeaderData& data) { lResult = Handle(data, uMsg, wParam, lParam); });
        }
        catch (const std::bad_alloc&)
        {
            // Turns a failed allocation into the message's failure value, so that no exception
            // leaves the window procedure.
            lResult = uMsg == HDM_INSERTITEMA ? -1 : FALSE;
        }
        return lResult;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
}  // namespace winstand::comctl
