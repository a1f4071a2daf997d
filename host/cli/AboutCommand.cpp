// di3vud-host about [--lang LANG] [--module PATH]: the module's about box.
#include "cli/Commands.h"
#include "cli/DialogArguments.h"
#include "dialogs/DialogScreen.h"

// Takes options, module, about box and screen in turn and ends at the first that fails: with
// k_iExitUsage for the options, k_iExitModule for the others.
int RunAboutCommand(const SDialogCommandOptions& given)
{
    SDialogOptions options;
    std::vector<SSettingChange> changes;  // about has no --set
    std::string sError;
    if (!ReadDialogOptions(given, options, changes, sError))
        return Fail(sError + " (usage: di3vud-host about [--lang LANG] [--module PATH])", k_iExitUsage);
    CFactorySession session;
    if (!session.Start(options.ModulePath(), options.LanguageId(), sError))
        return Fail(sError, k_iExitModule);
    auto pVendor = session.Query<IVendorInfo>(IID_IVendorInfo);
    if (!pVendor || !pVendor->HasAboutBox())
        return Fail("the module's factory has no about box", k_iExitModule);
    // Opened before the box is asked for, and held in a variable so that the screen object remains
    // until ShowAboutBox has returned.
    const auto pScreen = CDialogScreen::Open(sError);
    if (!pScreen)
        return Fail(sError, k_iExitModule);
    pVendor->ShowAboutBox();
    return 0;
}
