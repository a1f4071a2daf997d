// Window procedures of user32's built-in control classes.
#pragma once

#include <windows.h>

namespace winstand::user
{
// Message handlers for the built-in control classes; they share the window procedure signature, so
// each can serve as the procedure of a window class and answer its messages.
LRESULT CALLBACK ButtonWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// "Edit".
LRESULT CALLBACK TextControlWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
}  // namespace winstand::user
