// The terminal front end of the stand-in's windows: while it lives, the
// calling thread's top-level windows are drawn on the terminal (see
// WindowCells.h) whenever the thread waits for a message, and the keys that
// the user presses go into the thread's queue as the keyboard's messages, so
// that the dialog manager does all the navigating.
#pragma once

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

struct screen;

namespace wx_terminal
{

class CTerminalFrontEnd
{
public:
    // Takes over the controlling terminal when standard input is one; null
    // with a one-line reason otherwise.
    static std::unique_ptr<CTerminalFrontEnd> Open(std::string& sError);
    // Gives the terminal back as it was.
    ~CTerminalFrontEnd();
    CTerminalFrontEnd(const CTerminalFrontEnd&) = delete;
    CTerminalFrontEnd& operator=(const CTerminalFrontEnd&) = delete;

private:
    CTerminalFrontEnd() = default;
    static void CALLBACK Wait(void* pContext, DWORD dwMilliseconds);
    void Draw();
    void ReadKey(int iMilliseconds);
    void Press(WORD wVirtualKey, bool bShift, bool bAlt);
    void ReleaseModifiers();

    std::FILE* m_pTerminal = nullptr;
    screen* m_pScreen = nullptr;
    DWORD m_dwThread = 0;
    int m_iAltDown = 0;
    int m_iAltUp = 0;
    bool m_bModifiersDown = false;
    // The terminal is smaller than a window: only Escape (cancel) is taken.
    bool m_bTooSmall = false;
};

}  // namespace wx_terminal
