// Dialog units: a dialog's horizontal unit is a quarter of its font's
// average character width, the vertical one an eighth of its height.
#include "dlgunits.h"

#include <cstdlib>

#include "dlgdata.h"

namespace winstand::user
{

LONG ScaleRounded(LONG value, LONG num, LONG den)
{
    // As MulDiv rounds: half away from zero.
    const int64_t product = static_cast<int64_t>(value) * num;
    const int64_t half = den / 2;
    return static_cast<LONG>(product >= 0 ? (product + half) / den : -((-product + half) / den));
}

SIZE BaseUnitsOfFont(WORD wPointSize)
{
    // The stand-in has no font metrics of its own. For "MS Shell Dlg" at 8
    // points Wine gives 6 x 12 (a 12-pixel line, 6-pixel average width); other
    // sizes scale the same way: the line is the font's pixel height at
    // 96 dots per inch plus one, the average width half of it.
    const LONG cyLine = ScaleRounded(wPointSize, 96, 72) + 1;
    return SIZE{cyLine / 2, cyLine};
}

bool DialogBaseUnits(HWND hDlg, SIZE& units)
{
    return WithDialog(hDlg, [&](Wnd&, DialogData& data) { units = data.baseUnits; });
}

}  // namespace winstand::user

using namespace winstand::user;

LONG WINAPI GetDialogBaseUnits(void)
{
    return MAKELONG(kSystemBaseUnitX, kSystemBaseUnitY);
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    SIZE units{};
    if (!DialogBaseUnits(hDlg, units))
    {
        SetLastError(IsWindow(hDlg) ? ERROR_WINDOW_NOT_DIALOG : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (lpRect == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpRect->left = ScaleRounded(lpRect->left, units.cx, 4);
    lpRect->right = ScaleRounded(lpRect->right, units.cx, 4);
    lpRect->top = ScaleRounded(lpRect->top, units.cy, 8);
    lpRect->bottom = ScaleRounded(lpRect->bottom, units.cy, 8);
    return TRUE;
}
