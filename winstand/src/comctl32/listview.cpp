// The "SysListView32" class: rows of texts (an item and its sub-items) under
// columns whose titles a "SysHeader32" child window keeps, as on Windows, so
// that the column titles are reached through the header like any child.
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
// Height in pixels given to the header window when it is created.
constexpr int kHeaderHeight = 20;

// A row does not know how many columns there are: texts may be shorter than the header's item
// count, and a missing entry reads as an empty text.
struct Row
{
    std::vector<std::string> texts;  // by sub-item; the item's own text first
    LPARAM lParam = 0;
};

struct ListViewData : ControlData
{
    // Null until Create has made the header; column messages fail while it is.
    HWND hHeader = nullptr;
    std::vector<Row> rows;
};

// Copies the handle out of the control's data, so that callers send their messages to the header
// outside the WithControl callback. Gives null when there is no data or no header yet.
HWND HeaderOf(HWND hWnd)
{
    HWND hHeader = nullptr;
    WithControl<ListViewData>(hWnd, [&](Wnd&, ListViewData& data) { hHeader = data.hHeader; });
    return hHeader;
}

// Handles WM_CREATE. The header is made in every view style, hidden where no titles are shown,
// because the columns are stored in it alone. A result of -1 makes the creation of the list window
// fail.
LRESULT Create(HWND hWnd, const CREATESTRUCTA& cs)
{
    RECT rc{};
    GetClientRect(hWnd, &rc);
    const auto dwStyle = static_cast<DWORD>(cs.style);
    // The view is compared as a whole masked value: LVS_LIST (3) contains the bit of LVS_REPORT
    // (1), so testing that bit alone would show the titles in list view too.
    const bool bShowHeader = (dwStyle & LVS_TYPEMASK) == LVS_REPORT && (dwStyle & LVS_NOCOLUMNHEADER) == 0;
    HWND hHeader = CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | HDS_HORZ | (bShowHeader ? WS_VISIBLE : 0), 0, 0,
                                   rc.right, kHeaderHeight, hWnd, nullptr, cs.hInstance, nullptr);
    if (hHeader == nullptr)
        return -1;
    WithControl<ListViewData>(hWnd, [&](Wnd&, ListViewData& data) { data.hHeader = hHeader; });
    return 0;
}

// A column description as the header's item description, and back.
HDITEMA ToHeaderItem(const LVCOLUMNA& col)
{
    // Starts zeroed, so the header sees just the mask bits set below. LVCF_SUBITEM has no
    // counterpart here; ColumnMessage answers it itself.
    HDITEMA hd{};
    if ((col.mask & LVCF_TEXT) != 0)
    {
        hd.mask |= HDI_TEXT;
        // The caller's own buffer is passed on. For a query the header therefore writes the text
        // straight into it, and nothing has to be copied back.
        hd.pszText = col.pszText;
        hd.cchTextMax = col.cchTextMax;
    }
    if ((col.mask & LVCF_WIDTH) != 0)
    {
        hd.mask |= HDI_WIDTH;
        hd.cxy = col.cx;
    }
    if ((col.mask & LVCF_FMT) != 0)
    {
        hd.mask |= HDI_FORMAT;
        // The justification values are the same in both controls, so the bits carry over:
        // LVCFMT_RIGHT (1) becomes 1 | HDF_STRING (0x4000) = 0x4001.
        hd.fmt = (col.fmt & HDF_JUSTIFYMASK) | HDF_STRING;
    }
    return hd;
}

