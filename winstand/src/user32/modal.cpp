// Modal dialogs: the dialog runs its own message loop until EndDialog, with
// its owner disabled meanwhile.
//
// A modal dialog needs something to end it. On the stand-in, which has no
// display of its own, that is an attached front end (winstand/frontend.h),
// whose user ends it, or the calling thread's own queue: a timer, or a
// message that already waits. With none of these, DialogBox fails at once with
// ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION (what Windows gives a program
// that cannot show a window to a user) and returns -1, so that a program
// without a user never hangs.
#include <winstand/frontend.h>

#include "dlgcreate.h"
#include "dlgdata.h"
#include "queue.h"

using namespace winstand::user;

namespace
{
INT_PTR RunModal(HWND hDlg, HWND hOwner)
{
    DWORD dwStyle = static_cast<DWORD>(GetWindowLongA(hDlg, GWL_STYLE));
    bool bShowPending = (dwStyle & WS_VISIBLE) == 0;
    auto ended = [&] {
        bool bEnded = true;
        WithDialog(hDlg, [&](Wnd&, DialogData& data) { bEnded = data.bEnded; });
        return bEnded;
    };
    MSG msg{};
    while (!ended())
    {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // The queue is empty: the dialog shows itself the first time, and
            // the owner hears that the dialog waits for input.
            if (bShowPending)
            {
                bShowPending = false;
                ShowWindow(hDlg, SW_SHOWNORMAL);
                SetActiveWindow(hDlg);
            }
            if (hOwner != nullptr && (dwStyle & DS_NOIDLEMSG) == 0)
                SendMessageA(hOwner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hDlg));
            if (ended())
                break;
            const BOOL bGot = GetMessageA(&msg, nullptr, 0, 0);
            if (bGot == 0)
            {
                // WM_QUIT ends the dialog and stays for the loop outside.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (bGot == -1)
                break;
        }
        if (!IsDialogMessageA(hDlg, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!IsWindow(hDlg))
            return 0;
    }
    INT_PTR nResult = 0;
    HWND hDisabledOwner = nullptr;
    WithDialog(hDlg, [&](Wnd&, DialogData& data) {
        nResult = data.nResult;
        hDisabledOwner = std::exchange(data.hDisabledOwner, nullptr);
    });
    if (hDisabledOwner != nullptr)
        EnableWindow(hDisabledOwner, TRUE);
    DestroyWindow(hDlg);
    return nResult;
}

INT_PTR DialogBoxFrom(HINSTANCE hInstance, const void* pTemplate, size_t cbTemplate, HWND hWndParent,
                      DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    if (!WinstandFrontEndAttached() && !CurrentThreadHasWork())
    {
        SetLastError(ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION);
        return -1;
    }
    // The owner is the top-level window that contains the given one.
    const HWND hOwner = hWndParent != nullptr ? GetAncestor(hWndParent, GA_ROOT) : nullptr;
    if (hWndParent != nullptr && hOwner == nullptr)
        return -1;
    const HWND hDlg = MakeDialog(hInstance, pTemplate, cbTemplate, hOwner, lpDialogFunc, dwInitParam, true, hOwner);
    if (hDlg == nullptr)
        return -1;
    return RunModal(hDlg, hOwner);
}
}  // namespace

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    return DialogBoxFrom(hInstance, hDialogTemplate, SIZE_MAX, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam)
{
    const void* pTemplate = nullptr;
    size_t cbTemplate = 0;
    if (!ModuleDialogTemplate(hInstance, lpTemplateName, pTemplate, cbTemplate))
        return -1;
    return DialogBoxFrom(hInstance, pTemplate, cbTemplate, hWndParent, lpDialogFunc, dwInitParam);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult)
{
    HWND hDisabledOwner = nullptr;
    bool bModal = false;
    if (!WithDialog(hDlg, [&](Wnd&, DialogData& data) {
            data.bEnded = true;
            data.nResult = nResult;
            bModal = data.bModal;
            hDisabledOwner = std::exchange(data.hDisabledOwner, nullptr);
        }))
    {
        SetLastError(IsWindow(hDlg) ? ERROR_WINDOW_NOT_DIALOG : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The owner is enabled again before the dialog goes, so that it can take
    // the activation back.
    if (hDisabledOwner != nullptr)
        EnableWindow(hDisabledOwner, TRUE);
    const bool bWasActive = GetActiveWindow() == hDlg;
    ShowWindow(hDlg, SW_HIDE);
    if (bWasActive && hDisabledOwner != nullptr)
        SetActiveWindow(hDisabledOwner);
    // Wakes the modal loop.
    if (bModal)
        PostMessageA(hDlg, WM_NULL, 0, 0);
    return TRUE;
}
