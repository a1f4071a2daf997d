// What the built-in controls share: their state in the window's record and
// the font messages.
#pragma once

#include <windows.h>

#include <memory>

#include "wndtable.h"

namespace winstand::user
{

// Runs fn(Wnd&, T&) under the lock when the window carries control state of
// type T; returns false otherwise.
template <class T, class Fn>
bool WithControl(HWND hWnd, Fn&& fn)
{
    auto lock = WindowTable::Get().Lock();
    Wnd* pWnd = WindowTable::Get().Peek(hWnd);
    if (pWnd == nullptr)
        return false;
    T* pData = dynamic_cast<T*>(pWnd->pControl.get());
    if (pData == nullptr)
        return false;
    fn(*pWnd, *pData);
    return true;
}

// Gives a window its control state (built-in procedures call this on WM_NCCREATE).
void AttachControl(HWND hWnd, std::unique_ptr<ControlData> pData);

// Common handling of the font messages of the built-in controls; true when handled.
bool HandleControlFont(HWND hWnd, UINT uMsg, WPARAM wParam, LRESULT& lResult);

}  // namespace winstand::user