// Column messages change two places, the header's items and the rows' texts. The header goes
// first, and the rows follow only when it has accepted the change, so a refused index leaves them
// alone.
LRESULT ColumnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    HWND hHeader = HeaderOf(hWnd);
    if (hHeader == nullptr)
        return uMsg == LVM_INSERTCOLUMNA ? -1 : FALSE;
    const int iColumn = static_cast<int>(wParam);
    switch (uMsg)
    {
    case LVM_INSERTCOLUMNA:
    {
        const auto* pCol = reinterpret_cast<const LVCOLUMNA*>(lParam);
        if (pCol == nullptr)
            return -1;
        HDITEMA hd = ToHeaderItem(*pCol);
        // The header limits an index past the end, so the rows must use the returned iAt and not
        // wParam: with 2 columns, inserting at 9 gives 2.
        const LRESULT iAt = SendMessageA(hHeader, HDM_INSERTITEMA, wParam, reinterpret_cast<LPARAM>(&hd));
        if (iAt >= 0)
            WithControl<ListViewData>(hWnd, [&](Wnd&, ListViewData& data) {
                // Keeps later texts under their columns: with iAt 1, {a, b, c} becomes {a, "", b,
                // c}. A row of one text needs no entry, since a missing one reads as empty.
                for (Row& row : data.rows)
                    if (static_cast<size_t>(iAt) < row.texts.size())
                        row.texts.insert(row.texts.begin() + iAt, std::string());
            });
        return iAt;
    }
    case LVM_GETCOLUMNA:
    {
        auto* pCol = reinterpret_cast<LVCOLUMNA*>(lParam);
        if (pCol == nullptr)
            return FALSE;
        // For a query just the mask and the text buffer matter; the width and format copied in
        // here are overwritten by the header's answer.
        HDITEMA hd = ToHeaderItem(*pCol);
        if (!SendMessageA(hHeader, HDM_GETITEMA, wParam, reinterpret_cast<LPARAM>(&hd)))
            return FALSE;
        if ((pCol->mask & LVCF_WIDTH) != 0)
            pCol->cx = hd.cxy;
        // Takes off HDF_STRING, which ToHeaderItem added and the caller never set.
        if ((pCol->mask & LVCF_FMT) != 0)
            pCol->fmt = hd.fmt & HDF_JUSTIFYMASK;
        // The sub-item number is not stored; a column's index serves as its sub-item.
        if ((pCol->mask & LVCF_SUBITEM) != 0)
            pCol->iSubItem = iColumn;
        return TRUE;
    }
    case LVM_SETCOLUMNA:
    {
        const auto* pCol = reinterpret_cast<const LVCOLUMNA*>(lParam);
        if (pCol == nullptr)
            return FALSE;
        HDITEMA hd = ToHeaderItem(*pCol);
        return SendMessageA(hHeader, HDM_SETITEMA, wParam, reinterpret_cast<LPARAM>(&hd));
    }
    case LVM_DELETECOLUMN:
    {
        if (!SendMessageA(hHeader, HDM_DELETEITEM, wParam, 0))
            return FALSE;
        // The header has checked the index by now, so iColumn is not negative. Rows too short to
        // have a text in that column stay as they are.
        WithControl<ListViewData>(hWnd, [&](Wnd&, ListViewData& data) {
            for (Row& row : data.rows)
                if (static_cast<size_t>(iColumn) < row.texts.size())
                    row.texts.erase(row.texts.begin() + iColumn);
        });
        return TRUE;
    }
    default: return 0;
    }
}

