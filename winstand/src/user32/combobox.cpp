// The "ComboBox" class: a list of texts with item data and a selection, and
// a text field. A drop-down list (CBS_DROPDOWNLIST) shows the selected entry
// as its text and refuses WM_SETTEXT; the other kinds keep an edit text,
// which selecting an entry replaces.
#include <algorithm>
#include <climits>
#include <new>

#include "ansitext.h"
#include "control.h"
#include "dlgunits.h"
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
    int iSelectionOnOpen = -1;  // the entry to bring back when an open list is cancelled
    int cyList = 0;             // the height of the list, as the window was made
};

// Opens or closes a drop-down list from the keyboard: F4, Alt+Down and
// Alt+Up toggle it, Enter closes it with the entry chosen, Escape closes it
// with the entry it was opened on. The parent hears CBN_DROPDOWN before it
// opens, CBN_CLOSEUP after it closes and, on closing, CBN_SELENDOK or
// CBN_SELENDCANCEL (and CBN_SELCHANGE when Escape brings the entry back).
void ShowList(HWND hWnd, bool bShow, bool bKeep)
{
    bool bChanged = false;
    bool bRestored = false;
    HWND hParent = nullptr;
    LONG_PTR id = 0;
    WithControl<ComboBoxData>(hWnd, [&](Wnd& wnd, ComboBoxData& data) {
        if (data.bDropped == bShow)
            return;
        bChanged = true;
        hParent = wnd.hParent;
        id = wnd.id;
        data.bDropped = bShow;
        if (bShow)
        {
            data.iSelectionOnOpen = data.list.Selection();
        }
        else if (!bKeep && data.list.Selection() != data.iSelectionOnOpen)
        {
            if (!data.list.Select(data.iSelectionOnOpen))
                data.list.ClearSelection();
            bRestored = true;
        }
    });
    if (!bChanged || hParent == nullptr)
        return;
    auto notify = [&](WORD wCode) {
        SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), wCode), reinterpret_cast<LPARAM>(hWnd));
    };
    if (bShow)
    {
        notify(CBN_DROPDOWN);
        return;
    }
    notify(bKeep ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (bRestored)
        notify(CBN_SELCHANGE);
    notify(CBN_CLOSEUP);
}

bool IsDropped(HWND hWnd)
{
    return SendMessageA(hWnd, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

// The keys that open, close or choose in a drop-down list; false for the others.
bool HandleListKey(HWND hWnd, UINT uMsg, WPARAM vk)
{
    const bool bDropped = IsDropped(hWnd);
    if ((uMsg == WM_KEYDOWN && vk == VK_F4) || (uMsg == WM_SYSKEYDOWN && (vk == VK_DOWN || vk == VK_UP)))
    {
        ShowList(hWnd, !bDropped, true);
        return true;
    }
    if (uMsg == WM_KEYDOWN && bDropped && (vk == VK_RETURN || vk == VK_ESCAPE))
    {
        ShowList(hWnd, false, vk == VK_RETURN);
        return true;
    }
    return false;
}

// The height of a closed combo box, for the font of the dialog it is in:
// the line of the font and a margin, as Wine gives it for the dialogs' font
// (20 pixels for "MS Shell Dlg" at 8 points, a 12-pixel line).
constexpr LONG kClosedMargin = 8;
// The height of an entry of the list.
constexpr LONG kItemHeight = 13;

// The entry that a key of a closed drop-down list selects, or the current
// one when the key selects nothing else.
int EntryForKey(const ComboBoxData& data, WPARAM vk)
{
    const int n = data.list.Count();
    const int iSel = data.list.Selection();
    const int nPage = std::max(1, data.cyList / kItemHeight - 1);
    int iNew = iSel;
    switch (vk)
    {
    case VK_UP:
    case VK_LEFT: iNew = iSel < 0 ? 0 : iSel - 1; break;
    case VK_DOWN:
    case VK_RIGHT: iNew = iSel + 1; break;
    case VK_HOME: iNew = 0; break;
    case VK_END: iNew = n - 1; break;
    case VK_PRIOR: iNew = iSel < 0 ? 0 : iSel - nPage; break;
    case VK_NEXT: iNew = iSel < 0 ? 0 : iSel + nPage; break;
    default: return iSel;
    }
    return n == 0 ? -1 : std::clamp(iNew, 0, n - 1);
}

// Selects by keyboard in a closed drop-down list and tells the parent.
void SelectByKey(HWND hWnd, bool bChar, WPARAM wParam)
{
    bool bChanged = false;
    HWND hParent = nullptr;
    LONG_PTR id = 0;
    WithControl<ComboBoxData>(hWnd, [&](Wnd& wnd, ComboBoxData& data) {
        if (data.bHasEdit)
            return;
        int iNew = data.list.Selection();
        if (bChar)
        {
            // The next entry that begins with the character, wrapping around.
            const char szPrefix[2] = {static_cast<char>(wParam), '\0'};
            iNew = data.list.Find(data.list.Selection(), szPrefix, false);
        }
        else
        {
            iNew = EntryForKey(data, wParam);
        }
        if (iNew < 0 || iNew == data.list.Selection())
            return;
        data.list.Select(iNew);
        bChanged = true;
        hParent = wnd.hParent;
        id = wnd.id;
    });
    if (!bChanged || hParent == nullptr)
        return;
    for (const WORD wCode : {static_cast<WORD>(CBN_SELENDOK), static_cast<WORD>(CBN_SELCHANGE)})
        SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), wCode), reinterpret_cast<LPARAM>(hWnd));
}

