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

// Handles a list box message; false for a message that is no list box message.
bool HandleListMessage(ListBoxData& data, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    ItemList& list = data.list;
    const int iIndex = static_cast<int>(wParam);
    const auto pszText = reinterpret_cast<LPCSTR>(lParam);
    switch (uMsg)
    {
    case LB_ADDSTRING: lResult = list.Add(pszText, data.bSorted); return true;
    case LB_INSERTSTRING: lResult = list.Insert(iIndex, pszText); return true;
    case LB_DELETESTRING: lResult = list.Delete(iIndex); return true;
    case LB_RESETCONTENT:
        list.Reset();
        lResult = LB_OKAY;
        return true;
    case LB_GETCOUNT: lResult = list.Count(); return true;
    case LB_GETCURSEL: lResult = list.Selection(); return true;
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
    case LB_GETTEXT: lResult = list.CopyText(iIndex, reinterpret_cast<LPSTR>(lParam)); return true;
    case LB_GETTEXTLEN:
        lResult = list.Valid(iIndex) ? static_cast<LRESULT>(list.Text(iIndex).size()) : LB_ERR;
        return true;
    case LB_GETITEMDATA: lResult = list.Valid(iIndex) ? list.Data(iIndex) : LB_ERR; return true;
    case LB_SETITEMDATA:
        if (list.Valid(iIndex))
        {
            list.SetData(iIndex, lParam);
            lResult = TRUE;
        }
        else
        {
            lResult = LB_ERR;
        }
        return true;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: lResult = list.Find(iIndex, pszText, uMsg == LB_FINDSTRINGEXACT); return true;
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
