// The "ComboBox" class: a list of texts with item data and a selection, and
// a text field. A drop-down list (CBS_DROPDOWNLIST) shows the selected entry
// as its text and refuses WM_SETTEXT; the other kinds keep an edit text,
// which selecting an entry replaces.
#include <algorithm>
#include <climits>
#include <new>

#include "ansitext.h"
#include "control.h"
#include "controls.h"
#include "itemlist.h"

namespace winstand::user
{
namespace
{
struct ComboBoxData : ControlData
{
    ItemList list;
    bool bSorted = false;  // the style at creation decides, as on Windows
    bool bHasEdit = true;  // false for a drop-down list
    bool bDropped = false;
};

void SelectEntry(Wnd& wnd, ComboBoxData& data, int iIndex)
{
    if (!data.list.Select(iIndex))
        data.list.ClearSelection();
    if (data.bHasEdit)
        wnd.sText = data.list.Valid(iIndex) ? data.list.Text(iIndex) : std::string();
}

bool HandleComboMessage(Wnd& wnd, ComboBoxData& data, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    ItemList& list = data.list;
    const int iIndex = static_cast<int>(wParam);
    const auto pszText = reinterpret_cast<LPCSTR>(lParam);
    switch (uMsg)
    {
    case CB_ADDSTRING: lResult = list.Add(pszText, data.bSorted); return true;
    case CB_INSERTSTRING: lResult = list.Insert(iIndex, pszText); return true;
    case CB_DELETESTRING: lResult = list.Delete(iIndex); return true;
    case CB_RESETCONTENT:
        list.Reset();
        if (data.bHasEdit)
            wnd.sText.clear();
        lResult = CB_OKAY;
        return true;
    case CB_GETCOUNT: lResult = list.Count(); return true;
    case CB_GETCURSEL: lResult = list.Selection(); return true;
    case CB_SETCURSEL:
        // An index that names no entry (and -1) clears the selection and reports CB_ERR.
        SelectEntry(wnd, data, iIndex);
        lResult = list.Valid(iIndex) ? iIndex : CB_ERR;
        return true;
    case CB_SELECTSTRING:
        lResult = list.Find(iIndex, pszText, false);
        if (lResult != CB_ERR)
            SelectEntry(wnd, data, static_cast<int>(lResult));
        return true;
    case CB_GETLBTEXT: lResult = list.CopyText(iIndex, reinterpret_cast<LPSTR>(lParam)); return true;
    case CB_GETLBTEXTLEN:
        lResult = list.Valid(iIndex) ? static_cast<LRESULT>(list.Text(iIndex).size()) : CB_ERR;
        return true;
    case CB_GETITEMDATA: lResult = list.Valid(iIndex) ? list.Data(iIndex) : CB_ERR; return true;
    case CB_SETITEMDATA:
        if (list.Valid(iIndex))
        {
            list.SetData(iIndex, lParam);
            lResult = TRUE;
        }
        else
        {
            lResult = CB_ERR;
        }
        return true;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: lResult = list.Find(iIndex, pszText, uMsg == CB_FINDSTRINGEXACT); return true;
    case CB_SHOWDROPDOWN:
        data.bDropped = wParam != 0;
        lResult = TRUE;
        return true;
    case CB_GETDROPPEDSTATE: lResult = data.bDropped ? TRUE : FALSE; return true;
    case WM_GETTEXT:
        if (data.bHasEdit)
            return false;
        lResult = CopyTruncated(list.Valid(list.Selection()) ? list.Text(list.Selection()) : std::string(),
                                reinterpret_cast<LPSTR>(lParam), static_cast<int>(std::min<WPARAM>(wParam, INT_MAX)));
        return true;
    case WM_GETTEXTLENGTH:
        if (data.bHasEdit)
            return false;
        lResult = list.Valid(list.Selection()) ? static_cast<LRESULT>(list.Text(list.Selection()).size()) : 0;
        return true;
    case WM_SETTEXT:
        if (data.bHasEdit)
            return false;
        lResult = CB_ERR;
        return true;
    default: return false;
    }
}
}  // namespace

LRESULT CALLBACK ComboBoxWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (uMsg == WM_NCCREATE)
    {
        auto pData = std::make_unique<ComboBoxData>();
        if (const auto* pCreate = reinterpret_cast<const CREATESTRUCTA*>(lParam))
        {
            const auto dwStyle = static_cast<DWORD>(pCreate->style);
            pData->bSorted = (dwStyle & CBS_SORT) != 0;
            pData->bHasEdit = (dwStyle & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
        }
        AttachControl(hWnd, std::move(pData));
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    if (HandleControlFont(hWnd, uMsg, wParam, lResult))
        return lResult;
    const bool bComboMessage = uMsg >= CB_GETEDITSEL && uMsg <= CB_FINDSTRINGEXACT;
    if (bComboMessage || uMsg == WM_GETTEXT || uMsg == WM_GETTEXTLENGTH || uMsg == WM_SETTEXT)
    {
        bool bHandled = false;
        bool bFound = false;
        try
        {
            bFound = WithControl<ComboBoxData>(hWnd, [&](Wnd& wnd, ComboBoxData& data) {
                bHandled = HandleComboMessage(wnd, data, uMsg, wParam, lParam, lResult);
            });
        }
        catch (const std::bad_alloc&)
        {
            return CB_ERRSPACE;
        }
        if (!bFound && bComboMessage)
            return CB_ERR;
        if (bHandled)
            return lResult;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

}  // namespace winstand::user
