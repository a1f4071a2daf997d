/*
 * Turns the options' words into values, each --set before --lang, and stops at the first one it
 * cannot read.
 */
#include "cli/DialogArguments.h"

#include "module/Language.h"

bool ReadDialogOptions(const SDialogCommandOptions& given, SDialogOptions& dialog, std::vector<SSettingChange>& changes,
                       std::string& sError)
{
    for (const std::string& sSet : given.asSet)
    {
        SSettingChange change{};
        // On failure, changes still holds the settings parsed before this one.
        if (!ParseSettingChange(sSet, change, sError))
            return false;
        changes.push_back(change);
    }
    // An empty option leaves what the caller put in dialog.
    if (!given.sLang.empty())
    {
        uint16_t wLangId = 0;
        if (!ParseLanguageOption(given.sLang, wLangId))
        {
            sError = "--lang: unknown language '" + given.sLang + "'";
            return false;
        }
        dialog.wLanguageId = wLangId;
    }
    if (!given.sModule.empty())
        dialog.sModule = given.sModule;
    return true;
}
