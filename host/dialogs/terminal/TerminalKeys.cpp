/*
 * Matches a curses code in a fixed order: the terminal's own codes for Alt with an arrow, then a
 * table of named keys, then the ranges of letters and digits. A code that none of them knows gives
 * no key press.
 */
#include "dialogs/terminal/TerminalKeys.h"

#include <curses.h>

namespace wx_terminal
{
namespace
{
struct SCodeKey
{
    int iCode;
    WORD wVirtualKey;
    bool bShift;
};

constexpr SCodeKey k_aCodes[] = {
    {'\t', VK_TAB, false},        {KEY_BTAB, VK_TAB, true},      {'\n', VK_RETURN, false},
    {'\r', VK_RETURN, false},     {KEY_ENTER, VK_RETURN, false}, {' ', VK_SPACE, false},
    {KEY_UP, VK_UP, false},       {KEY_DOWN, VK_DOWN, false},    {KEY_LEFT, VK_LEFT, false},
    {KEY_RIGHT, VK_RIGHT, false}, {KEY_HOME, VK_HOME, false},    {KEY_END, VK_END, false},
    {KEY_PPAGE, VK_PRIOR, false}, {KEY_NPAGE, VK_NEXT, false},   {KEY_BACKSPACE, VK_BACK, false},
    {127, VK_BACK, false},        {KEY_DC, VK_DELETE, false},    {KEY_F(4), VK_F4, false},
    {KEY_SLEFT, VK_LEFT, true},   {KEY_SRIGHT, VK_RIGHT, true},
};
}  // namespace

std::optional<SKeyPress> KeyFromCurses(int iCode, bool bAfterEscape, int iAltDown, int iAltUp)
{
    // Zero stands for a terminal without such a key, so it must not match. These codes carry Alt
    // themselves, whatever bAfterEscape says.
    if (iAltDown != 0 && iCode == iAltDown)
        return SKeyPress{VK_DOWN, false, true};
    if (iAltUp != 0 && iCode == iAltUp)
        return SKeyPress{VK_UP, false, true};
    // The table sets only Shift; Alt comes from the Escape before, so Escape and then KEY_BTAB
    // gives VK_TAB with both.
    for (const SCodeKey& key : k_aCodes)
        if (key.iCode == iCode)
            return SKeyPress{key.wVirtualKey, key.bShift, bAfterEscape};
    // Letters and digits are their own virtual keys; a capital letter is the
    // letter with Shift.
    if (iCode >= 'a' && iCode <= 'z')
        return SKeyPress{static_cast<WORD>(iCode - 'a' + 'A'), false, bAfterEscape};
    if (iCode >= 'A' && iCode <= 'Z')
        return SKeyPress{static_cast<WORD>(iCode), true, bAfterEscape};
    if (iCode >= '0' && iCode <= '9')
        return SKeyPress{static_cast<WORD>(iCode), false, bAfterEscape};
    // Other codes, punctuation among them, are dropped here.
    return std::nullopt;
}

}  // namespace wx_terminal