void SelectEntry(Wnd& wnd, ComboBoxData& data, int iIndex)
{
    if (!data.list.Select(iIndex))
        data.list.ClearSelection();
    if (data.bHasEdit)
        wnd.sText = data.list.Valid(iIndex) ? data.list.Text(iIndex) : std::string();
}

constexpr ItemMessageNumber kComboMessages[] = {
    {CB_ADDSTRING, ItemMessage::Add},
    {CB_INSERTSTRING, ItemMessage::Insert},
    {CB_DELETESTRING, ItemMessage::Delete},
    {CB_GETCOUNT, ItemMessage::Count},
    {CB_GETCURSEL, ItemMessage::Selection},
    {CB_GETLBTEXT, ItemMessage::GetText},
    {CB_GETLBTEXTLEN, ItemMessage::GetTextLength},
    {CB_GETITEMDATA, ItemMessage::GetData},
    {CB_SETITEMDATA, ItemMessage::SetData},
    {CB_FINDSTRING, ItemMessage::Find},
    {CB_FINDSTRINGEXACT, ItemMessage::FindExact},
};

bool HandleComboMessage(Wnd& wnd, ComboBoxData& data, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    ItemList& list = data.list;
    const int iIndex = static_cast<int>(wParam);
    const auto pszText = reinterpret_cast<LPCSTR>(lParam);
    if (const auto kind = FindItemMessage(kComboMessages, uMsg))
    {
        lResult = HandleItemMessage(list, *kind, wParam, lParam, data.bSorted);
        return true;
    }
    switch (uMsg)
    {
    case CB_RESETCONTENT:
        list.Reset();
        if (data.bHasEdit)
            wnd.sText.clear();
        lResult = CB_OKAY;
        return true;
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
            pData->cyList = pCreate->cy;
        }
        AttachControl(hWnd, std::move(pData));
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    if (HandleControlFont(hWnd, uMsg, wParam, lResult))
        return lResult;
    switch (uMsg)
    {
    case WM_CREATE:
    {
        // In a dialog a drop-down box is as high as its closed field; the
        // height it was made with is its list's.
        SIZE units{};
        DWORD dwStyle = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE));
        if ((dwStyle & CBS_DROPDOWN) != 0 && DialogBaseUnits(GetParent(hWnd), units))
        {
            RECT rc{};
            GetWindowRect(hWnd, &rc);
            SetWindowPos(hWnd, nullptr, 0, 0, rc.right - rc.left, units.cy + kClosedMargin,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_GETDLGCODE:
    {
        // An open list takes Enter and Escape, which would otherwise be the dialog's.
        const auto* pMsg = reinterpret_cast<const MSG*>(lParam);
        const bool bListKey = pMsg != nullptr && pMsg->message == WM_KEYDOWN &&
                              (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) && IsDropped(hWnd);
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (bListKey ? DLGC_WANTMESSAGE : 0);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // A list that loses the focus closes with its entry chosen.
        if (uMsg == WM_KILLFOCUS)
            ShowList(hWnd, false, true);
        // The parent hears when the box gains and loses the focus.
        if (const HWND hParent = GetParent(hWnd))
            SendMessageA(hParent, WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(hWnd), uMsg == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS),
                         reinterpret_cast<LPARAM>(hWnd));
        return 0;
    case WM_KEYDOWN:
        if (!HandleListKey(hWnd, uMsg, wParam))
            SelectByKey(hWnd, false, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (HandleListKey(hWnd, uMsg, wParam))
            return 0;
        break;
    case WM_CHAR: SelectByKey(hWnd, true, wParam); return 0;
    default: break;
    }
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
