/*
 * Gives the caller one object to hold while dialogs are shown: an empty one on Windows, elsewhere
 * one that owns a terminal front end.
 */
#include "dialogs/DialogScreen.h"

#if !defined(_WIN32)
#include "dialogs/terminal/TerminalFrontEnd.h"
#endif

namespace
{
#if defined(_WIN32)
// The system shows the dialogs on the desktop.
class CSystemScreen final : public CDialogScreen
{
};
#else
class CTerminalScreen final : public CDialogScreen
{
public:
    explicit CTerminalScreen(std::unique_ptr<wx_terminal::CTerminalFrontEnd> pFrontEnd)
        : m_pFrontEnd(std::move(pFrontEnd))
    {
    }

private:
    // Never called here; it is held so that the front end lasts exactly as long as the screen.
    std::unique_ptr<wx_terminal::CTerminalFrontEnd> m_pFrontEnd;
};
#endif
}  // namespace

std::unique_ptr<CDialogScreen> CDialogScreen::Open(std::string& sError)
{
#if defined(_WIN32)
    (void)sError;
    return std::make_unique<CSystemScreen>();
#else
    auto pFrontEnd = wx_terminal::CTerminalFrontEnd::Open(sError);
    if (!pFrontEnd)
        return nullptr;
    return std::make_unique<CTerminalScreen>(std::move(pFrontEnd));
#endif
}
