// The keys of a terminal, as curses reads them, turned into the virtual keys
// and modifiers that a keyboard gives Windows.
#pragma once

#include <windows.h>

#include <optional>

namespace wx_terminal
{

struct SKeyPress
{
    WORD wVirtualKey;
    bool bShift;
    bool bAlt;
};

// The key that a curses key code means, or nothing for one without a
// meaning here. bAfterEscape: the code came right after an Escape, which is
// how terminals send Alt with a key. iAltDown and iAltUp are the codes that
// the terminal's description gives Alt+Down and Alt+Up (0 when it has none).
std::optional<SKeyPress> KeyFromCurses(int iCode, bool bAfterEscape, int iAltDown, int iAltUp);

}  // namespace wx_terminal
