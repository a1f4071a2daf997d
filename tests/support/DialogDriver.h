// Drives a modal dialog from inside its loop, the same way on the stand-in and
// on Win32: a thread timer fires while the loop waits for input, finds the
// dialog that the thread shows, and runs the test's steps on it. The steps
// cause the messages that a user's clicks and keys cause (see the functions
// below) and usually end with a click on OK or Cancel. A dialog that the steps
// leave open is ended with IDABORT after two seconds and the test fails, so
// that a faulty test never hangs.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <utility>

namespace wx_test
{

class CDialogDriver
{
public:
    using Steps = std::function<void(HWND hDlg)>;

    // Starts the timer on the calling thread, which then runs the dialog.
    explicit CDialogDriver(Steps steps) : m_steps(std::move(steps))
    {
        s_pCurrent = this;
        m_uTimer = ::SetTimer(nullptr, 0, kTickMs, &CDialogDriver::OnTimer);
        EXPECT_NE(m_uTimer, 0U) << "SetTimer failed: " << ::GetLastError();
    }
    ~CDialogDriver()
    {
        if (m_uTimer != 0)
            ::KillTimer(nullptr, m_uTimer);
        if (s_pCurrent == this)
            s_pCurrent = nullptr;
    }
    CDialogDriver(const CDialogDriver&) = delete;
    CDialogDriver& operator=(const CDialogDriver&) = delete;

    // True once the steps have run on a dialog.
    bool Ran() const { return m_bRan; }
    // The dialog the steps ran on (its handle is stale once it is closed).
    HWND Dialog() const { return m_hDlg; }

private:
    static constexpr UINT kTickMs = 10;
    static constexpr int kAbortTicks = 2000 / kTickMs;

    static BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
    {
        char szClass[16] = {};
        ::GetClassNameA(hWnd, szClass, sizeof szClass);
        if (std::string(szClass) == "#32770" && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd))
        {
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }
        return TRUE;
    }

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        CDialogDriver* pDriver = s_pCurrent;
        if (pDriver == nullptr || pDriver->m_bRunning)
            return;
        if (pDriver->m_bRan)
        {
            // The steps are done: a dialog still open after the grace time is
            // a fault of the test.
            if (!::IsWindow(pDriver->m_hDlg))
            {
                ::KillTimer(nullptr, pDriver->m_uTimer);
                pDriver->m_uTimer = 0;
            }
            else if (++pDriver->m_iTicksAfter > kAbortTicks)
            {
                ADD_FAILURE() << "the dialog was left open by the test's steps";
                ::EndDialog(pDriver->m_hDlg, IDABORT);
            }
            return;
        }
        HWND hDlg = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &CDialogDriver::FindDialog, reinterpret_cast<LPARAM>(&hDlg));
        if (hDlg == nullptr)
            return;
        pDriver->m_hDlg = hDlg;
        pDriver->m_bRunning = true;
        pDriver->m_steps(hDlg);
        pDriver->m_bRunning = false;
        pDriver->m_bRan = true;
    }

    // The driver of the calling thread's dialog; a test runs one at a time.
    static inline thread_local CDialogDriver* s_pCurrent = nullptr;

    Steps m_steps;
    UINT_PTR m_uTimer = 0;
    HWND m_hDlg = nullptr;
    bool m_bRunning = false;
    bool m_bRan = false;
    int m_iTicksAfter = 0;
};

// A left-button click in the middle of a control, as the mouse gives it: the
// button goes down and up inside the control.
inline void Click(HWND hCtl)
{
    RECT rc = {};
    ::GetClientRect(hCtl, &rc);
    const LPARAM lPoint = MAKELPARAM((rc.right - rc.left) / 2, (rc.bottom - rc.top) / 2);
    ::SendMessageA(hCtl, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    ::SendMessageA(hCtl, WM_LBUTTONUP, 0, lPoint);
}

inline void ClickItem(HWND hDlg, int iId)
{
    Click(::GetDlgItem(hDlg, iId));
}

// One key pressed and released on the focused control, through the dialog's
// keyboard handling as the modal loop applies it. With bShift the Shift key is
// held down meanwhile.
inline void PressKey(HWND hDlg, WPARAM vk, bool bShift = false)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const BYTE shiftBefore = keys[VK_SHIFT];
    if (bShift)
    {
        keys[VK_SHIFT] = 0x80;
        ::SetKeyboardState(keys);
    }
    for (const UINT uMsg : {static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_KEYUP)})
    {
        MSG msg = {};
        msg.hwnd = ::GetFocus() != nullptr ? ::GetFocus() : hDlg;
        msg.message = uMsg;
        msg.wParam = vk;
        msg.lParam = uMsg == WM_KEYUP ? static_cast<LPARAM>(0xC0000001) : 1;
        if (!::IsDialogMessageA(hDlg, &msg))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    if (bShift)
    {
        keys[VK_SHIFT] = shiftBefore;
        ::SetKeyboardState(keys);
    }
}

}  // namespace wx_test
