/*
 * Turns the words after a dialog command into a module path, a language id and an ordered list of
 * setting changes, stopping at the first word it cannot take.
 */
#include "DialogArguments.h"

#include "Language.h"

namespace
{
// The value of an option given as "--name VALUE" or "--name=VALUE".
bool OptionValue(const std::vector<std::string>& args, size_t& i, const std::string& sName, std::string& sValue)
{
    const std::string& sArg = args[i];
    // Moves i on to the value, so that the caller's ++i skips it. A name that is the last word has
    // no value and ends as an unexpected argument.
    if (sArg == sName && i + 1 < args.size())
    {
        sValue = args[++i];
        return true;
    }
    // Searching back from position 0 tests only the start of the word: --set=bitrate=cbr:128
    // yields bitrate=cbr:128.
    if (sArg.rfind(sName + "=", 0) == 0)
    {
        sValue = sArg.substr(sName.size() + 1);
        return true;
    }
    return false;
}
}  // namespace

bool ParseDialogArguments(const std::vector<std::string>& args, bool bSet, SDialogOptions& dialog,
                          std::vector<SSettingChange>& changes, std::string& sError)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        std::string sValue;
        // With bSet false, --set falls through to the error below.
        if (bSet && OptionValue(args, i, "--set", sValue))
        {
            SSettingChange change{};
            if (!ParseSettingChange(sValue, change, sError))
                return false;
            changes.push_back(change);
        }
        else if (OptionValue(args, i, "--lang", sValue))
        {
            uint16_t wLangId = 0;
            if (!ParseLanguageOption(sValue, wLangId))
            {
                sError = "--lang: unknown language '" + sValue + "'";
                return false;
            }
            dialog.wLanguageId = wLangId;
        }
        else if (OptionValue(args, i, "--module", sValue))
        {
            dialog.sModule = sValue;
        }
        else
        {
            sError = "unexpected argument '" + args[i] + "'";
            return false;
        }
    }
    return true;
}
