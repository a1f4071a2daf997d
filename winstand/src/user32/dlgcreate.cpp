// Dialogs made from templates: the dialog window, its font, its controls
// (in template order, which is their z-order and so their tab order),
// WM_INITDIALOG and the first focus.
#include "dlgcreate.h"

#include <algorithm>

#include "dlgdata.h"
#include "dlgfocus.h"
#include "dlgtemplate.h"
#include "dlgunits.h"
#include "wndtable.h"

namespace winstand::user
{
namespace
{
// Builds a dialog window from a template in memory or in a module's resources. MakeDialog parses
// the template, converts dialog units to pixels, creates the frame hidden, fills its DialogData
// and creates the controls. Only then does it send WM_INITDIALOG, set the focus and show the
// window, so the dialog procedure finds its controls in place. Application code runs during these
// messages and may destroy the dialog, hence the repeated IsWindow checks.
constexpr LONG kScreenWidth = 1024;
constexpr LONG kScreenHeight = 768;

// The class of an item given by number: the predefined control classes.
LPCSTR ItemClass(const TemplateName& name)
{
    // The returned pointer belongs to the template's string, so the item must outlive its use.
    if (!name.bOrdinal)
        return name.sName.c_str();
    switch (name.wOrdinal)
    {
    case 0x0080: return "Button";
    case 0x0081: return "Edit";
    case 0x0082: return "Static";
    case 0x0083: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
    default: return MAKEINTATOM(name.wOrdinal);
    }
}

HFONT MakeFont(const DialogTemplate& dialog)
{
    LOGFONTA lf{};
    // Points become pixels at 96 per inch: 9 points give 9 * 96 / 72 = 12. The minus sign asks for
    // character height rather than cell height.
    lf.lfHeight = -ScaleRounded(dialog.wPointSize, 96, 72);
    lf.lfWeight = dialog.wWeight;
    lf.lfItalic = dialog.bItalic;
    lf.lfCharSet = dialog.bCharSet;
    // A longer name is cut to leave one byte for the terminator, which the zeroed structure
    // supplies.
    const size_t cch = std::min(dialog.sFaceName.size(), sizeof lf.lfFaceName - 1);
    std::copy_n(dialog.sFaceName.begin(), cch, lf.lfFaceName);
    return CreateFontIndirectA(&lf);
}

// The dialog's window rectangle: the template gives the client area, in
// dialog units, relative to the owner's client area (or the parent's for a
// child dialog); a top-level dialog is kept on the screen.
RECT DialogRect(const DialogTemplate& dialog, DWORD dwStyle, DWORD dwExStyle, SIZE units, HWND hParent)
{
    // A dialog unit is a quarter of the base width or an eighth of the base height: with units of
    // 7 by 16, 200 by 100 becomes 350 by 200 pixels.
    RECT rc{0, 0, ScaleRounded(dialog.cx, units.cx, 4), ScaleRounded(dialog.cy, units.cy, 8)};
    AdjustWindowRectEx(&rc, dwStyle, FALSE, dwExStyle);
    const LONG cx = rc.right - rc.left;
    const LONG cy = rc.bottom - rc.top;
    POINT pt{ScaleRounded(dialog.x, units.cx, 4), ScaleRounded(dialog.y, units.cy, 8)};
    const bool bChild = (dwStyle & WS_CHILD) != 0;
    if (!bChild && (dwStyle & DS_CENTER) != 0)
    {
        pt = POINT{(kScreenWidth - cx) / 2, (kScreenHeight - cy) / 2};
    }
    else
    {
        // A child's position stays relative to its parent, and DS_ABSALIGN means that the template
        // already gives screen coordinates.
        if (!bChild && hParent != nullptr && (dwStyle & DS_ABSALIGN) == 0)
            ClientToScreen(hParent, &pt);
        // AdjustWindowRectEx grew the rectangle outwards from 0,0, so left and top are the frame's
        // negative offsets; adding them puts the client area, not the frame, at the template's
        // point.
        pt.x += rc.left;
        pt.y += rc.top;
    }
    if (!bChild)
    {
        // Limiting to 0 comes last, so the left edge of an oversized dialog stays visible: a width
        // of 1100 gives at most 1024 - 1100 = -76, then 0.
        pt.x = std::max<LONG>(std::min<LONG>(pt.x, kScreenWidth - cx), 0);
        pt.y = std::max<LONG>(std::min<LONG>(pt.y, kScreenHeight - cy), 0);
    }
    return RECT{pt.x, pt.y, pt.x + cx, pt.y + cy};
}

// On false, the controls made so far still exist and go when the caller destroys the dialog.
bool MakeItems(HWND hDlg, HINSTANCE hInstance, const DialogTemplate& dialog, SIZE units, HFONT hFont)
{
    for (const DialogItemTemplate& item : dialog.items)
    {
        // For a child window the menu argument carries the control's id. WS_EX_NOPARENTNOTIFY
        // spares the dialog a WM_PARENTNOTIFY for each control created or destroyed.
        const HWND hItem = CreateWindowExA(
            item.dwExStyle | WS_EX_NOPARENTNOTIFY, ItemClass(item.className), item.text.AsArgument(),
            item.dwStyle | WS_CHILD, ScaleRounded(item.x, units.cx, 4), ScaleRounded(item.y, units.cy, 8),
            ScaleRounded(item.cx, units.cx, 4), ScaleRounded(item.cy, units.cy, 8), hDlg,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), hInstance, const_cast<void*>(item.pCreationData));
        if (hItem == nullptr)
        {
            if ((dialog.dwStyle & DS_NOFAILCREATE) != 0)
                continue;
            return false;
        }
        if (hFont != nullptr)
            SendMessageA(hItem, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        // The template's default button is the dialog's, whichever button
        // has the focus later.
        if ((SendMessageA(hItem, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0)
            WithDialog(hDlg, [&](Wnd&, DialogData& data) {
                // The first default push button wins, and DM_GETDEFID then reports its id without
                // asking the buttons.
                if (data.idDefault == 0)
                    data.idDefault = static_cast<WORD>(item.id);
            });
    }
    return true;
}
}  // namespace

HWND MakeDialog(HINSTANCE hInstance, const void* pTemplate, size_t cbTemplate, HWND hParent, DLGPROC pfnDlgProc,
                LPARAM lInitParam, bool bModal, HWND hModalOwner)
{
    DialogTemplate dialog;
    if (!ReadDialogTemplate(pTemplate, cbTemplate, dialog))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (dialog.menu.bPresent || dialog.className.bPresent)
    {
        // The stand-in has no menus, and makes dialogs of its own class only.
        SetLastError(dialog.menu.bPresent ? ERROR_INVALID_MENU_HANDLE : ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    DWORD dwStyle = dialog.dwStyle;
    DWORD dwExStyle = dialog.dwExStyle;
    if ((dwStyle & DS_MODALFRAME) != 0)
        dwExStyle |= WS_EX_DLGMODALFRAME;
    // Lets tab navigation of an enclosing dialog go into this one's controls.
    if ((dwStyle & DS_CONTROL) != 0)
        dwExStyle |= WS_EX_CONTROLPARENT;
    const SIZE units = dialog.bHasFont ? BaseUnitsOfFont(dialog.wPointSize) : SIZE{kSystemBaseUnitX, kSystemBaseUnitY};
    const RECT rc = DialogRect(dialog, dwStyle, dwExStyle, units, hParent);

    // WS_VISIBLE is held back so that the dialog does not appear before its controls exist; the
    // template's own style decides at the end.
    const HWND hDlg =
        CreateWindowExA(dwExStyle, WC_DIALOG, dialog.sTitle.c_str(), dwStyle & ~WS_VISIBLE, rc.left, rc.top,
                        rc.right - rc.left, rc.bottom - rc.top, hParent, nullptr, hInstance, nullptr);
    if (hDlg == nullptr)
        return nullptr;
    // Set only after creation, so the application's procedure does not see the creation messages.
    // DefDlgProcA has handled WM_NCCREATE by then and attached the DialogData that is filled next.
    SetWindowLongPtrA(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(pfnDlgProc));
    HFONT hFont = dialog.bHasFont ? MakeFont(dialog) : nullptr;
    WithDialog(hDlg, [&](Wnd&, DialogData& data) {
        data.baseUnits = units;
        // Two fields, because WM_SETFONT can replace hFont, while hOwnFont remembers the font to
        // delete at WM_NCDESTROY.
        data.hOwnFont = hFont;
        data.hFont = hFont;
        data.bModal = bModal;
    });
    // A modal dialog's owner takes no input while the dialog runs.
    if (hModalOwner != nullptr && IsWindowEnabled(hModalOwner))
    {
        EnableWindow(hModalOwner, FALSE);
        // Recorded only if the owner was enabled before, so an owner that was already disabled is
        // not taken for one that this dialog disabled.
        WithDialog(hDlg, [&](Wnd&, DialogData& data) { data.hDisabledOwner = hModalOwner; });
    }
    if (hFont != nullptr)
        SendMessageA(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    if (!MakeItems(hDlg, hInstance, dialog, units, hFont))
    {
        // Saved because the cleanup calls can overwrite the error of the control that failed.
        const DWORD dwError = GetLastError();
        if (hModalOwner != nullptr)
            EnableWindow(hModalOwner, TRUE);
        // Takes the controls made so far with it, and the template's font through WM_NCDESTROY.
        DestroyWindow(hDlg);
        SetLastError(dwError);
        return nullptr;
    }

    // Only a proposal for the dialog procedure, which may disable, hide or destroy this control;
    // the tab stop is therefore looked up again afterwards.
    const HWND hFirst = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    // DefDlgProcA returns the procedure's own answer for this message, not DWLP_MSGRESULT.
    const LRESULT lSetFocus = SendMessageA(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(hFirst), lInitParam);
    if (!IsWindow(hDlg))
        return nullptr;
    // TRUE: the dialog manager gives the focus to the first tab stop; FALSE:
    // the procedure set it itself.
    if (lSetFocus != 0)
        if (const HWND hFocus = GetNextDlgTabItem(hDlg, nullptr, FALSE))
            SetDialogFocus(hDlg, hFocus);
    if ((dialog.dwStyle & WS_VISIBLE) != 0 && IsWindow(hDlg))
        ShowWindow(hDlg, SW_SHOWNORMAL);
    // Showing the window sends messages too, and a handler may have destroyed it.
    return IsWindow(hDlg) ? hDlg : nullptr;
}

bool ModuleDialogTemplate(HINSTANCE hInstance, LPCSTR pszName, const void*& pTemplate, size_t& cbTemplate)
{
    const HRSRC hRes = FindResourceA(hInstance, pszName, RT_DIALOG);
    if (hRes == nullptr)
        return false;
    const HGLOBAL hData = LoadResource(hInstance, hRes);
    // The bytes belong to the module, so they are not freed and stay valid only while it is
    // loaded.
    pTemplate = hData != nullptr ? LockResource(hData) : nullptr;
    cbTemplate = SizeofResource(hInstance, hRes);
    return pTemplate != nullptr;
}

}  // namespace winstand::user

using namespace winstand::user;

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    // A template in memory comes without a length, so SIZE_MAX sets no bound on reading; false and
    // null make the dialog modeless with no owner to disable.
    return MakeDialog(hInstance, lpTemplate, SIZE_MAX, hWndParent, lpDialogFunc, dwInitParam, false, nullptr);
}

HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam)
{
    const void* pTemplate = nullptr;
    size_t cbTemplate = 0;
    if (!ModuleDialogTemplate(hInstance, lpTemplateName, pTemplate, cbTemplate))
        return nullptr;
    // Here the resource's size limits how far the template is read.
    return MakeDialog(hInstance, pTemplate, cbTemplate, hWndParent, lpDialogFunc, dwInitParam, false, nullptr);
}
