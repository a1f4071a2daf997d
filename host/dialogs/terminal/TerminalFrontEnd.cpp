#include "dialogs/terminal/TerminalFrontEnd.h"

#include <winstand/frontend.h>

#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/terminal/TerminalKeys.h"
#include "dialogs/terminal/WindowCells.h"

namespace wx_terminal
{
namespace
{

// Longest single wait for a key: posts of other threads and timers of the
// modal loop get their turn at least this often.
constexpr int k_iMaxWaitMs = 100;

// The code that the terminal's description gives an extended key, or 0.
int CodeOfKeyName(const char* pszCapability)
{
    const char* pszSequence = tigetstr(pszCapability);
    if (pszSequence == nullptr || pszSequence == reinterpret_cast<const char*>(-1))
        return 0;
    const int iCode = key_defined(pszSequence);
    return iCode > 0 ? iCode : 0;
}

attr_t AttributesOf(unsigned uLook)
{
    attr_t attrs = A_NORMAL;
    if ((uLook & k_lookDim) != 0)
        attrs |= A_DIM;
    if ((uLook & k_lookReverse) != 0)
        attrs |= A_REVERSE;
    if ((uLook & k_lookUnderline) != 0)
        attrs |= A_UNDERLINE;
    if ((uLook & k_lookBold) != 0)
        attrs |= A_BOLD;
    return attrs;
}

BOOL CALLBACK CollectShown(HWND hWnd, LPARAM lParam)
{
    if (IsWindowVisible(hWnd))
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

}  // namespace

std::unique_ptr<CTerminalFrontEnd> CTerminalFrontEnd::Open(std::string& sError)
{
    // The dialog goes to the controlling terminal, so that what the command
    // prints afterwards may go to a file.
    if (isatty(STDIN_FILENO) == 0)
    {
        sError = "no terminal to show the dialog on";
        return nullptr;
    }
    std::unique_ptr<CTerminalFrontEnd> pFrontEnd(new CTerminalFrontEnd);
    pFrontEnd->m_pTerminal = std::fopen("/dev/tty", "r+");
    if (pFrontEnd->m_pTerminal == nullptr)
    {
        sError = "no terminal to show the dialog on";
        return nullptr;
    }
    std::setlocale(LC_CTYPE, "");
    set_escdelay(25);
    pFrontEnd->m_pScreen = newterm(nullptr, pFrontEnd->m_pTerminal, pFrontEnd->m_pTerminal);
    // A terminal that cannot put the cursor anywhere ("dumb") would show the
    // first line of the dialog while the keys act unseen: as good as none.
    const char* pszCursorAddress = pFrontEnd->m_pScreen != nullptr ? tigetstr("cup") : nullptr;
    if (pszCursorAddress == nullptr || pszCursorAddress == reinterpret_cast<const char*>(-1))
    {
        sError = "the terminal could not be set up (TERM?)";
        return nullptr;
    }
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    curs_set(0);
    pFrontEnd->m_dwThread = GetCurrentThreadId();
    pFrontEnd->m_iAltDown = CodeOfKeyName("kDN3");
    pFrontEnd->m_iAltUp = CodeOfKeyName("kUP3");
    WinstandSetFrontEndWait(&CTerminalFrontEnd::Wait, pFrontEnd.get());
    return pFrontEnd;
}

CTerminalFrontEnd::~CTerminalFrontEnd()
{
    if (m_pScreen != nullptr)
    {
        WinstandSetFrontEndWait(nullptr, nullptr);
        ReleaseModifiers();
        endwin();
        delscreen(m_pScreen);
    }
    if (m_pTerminal != nullptr)
        std::fclose(m_pTerminal);
}

void CALLBACK CTerminalFrontEnd::Wait(void* pContext, DWORD dwMilliseconds)
{
    auto& self = *static_cast<CTerminalFrontEnd*>(pContext);
    const int iWait = static_cast<int>(std::min<DWORD>(dwMilliseconds, k_iMaxWaitMs));
    if (GetCurrentThreadId() != self.m_dwThread)
    {
        // Another thread's windows are not shown here; it waits as it would.
        std::this_thread::sleep_for(std::chrono::milliseconds(iWait));
        return;
    }
    // The keys posted before have been handled: their modifiers go up.
    self.ReleaseModifiers();
    self.Draw();
    self.ReadKey(iWait);
}

void CTerminalFrontEnd::Draw()
{
    std::vector<HWND> windows;
    EnumThreadWindows(m_dwThread, &CollectShown, reinterpret_cast<LPARAM>(&windows));
    erase();
    // A window drawn on fewer cells than it takes would cut its texts and
    // move its controls: say what it needs instead, until the terminal grows.
    // A little narrower is drawn compressed, as long as no text loses a part.
    SIZE needed{0, 0};
    bool bCut = false;
    for (const HWND hWnd : windows)
    {
        const SIZE size = WindowCellsNeeded(hWnd);
        needed = {std::max(needed.cx, size.cx), std::max(needed.cy, size.cy)};
        bCut = bCut || ((size.cx > COLS || size.cy > LINES) && DrawWindow(hWnd, COLS, LINES).Cut());
    }
    m_bTooSmall = bCut;
    if (m_bTooSmall)
    {
        // In short lines, for the narrowest terminals.
        const std::string aLines[] = {
            "The dialog needs a terminal of " + std::to_string(needed.cx) + " x " + std::to_string(needed.cy) + ";",
            "this one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
            "Make it larger, or press Escape",
            "to cancel (nothing changes).",
        };
        for (int j = 0; j < 4; ++j)
            mvaddnstr(j, 0, aLines[j].c_str(), COLS);
        refresh();
        return;
    }
    // The first is the topmost: draw it last.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    {
        const CCellGrid grid = DrawWindow(*it, COLS, LINES);
        const int iLeft = std::max(0, (COLS - grid.Cols()) / 2);
        const int iTop = std::max(0, (LINES - grid.Rows()) / 2);
        for (int j = 0; j < grid.Rows(); ++j)
            for (int i = 0; i < grid.Cols(); ++i)
            {
                const SCell& cell = grid.At(i, j);
                if (cell.ch == U'\0')
                    continue;
                const wchar_t szChar[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
                cchar_t cc{};
                setcchar(&cc, szChar, AttributesOf(cell.uLook), 0, nullptr);
                mvadd_wch(iTop + j, iLeft + i, &cc);
            }
    }
    refresh();
}

void CTerminalFrontEnd::ReadKey(int iMilliseconds)
{
    timeout(iMilliseconds);
    int iCode = getch();
    if (iCode == ERR || iCode == KEY_RESIZE)
        return;
    bool bAfterEscape = false;
    if (iCode == 27)
    {
        // Escape alone, or the start of Alt with a key.
        timeout(0);
        const int iNext = getch();
        if (iNext == ERR)
        {
            Press(VK_ESCAPE, false, false);
            return;
        }
        if (m_bTooSmall)
            return;
        iCode = iNext;
        bAfterEscape = true;
    }
    if (m_bTooSmall)
        return;
    if (const auto key = KeyFromCurses(iCode, bAfterEscape, m_iAltDown, m_iAltUp))
        Press(key->wVirtualKey, key->bShift, key->bAlt);
}

void CTerminalFrontEnd::Press(WORD wVirtualKey, bool bShift, bool bAlt)
{
    HWND hTarget = GetFocus();
    if (hTarget == nullptr)
        hTarget = GetActiveWindow();
    if (hTarget == nullptr)
        return;
    // The modifiers are down while the key's messages are handled, as the
    // keyboard would hold them; the next wait lets them go.
    if (bShift || bAlt)
    {
        BYTE abKeys[256] = {};
        GetKeyboardState(abKeys);
        if (bShift)
            abKeys[VK_SHIFT] = 0x80;
        if (bAlt)
            abKeys[VK_MENU] = 0x80;
        SetKeyboardState(abKeys);
        m_bModifiersDown = true;
    }
    const UINT uDown = bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    const UINT uUp = bAlt ? WM_SYSKEYUP : WM_KEYUP;
    const LPARAM lContext = bAlt ? 0x20000000 : 0;
    PostMessageA(hTarget, uDown, wVirtualKey, lContext | 1);
    PostMessageA(hTarget, uUp, wVirtualKey, lContext | static_cast<LPARAM>(0xC0000001));
}

void CTerminalFrontEnd::ReleaseModifiers()
{
    if (!m_bModifiersDown)
        return;
    BYTE abKeys[256] = {};
    GetKeyboardState(abKeys);
    abKeys[VK_SHIFT] = 0;
    abKeys[VK_MENU] = 0;
    SetKeyboardState(abKeys);
    m_bModifiersDown = false;
}

}  // namespace wx_terminal
