// Modal dialogs and the stand-in's front end: with one attached, a dialog
// runs although its thread has nothing of its own that would end it.
#include <windows.h>
#include <winstand/frontend.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "dialog_template.h"

using namespace wintest;

namespace
{

// The style lacks WS_VISIBLE, so it is the modal loop that has to show the dialog. Its one control
// is the default button, which takes the focus and the Enter key.
const TemplateDialog kSmall = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    100,
    40,
    "Small",
    8,
    "MS Shell Dlg",
    {{WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 25, 20, 50, 14, IDOK, 0x0080, "OK"}},
};

INT_PTR CALLBACK ShownProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG)
    {
        // The parameter is the address of a promise, or 0 when nobody waits for the handle. A
        // promise takes one value only, so each dialog that gets one needs its own.
        if (lParam != 0)
            reinterpret_cast<std::promise<HWND>*>(lParam)->set_value(hDlg);
        return TRUE;
    }
    if (uMsg == WM_COMMAND && LOWORD(wParam) == IDOK)
    {
        // 5 is no button's id here, so getting it as the result shows that the dialog ended by
        // this line.
        EndDialog(hDlg, 5);
        return TRUE;
    }
    return FALSE;
}

TEST(FrontEndTest, AttachedFrontEndOnAnotherThreadEndsTheDialog)
{
    MSG msg{};
    // Empties the queue first, because a message left waiting could count as something that drives
    // the dialog and spoil the refusal checked at the end.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
    }
    const DialogTemplateBytes bytes(kSmall, false);
    WinstandAttachFrontEnd(TRUE);
    EXPECT_TRUE(WinstandFrontEndAttached());
    // The "user" presses OK on the dialog once it is there.
    std::promise<HWND> made;
    // The thread blocks until WM_INITDIALOG hands over the window, then posts rather than sends,
    // so the command is handled by the dialog's own loop.
    std::thread frontEnd([&] { PostMessageA(made.get_future().get(), WM_COMMAND, IDOK, 0); });
    const INT_PTR nResult =
        DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, ShownProc, reinterpret_cast<LPARAM>(&made));
    // The thread uses the promise by reference, so it is joined while the promise still exists.
    frontEnd.join();
    WinstandAttachFrontEnd(FALSE);
    EXPECT_EQ(nResult, 5);

    // Detached again: nothing would end the dialog, so it is refused.
    SetLastError(0);
    // A parameter of 0 keeps ShownProc away from the promise, whose value was set by the first
    // dialog.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, ShownProc, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION));
}

// A front end of the dialog's own thread: each wait it is given sees the
// dialog shown and answers with the next of its keys, posted to the focus.
struct KeyFrontEnd
{
    std::vector<WPARAM> keys;
    // The next key to post. Once it reaches the end, further waits are recorded but post nothing.
    size_t iNext = 0;
    // The thread that runs the dialog; each wait must be called on it.
    DWORD dwThread = 0;
    std::vector<DWORD> timeouts;
    std::vector<bool> sawDialog;

    // Static, because the callback is a plain function pointer. The object comes back through
    // pContext.
    static void CALLBACK Wait(void* pContext, DWORD dwMilliseconds)
    {
        auto& self = *static_cast<KeyFrontEnd*>(pContext);
        EXPECT_EQ(GetCurrentThreadId(), self.dwThread);
        self.timeouts.push_back(dwMilliseconds);
        const HWND hFocus = GetFocus();
        // The focus is on a control, so the walk up to the root window finds the dialog itself.
        self.sawDialog.push_back(hFocus != nullptr && IsWindowVisible(GetAncestor(hFocus, GA_ROOT)));
        if (self.iNext < self.keys.size() && hFocus != nullptr)
        {
            const WPARAM vk = self.keys[self.iNext++];
            PostMessageA(hFocus, WM_KEYDOWN, vk, 1);
            // The lParam of a key coming up: repeat count 1, with bit 30 (it was down) and bit 31
            // (it is being released) set.
            PostMessageA(hFocus, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001));
        }
    }
};

INT_PTR CALLBACK TimerProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM)
{
    if (uMsg == WM_INITDIALOG)
    {
        // Gives the loop a due time, so its wait has to be finite. A minute is far longer than the
        // test needs.
        SetTimer(hDlg, 1, 60000, nullptr);
        return TRUE;
    }
    if (uMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
    {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

TEST(FrontEndTest, WaitOnTheDialogsThreadFeedsItsKeysToTheDialog)
{
    const DialogTemplateBytes bytes(kSmall, false);
    const struct
    {
        std::vector<WPARAM> keys;
        DLGPROC pfnProc;
        INT_PTR nExpected;
        bool bTimer;
    } cases[] = {
        {{VK_RETURN}, ShownProc, 5, false},
        {{VK_ESCAPE}, TimerProc, IDCANCEL, true},
    };
    for (const auto& c : cases)
    {
        KeyFrontEnd frontEnd;
        frontEnd.keys = c.keys;
        frontEnd.dwThread = GetCurrentThreadId();
        // The front end is handed over by address and stays registered until the null call below,
        // so it has to live for the whole dialog.
        WinstandSetFrontEndWait(&KeyFrontEnd::Wait, &frontEnd);
        EXPECT_TRUE(WinstandFrontEndAttached());
        const INT_PTR nResult = DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, c.pfnProc, 0);
        // Taken off before the checks: the ASSERT among them may leave the test, and the callback
        // would then point at an object that is gone.
        WinstandSetFrontEndWait(nullptr, nullptr);
        EXPECT_EQ(nResult, c.nExpected);
        ASSERT_FALSE(frontEnd.timeouts.empty());
        EXPECT_TRUE(frontEnd.sawDialog.front()) << "the dialog is shown before the front end waits";
        if (c.bTimer)
        {
            EXPECT_LE(frontEnd.timeouts.front(), 60000u) << "the wait ends when the timer is due";
        }
        else
        {
            // With no timer set, nothing limits the wait.
            EXPECT_EQ(frontEnd.timeouts.front(), INFINITE);
        }
    }
    EXPECT_FALSE(WinstandFrontEndAttached());
}

}  // namespace