// Works on the rows alone, inside the WithControl callback of ListViewWndProc.
LRESULT ItemMessage(ListViewData& data, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    std::vector<Row>& rows = data.rows;
    // Meaningful for messages that carry the item in wParam. LVM_INSERTITEMA takes it from the
    // structure instead, so bValid is not used there.
    const int iItem = static_cast<int>(wParam);
    const bool bValid = iItem >= 0 && static_cast<size_t>(iItem) < rows.size();
    switch (uMsg)
    {
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(rows.size());
    case LVM_INSERTITEMA:
    {
        const auto* pItem = reinterpret_cast<const LVITEMA*>(lParam);
        // A row is created through its item, sub-item 0; texts for further sub-items are set
        // afterwards with LVM_SETITEMTEXTA.
        if (pItem == nullptr || pItem->iSubItem != 0 || pItem->iItem < 0)
            return -1;
        const size_t iAt = std::min(static_cast<size_t>(pItem->iItem), rows.size());
        Row row;
        // An entry is added even when no text is given, so a new row starts with its own text in
        // place, if empty.
        row.texts.emplace_back((pItem->mask & LVIF_TEXT) != 0 && pItem->pszText != nullptr &&
                                       pItem->pszText != LPSTR_TEXTCALLBACKA
                                   ? pItem->pszText
                                   : "");
        if ((pItem->mask & LVIF_PARAM) != 0)
            row.lParam = pItem->lParam;
        rows.insert(rows.begin() + static_cast<ptrdiff_t>(iAt), std::move(row));
        return static_cast<LRESULT>(iAt);
    }
    case LVM_DELETEITEM:
        if (!bValid)
            return FALSE;
        rows.erase(rows.begin() + iItem);
        return TRUE;
    case LVM_DELETEALLITEMS: rows.clear(); return TRUE;
    case LVM_GETITEMTEXTA:
    {
        auto* pItem = reinterpret_cast<LVITEMA*>(lParam);
        if (pItem == nullptr || !bValid || pItem->iSubItem < 0)
            return 0;
        const Row& row = rows[static_cast<size_t>(iItem)];
        const size_t iSub = static_cast<size_t>(pItem->iSubItem);
        return CopyTruncated(iSub < row.texts.size() ? row.texts[iSub] : std::string(), pItem->pszText,
                             pItem->cchTextMax);
    }
    case LVM_SETITEMTEXTA:
    {
        const auto* pItem = reinterpret_cast<const LVITEMA*>(lParam);
        if (pItem == nullptr || !bValid || pItem->iSubItem < 0)
            return FALSE;
        Row& row = rows[static_cast<size_t>(iItem)];
        const size_t iSub = static_cast<size_t>(pItem->iSubItem);
        // Grows the row on demand, with empty texts in the gap: setting sub-item 2 of {a} first
        // makes {a, "", ""}. The number of columns is not consulted.
        if (iSub >= row.texts.size())
            row.texts.resize(iSub + 1);
        row.texts[iSub] = pItem->pszText != nullptr && pItem->pszText != LPSTR_TEXTCALLBACKA ? pItem->pszText : "";
        return TRUE;
    }
    default: return 0;
    }
}
}  // namespace

LRESULT CALLBACK ListViewWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    switch (uMsg)
    {
    case WM_NCCREATE:
        // The data must be attached here, before WM_CREATE, because Create stores the header's
        // handle in it.
        AttachControl(hWnd, std::make_unique<ListViewData>());
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    case WM_CREATE: return lParam != 0 ? Create(hWnd, *reinterpret_cast<const CREATESTRUCTA*>(lParam)) : -1;
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(HeaderOf(hWnd));
    case LVM_INSERTCOLUMNA:
    case LVM_GETCOLUMNA:
    case LVM_SETCOLUMNA:
    case LVM_DELETECOLUMN:
        // Copying texts can run out of memory; the caller then gets the message's failure value,
        // -1 for an insertion because 0 is a valid index.
        try
        {
            return ColumnMessage(hWnd, uMsg, wParam, lParam);
        }
        catch (const std::bad_alloc&)
        {
            return uMsg == LVM_INSERTCOLUMNA ? -1 : FALSE;
        }
    case LVM_GETITEMCOUNT:
    case LVM_INSERTITEMA:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_GETITEMTEXTA:
    case LVM_SETITEMTEXTA:
        // Stands if the callback does not run. A count or text length of 0 then looks the same as
        // an empty list or text.
        lResult = uMsg == LVM_INSERTITEMA ? -1 : 0;
        try
        {
            WithControl<ListViewData>(
                hWnd, [&](Wnd&, ListViewData& data) { lResult = ItemMessage(data, uMsg, wParam, lParam); });
        }
        catch (const std::bad_alloc&)
        {
            lResult = uMsg == LVM_INSERTITEMA ? -1 : FALSE;
        }
        return lResult;
    default:
        // Font messages are not among the cases above, so they are offered to the shared handler
        // before the default procedure.
        if (HandleControlFont(hWnd, uMsg, wParam, lResult))
            return lResult;
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}
}  // namespace winstand::comctl
