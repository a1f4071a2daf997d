// Modal dialogs and the stand-in's front end: with one attached, a dialog
// runs although its thread has nothing of its own that would end it.
#include <windows.h>
#include <winstand/frontend.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "dialog_template.h"

using namespace wintest;

namespace
{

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
        if (lParam != 0)
            reinterpret_cast<std::promise<HWND>*>(lParam)->set_value(hDlg);
        return TRUE;
    }
    if (uMsg == WM_COMMAND && LOWORD(wParam) == IDOK)
    {
        EndDialog(hDlg, 5);
        return TRUE;
    }
    return FALSE;
}

TEST(FrontEndTest, AttachedFrontEndOnAnotherThreadEndsTheDialog)
{
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
    }
    const DialogTemplateBytes bytes(kSmall, false);
    WinstandAttachFrontEnd(TRUE);
    EXPECT_TRUE(WinstandFrontEndAttached());
    // The "user" presses OK on the dialog once it is there.
    std::promise<HWND> made;
    std::thread frontEnd([&] { PostMessageA(made.get_future().get(), WM_COMMAND, IDOK, 0); });
    const INT_PTR nResult =
        DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, ShownProc, reinterpret_cast<LPARAM>(&made));
    frontEnd.join();
    WinstandAttachFrontEnd(FALSE);
    EXPECT_EQ(nResult, 5);

    // Detached again: nothing would end the dialog, so it is refused.
    SetLastError(0);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, ShownProc, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION));
}

}  // namespace
