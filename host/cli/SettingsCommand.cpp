// di3vud-host settings: the settings that the module keeps for this host, in
// words, and where they are kept. The host reads them as the module hands
// them to a new target: Init of the factory loads them, every target starts
// with them.
#include <cstdio>

#include "cli/Commands.h"
#include "module/FactorySession.h"
#include "module/Language.h"
#include "module/SettingsCheck.h"
#include "dialogs/SettingsEditor.h"
#include "module/SettingsFile.h"
#include "cli/SettingsSave.h"
#include "platform/Text.h"

namespace
{

// The defaults as the changes a user makes in the settings dialog: the
// variable bitrate level first, then the constant bitrate, whose button
// stays chosen.
std::vector<SSettingChange> DefaultsAsChanges()
{
    using EKind = SSettingChange::EKind;
    const SMp3EncSet& d = WX_MP3ENCSET_DEFAULTS;
    std::vector<SSettingChange> changes = {
        {EKind::quality, d.iQuality},     {EKind::mode, d.ChannelMode},     {EKind::original, d.bOriginal},
        {EKind::privateBit, d.bPrivate},  {EKind::copyright, d.bCopyright}, {EKind::crc, d.bWriteCRC},
        {EKind::padding, d.ePaddingType},
    };
    if (d.eBitrateMode == 0)
        changes.insert(changes.end(), {{EKind::vbr, d.iVBR}, {EKind::cbr, d.iCBR}});
    else
        changes.insert(changes.end(), {{EKind::cbr, d.iCBR}, {EKind::vbr, d.iVBR}});
    return changes;
}

// The factory's settings dialog, worked with the defaults and closed with
// OK; empty, or why it could not be done.
std::string ResetInDialog(CFactorySession& session)
{
    const auto pConfigurable = session.Query<IConfigurable>(IID_IConfigurable);
    if (!pConfigurable)
        return "the module's factory has no settings dialog";
    CSettingsEditor editor(DefaultsAsChanges());
    if (!editor.Started())
        return "the settings dialog could not be driven";
    const bool bOk = pConfigurable->Configure();
    if (!editor.Error().empty())
        return editor.Error();
    if (!editor.Ran() || !bOk)
        return "the settings dialog could not be made";
    return "";
}

}  // namespace

int RunSettingsCommand(const std::string& sModule, bool bReset, const SGlobalOptions& global)
{
    const std::string sModulePath = sModule.empty() ? DefaultModulePath() : sModule;
    CFactorySession session;
    std::string sError;
    if (!session.Start(sModulePath, UserLanguageId(), sError))
        return Fail(sError, k_iExitModule);
    SMp3EncSet settings = {};
    if (bReset)
    {
        if (const std::string sWhyNot = ResetInDialog(session); !sWhyNot.empty())
            return Fail(sWhyNot + "; nothing changed", k_iExitModule);
        // Stored at once, and read back, so that a failure later leaves the reset done.
        if (const int iStatus = StoreSettings(session, sModulePath, UserLanguageId(), settings, sError);
            iStatus != k_iExitDone)
            return Fail(sError, iStatus);
    }
    else if (!session.Settings(settings, sError))
        return Fail(sError, k_iExitModule);
    std::printf("%s\n", DescribeSettings(settings).c_str());
    // A file that cannot be read leaves the module with its defaults: they
    // are not what the file holds, and the file would be shown as if it did.
    if (const std::string sUnreadable = SettingsReadProblem(); !sUnreadable.empty())
    {
        std::fflush(stdout);
        return Fail("these are the module's defaults, not stored settings: the settings file " + SettingsStoreName() +
                        " cannot be read (" + sUnreadable + ")",
                    k_iExitInput);
    }
    if (!global.bQuiet)
        std::printf("stored in %s\n", ShownText(SettingsPlace()).c_str());
    for (const std::string& sWarning : OutOfRangeSettings(settings, nullptr))
        if (!global.bQuiet)
            std::fprintf(stderr, "di3vud-host: warning: %s\n", sWarning.c_str());
    return k_iExitDone;
}
