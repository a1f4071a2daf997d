// What user32 does when the stand-in is loaded, as Windows' user32 does when a
// process starts: it registers the system classes and makes the desktop
// window, the root of the top-level windows. Nothing else in user32 calls in
// here, so the classes' procedures may use every other part.
#include <memory>

#include "class.h"
#include "controls.h"
#include "wndtable.h"

namespace winstand::user
{
namespace
{
constexpr LONG kScreenWidth = 1024;
constexpr LONG kScreenHeight = 768;
constexpr ATOM kDesktopAtom = 0x8001;

// Names as Windows reports them through GetClassName. A built-in class comes
// with a row here and its window procedure.
const SystemClass kSystemClasses[] = {
    {0x0080, "Button", ButtonWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW},
    {0x0081, "Edit", TextControlWndProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_IBEAM},
    {0x0082, "Static", StaticWndProc, CS_DBLCLKS | CS_PARENTDC},
    {0x0083, "ListBox", ListBoxWndProc, CS_DBLCLKS | CS_PARENTDC},
    {0x0085, "ComboBox", ComboBoxWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW},
    {0x8002, "#32770", DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA},
    {kDesktopAtom, "#32769", DefWindowProcA, CS_DBLCLKS},
};

void MakeDesktop()
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    auto pDesktop = std::make_unique<Wnd>();
    pDesktop->pClass = FindClass(table, MAKEINTATOM(kDesktopAtom), nullptr);
    if (pDesktop->pClass)
    {
        pDesktop->pfnWndProc = pDesktop->pClass->pfnWndProc;
        pDesktop->pClass->nWindows++;
    }
    pDesktop->dwStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    pDesktop->rcWindow = RECT{0, 0, kScreenWidth, kScreenHeight};
    table.InsertDesktop(std::move(pDesktop));
}

// Runs once, while the stand-in is being loaded.
struct Start
{
    Start()
    {
        for (const SystemClass& sys : kSystemClasses)
            RegisterSystemClass(sys);
        MakeDesktop();
    }
};
const Start g_start;
}  // namespace
}  // namespace winstand::user
