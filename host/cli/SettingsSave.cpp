#include "cli/SettingsSave.h"

#include <cstring>
#include <sstream>

#include "platform/ExitStatus.h"
#include "dialogs/SettingsEditor.h"
#include "module/SettingsFile.h"

namespace
{

bool SameSettings(const SMp3EncSet& a, const SMp3EncSet& b)
{
    // Ten 32-bit fields without padding (mp3encset.h).
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The first value that reads back otherwise than it was set, in the words of
// configure: "quality=5 read back, not quality=2".
std::string FirstDifference(const SMp3EncSet& stored, const SMp3EncSet& wanted)
{
    std::istringstream storedLines(SettingsAsAssignments(stored));
    std::istringstream wantedLines(SettingsAsAssignments(wanted));
    std::string sStored, sWanted;
    while (std::getline(storedLines, sStored) && std::getline(wantedLines, sWanted))
        if (sStored != sWanted)
            return sStored + " read back, not " + sWanted;
    return "other values read back";
}

}  // namespace

int StoreSettings(CFactorySession& session, const std::string& sModulePath, uint16_t wLanguageId, SMp3EncSet& stored,
                  std::string& sError)
{
    SMp3EncSet wanted = {};
    if (!session.Settings(wanted, sError))
        return k_iExitModule;
    CSettingsLock lock;
    if (!lock.Take(CSettingsLock::EMode::exclusive, sError))
    {
        sError += "; nothing changed";
        return k_iExitOutput;
    }
    if (!session.Exit(lock))
    {
        sError = "the module's factory did not save its settings";
        return k_iExitModule;
    }
    session.End();

    CFactorySession check;
    const bool bRead = check.Start(sModulePath, wLanguageId, sError, &lock) && check.Settings(stored, sError);
    check.End();
    if (!bRead)
    {
        sError = "the settings could not be read back: " + sError;
        return k_iExitModule;
    }
    // A file that cannot be read gives the module its defaults, which may be what was set.
    const std::string sUnreadable = SettingsReadProblem();
    if (sUnreadable.empty() && SameSettings(stored, wanted))
        return k_iExitDone;
    std::string sCause = sUnreadable.empty() ? SettingsWriteProblem() : sUnreadable;
    if (sCause.empty())
        sCause = FirstDifference(stored, wanted);
    sError = "the settings were not stored in " + SettingsStoreName() + ": " + sCause;
    return k_iExitOutput;
}
