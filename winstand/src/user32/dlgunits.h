// Dialog units and the base units of a dialog's font.
#pragma once

#include <windows.h>

namespace winstand::user
{

// value * num / den rounded half away from zero, as MulDiv gives it.
LONG ScaleRounded(LONG value, LONG num, LONG den);
// The base units of a dialog whose template names a font of that size.
SIZE BaseUnitsOfFont(WORD wPointSize);
// A dialog's base units; false for a window that is no dialog.
bool DialogBaseUnits(HWND hDlg, SIZE& units);

}  // namespace winstand::user
