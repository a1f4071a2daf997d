// The "ListBox" class: a single-selection list of texts, each with an item
// datum; sorted on adding when made with LBS_SORT.
#include "control.h"
#include "controls.h"
#include "itemlist.h"

namespace winstand::user
{
namespace
{
struct ListBoxData : ControlData
{
    ItemList list;
    bool bSorted = false;  // the style at creation decides, as on Windows
};

constexpr ItemMessageNumber kListMessages[] = {
    {LB_ADDSTRING, ItemMessage::Add},
    {LB_INSERTSTRING, ItemMessage::Insert},
    {LB_DELETESTRING, ItemMessage::Delete},
    {LB_GETCOUNT, ItemMessage::Count},
    {LB_GETCURSEL, ItemMessage::Selection},
    {LB_GETTEXT, ItemMessage::GetText},
    {LB_GETTEXTLEN, ItemMessage::GetTextLength},
    {LB_GETITEMDATA, ItemMessage::GetData},
    {LB_SETITEMDATA, ItemMessage::SetData},
    {LB_FINDSTRING, ItemMessage::Find},
    {LB_FINDSTRINGEXACT, ItemMessage::FindExact},
};

// Handles a list box message; false for a message that is no list box message.
bool HandleListMessage(ListBoxData& data, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    ItemList& list = data.list;
    if (const auto kind = FindItemMessage(kListMessages, uMsg))
    {
        lResult = HandleItemMessage(list, *kind, wParam, lParam, data.bSorted);
        return true;
    }
    const int iIndex = static_cast<int>(wParam);
    const auto pszText = reinterpret_cast<LPCSTR>(lParam);
    switch (uMsg)
    {
    case LB_RESETCONTENT:
        list.Reset();
        lResult = LB_OKAY;
        return true;
    case LB_SETCURSEL:
        // -1 clears the selection and, as on Windows, reports LB_ERR.
        if (iIndex == -1)
        {
            list.ClearSelection();
            lResult = LB_ERR;
        }
        else
        {
            lResult = list.Select(iIndex) ? iIndex : LB_ERR;
        }
        return true;
    case LB_GETSEL: lResult = list.Valid(iIndex) ? (list.Selection() == iIndex ? 1 : 0) : LB_ERR; return true;
    case LB_SETSEL:
        // Only multiple-selection lists take LB_SETSEL.
        lResult = LB_ERR;
        return true;
    case LB_SELECTSTRING:
        lResult = list.Find(iIndex, pszText, false);
        if (lResult != LB_ERR)
            list.Select(static_cast<int>(lResult));
        return true;
    default: return false;
    }
}
}  // namespace

LRESULT CALLBACK ListBoxWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (uMsg == WM_NCCREATE)
    {
        auto pData = std::make_unique<ListBoxData>();
        if (const auto* pCreate = reinterpret_cast<const CREATESTRUCTA*>(lParam))
            pData->bSorted = (static_cast<DWORD>(pCreate->style) & LBS_SORT) != 0;
        AttachControl(hWnd, std::move(pData));
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    if (HandleControlFont(hWnd, uMsg, wParam, lResult))
        return lResult;
    // A list box keeps the arrows and characters: the dialog keys leave them.
    if (uMsg == WM_GETDLGCODE)
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (uMsg >= LB_ADDSTRING && uMsg <= LB_FINDSTRINGEXACT)
    {
        bool bHandled = false;
        const bool bFound = WithControl<ListBoxData>(
            hWnd, [&](Wnd&, ListBoxData& data) { bHandled = HandleListMessage(data, uMsg, wParam, lParam, lResult); });
        if (!bFound)
            return LB_ERR;
        if (bHandled)
            return lResult;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

}  // namespace winstand::user
