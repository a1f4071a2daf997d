// What user32 asks of gdi32: the device contexts of windows (GetDC,
// BeginPaint) and the brushes of the system colours. As on Windows, user32
// builds on gdi32 and gdi32 knows nothing of windows beyond their handles.
#pragma once

#include <windows.h>

namespace winstand::gdi
{

// A new device context for the window, in the state every context starts
// with; null (and the last error) when there is no room.
HDC OpenWindowDC(HWND hWnd);
// Frees a context that OpenWindowDC made, letting its selected objects go;
// false for any other handle.
bool CloseWindowDC(HDC hdc);
// True when hdc names a device context of any kind.
bool IsDC(HDC hdc);
// A solid brush that lives as long as the process: DeleteObject leaves it.
HBRUSH MakePermanentBrush(COLORREF color);
// True when hbr names a brush.
bool IsBrush(HBRUSH hbr);

}  // namespace winstand::gdi
