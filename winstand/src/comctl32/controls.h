// Window procedures of the common controls' classes.
#pragma once

#include <windows.h>

namespace winstand::comctl
{
LRESULT CALLBACK TabWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HeaderWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListViewWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
}  // namespace winstand::comctl
