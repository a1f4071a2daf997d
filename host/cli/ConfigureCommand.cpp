// di3vud-host configure [--set NAME=VALUE]... [--lang LANG] [--module PATH]:
// the module's settings dialog over the factory's settings. Without --set the
// user works the dialog; with it the dialog is worked as a user would, without
// anything on screen. On OK the factory saves the settings at its Exit; they
// are read back from the store, and printed when they are what was set.
#include <cstdio>

#include "cli/Commands.h"
#include "cli/DialogArguments.h"
#include "dialogs/DialogScreen.h"
#include "module/FactorySession.h"
#include "module/Language.h"
#include "dialogs/SettingsEditor.h"
#include "cli/SettingsSave.h"

namespace
{
constexpr const char* k_pszConfigureUsage =
    "usage: di3vud-host configure [--set NAME=VALUE]... [--lang LANG] [--module PATH]";

struct SConfigureOptions
{
    SDialogOptions dialog;
    std::vector<SSettingChange> changes;
};
}  // namespace

int RunConfigureCommand(const SDialogCommandOptions& given)
{
    SConfigureOptions options;
    std::string sError;
    if (!ReadDialogOptions(given, options.dialog, options.changes, sError))
        return Fail(sError + " (" + k_pszConfigureUsage + ")", k_iExitUsage);

    CFactorySession session;
    if (!session.Start(options.dialog.ModulePath(), options.dialog.LanguageId(), sError))
        return Fail(sError, k_iExitModule);
    auto pConfigurable = session.Query<IConfigurable>(IID_IConfigurable);
    if (!pConfigurable)
        return Fail("the module's factory has no settings dialog", k_iExitModule);

    bool bOk = false;
    if (options.changes.empty())
    {
        // A person works the dialog; without a screen it cannot be made, and
        // the factory says so by returning false at once.
        std::string sWhyNot;
        const auto pScreen = CDialogScreen::Open(sWhyNot);
        bOk = pConfigurable->Configure();
        if (!pScreen)
            return Fail(sWhyNot + "; nothing changed (set values with --set NAME=VALUE)", k_iExitModule);
    }
    else
    {
        CSettingsEditor editor(options.changes);
        if (!editor.Started())
            return Fail("the settings dialog could not be driven", k_iExitModule);
        bOk = pConfigurable->Configure();
        if (!editor.Error().empty())
            return Fail(editor.Error() + "; nothing changed", k_iExitUsage);
        if (!editor.Ran())
            return Fail("the settings dialog could not be made; nothing changed", k_iExitModule);
    }
    if (!bOk)
        return Fail("cancelled; nothing changed", k_iExitCancelled);
    pConfigurable = TComPtr<IConfigurable>();  // the module goes before it is read back
    SMp3EncSet stored = {};
    if (const int iStatus =
            StoreSettings(session, options.dialog.ModulePath(), options.dialog.LanguageId(), stored, sError);
        iStatus != k_iExitDone)
        return Fail(sError, iStatus);
    std::fputs(SettingsAsAssignments(stored).c_str(), stdout);
    return 0;
}
