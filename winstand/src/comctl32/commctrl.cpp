// The common controls: their classes, which the stand-in registers as system
// classes when it is loaded, so that every class a caller may ask for is there
// before InitCommonControlsEx; and InitCommonControlsEx, which checks its
// description.
#include <windows.h>
#include <commctrl.h>

#include "../user32/class.h"
#include "controls.h"

namespace winstand::comctl
{
namespace
{
const user::SystemClass kClasses[] = {
    {0, WC_TABCONTROLA, TabWndProc, CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW},
    {0, WC_HEADERA, HeaderWndProc, CS_GLOBALCLASS | CS_DBLCLKS},
    {0, WC_LISTVIEWA, ListViewWndProc, CS_GLOBALCLASS | CS_DBLCLKS},
};

// Runs once, while the stand-in is being loaded.
struct Start
{
    Start()
    {
        for (const user::SystemClass& sys : kClasses)
            user::RegisterSystemClass(sys);
    }
};
const Start g_start;
}  // namespace
}  // namespace winstand::comctl

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    if (picce == nullptr || picce->dwSize != sizeof(INITCOMMONCONTROLSEX))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
