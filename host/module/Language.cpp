/*
 * Turns locale names and typed option values into 16-bit Windows language identifiers.
 * FindLanguageId searches one table and gives 0 for no match, which LanguageIdFromLocale turns
 * into English and ParseLanguageOption into a refusal. UserLanguageId asks Windows directly, or
 * elsewhere passes the first non-empty environment variable to LanguageIdFromLocale.
 */
#include "module/Language.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace
{

// Each language needs a row with an empty territory: FindLanguageId falls back to it for a missing
// or unlisted territory, and would give 0 without it.
struct SLocaleLang
{
    const char* pszLanguage;   // ISO 639 code, lower case
    const char* pszTerritory;  // ISO 3166 code, upper case; empty for the language's default
    uint16_t wLangId;
};

// The language's default comes first, then its territories.
// A table, laid out by hand.
// clang-format off
constexpr SLocaleLang k_aLocales[] = {
    {"ar", "", 0x0401},
    {"bg", "", 0x0402},
    {"ca", "", 0x0403},
    {"cs", "", 0x0405},
    {"da", "", 0x0406},
    {"de", "", 0x0407},
    {"de", "CH", 0x0807},
    {"de", "AT", 0x0C07},
    {"de", "LU", 0x1007},
    {"de", "LI", 0x1407},
    {"el", "", 0x0408},
    {"en", "", 0x0409},
    {"en", "GB", 0x0809},
    {"en", "AU", 0x0C09},
    {"en", "CA", 0x1009},
    {"en", "NZ", 0x1409},
    {"en", "IE", 0x1809},
    {"en", "ZA", 0x1C09},
    {"es", "", 0x0C0A},
    {"es", "MX", 0x080A},
    {"es", "VE", 0x200A},
    {"es", "CO", 0x240A},
    {"es", "PE", 0x280A},
    {"es", "AR", 0x2C0A},
    {"es", "CL", 0x340A},
    {"es", "US", 0x540A},
    {"et", "", 0x0425},
    {"eu", "", 0x042D},
    {"fa", "", 0x0429},
    {"fi", "", 0x040B},
    {"fr", "", 0x040C},
    {"fr", "BE", 0x080C},
    {"fr", "CA", 0x0C0C},
    {"fr", "CH", 0x100C},
    {"fr", "LU", 0x140C},
    {"gl", "", 0x0456},
    {"he", "", 0x040D},
    {"hi", "", 0x0439},
    {"hr", "", 0x041A},
    {"hu", "", 0x040E},
    {"id", "", 0x0421},
    {"is", "", 0x040F},
    {"it", "", 0x0410},
    {"it", "CH", 0x0810},
    {"ja", "", 0x0411},
    {"ko", "", 0x0412},
    {"lt", "", 0x0427},
    {"lv", "", 0x0426},
    {"ms", "", 0x043E},
    {"nb", "", 0x0414},
    {"nl", "", 0x0413},
    {"nl", "BE", 0x0813},
    {"nn", "", 0x0814},
    {"no", "", 0x0414},
    {"pl", "", 0x0415},
    {"pt", "", 0x0416},
    {"pt", "PT", 0x0816},
    {"ro", "", 0x0418},
    {"ru", "", 0x0419},
    {"sk", "", 0x041B},
    {"sl", "", 0x0424},
    {"sv", "", 0x041D},
    {"sv", "FI", 0x081D},
    {"th", "", 0x041E},
    {"tr", "", 0x041F},
    {"uk", "", 0x0422},
    {"vi", "", 0x042A},
    {"zh", "", 0x0804},
    {"zh", "TW", 0x0404},
    {"zh", "HK", 0x0C04},
    {"zh", "SG", 0x1004},
    {"zh", "MO", 0x1404},
};
// clang-format on

std::string Lower(std::string_view s)
{
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for the negative values that a
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string Upper(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

}  // namespace

uint16_t FindLanguageId(std::string_view sLocale)
{
    // language[_territory][.codeset][@modifier]; a hyphen is taken as well.
    const size_t end = sLocale.find_first_of(".@");
    // With no codeset or modifier, end is npos and substr keeps the whole name.
    const std::string_view sName = sLocale.substr(0, end);
    const size_t sep = sName.find_first_of("_-");
    const std::string sLanguage = Lower(sName.substr(0, sep));
    // The test for npos matters: npos + 1 wraps to 0, so a bare "fr" would otherwise become its
    // own territory "FR".
    const std::string sTerritory = sep == std::string_view::npos ? std::string() : Upper(sName.substr(sep + 1));
    uint16_t wDefault = 0;
    for (const SLocaleLang& entry : k_aLocales)
    {
        if (sLanguage != entry.pszLanguage)
            continue;
        // The default is only remembered, as a closer row may follow. "de_AT.UTF-8" notes 0x0407
        // at the first "de" row and returns 0x0C07 at the "AT" row; "de_DE" matches no territory
        // and ends with 0x0407.
        if (entry.pszTerritory[0] == '\0')
            wDefault = entry.wLangId;
        else if (sTerritory == entry.pszTerritory)
            return entry.wLangId;
    }
    return wDefault;
}

uint16_t LanguageIdFromLocale(std::string_view sLocale)
{
    const uint16_t wLangId = FindLanguageId(sLocale);
    return wLangId != 0 ? wLangId : k_wLangEnglishUS;
}

bool ParseLanguageOption(const std::string& sValue, uint16_t& wLangId)
{
    if (!sValue.empty() && std::isdigit(static_cast<unsigned char>(sValue[0])))
    {
        // from_chars does not accept a 0x prefix, so it is skipped by hand. A bare "0x" is too
        // short to count as hexadecimal; it is read as decimal, stops at the x and is refused.
        const bool bHex = sValue.size() > 2 && sValue[0] == '0' && (sValue[1] == 'x' || sValue[1] == 'X');
        const char* pBegin = sValue.data() + (bHex ? 2 : 0);
        const char* pEnd = sValue.data() + sValue.size();
        unsigned long ulValue = 0;
        const auto [ptr, ec] = std::from_chars(pBegin, pEnd, ulValue, bHex ? 16 : 10);
        // Overflow shows in ec, and trailing text such as "1031x" leaves ptr short of the end.
        // wLangId is written only on success, so a refused value leaves the caller's identifier as
        // it was.
        if (ec != std::errc() || ptr != pEnd || ulValue == 0 || ulValue > 0xFFFF)
            return false;
        wLangId = static_cast<uint16_t>(ulValue);
        return true;
    }
    const uint16_t wFound = FindLanguageId(sValue);
    if (wFound == 0)
        return false;
    wLangId = wFound;
    return true;
}

uint16_t UserLanguageId()
{
#ifdef _WIN32
    const LANGID wLangId = GetUserDefaultUILanguage();
    return wLangId != 0 ? wLangId : k_wLangEnglishUS;
#else
    // The first non-empty variable decides, even if its locale is unknown: LC_ALL=C gives English
    // although LANG is de_DE.
    for (const char* pszName : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* pszValue = std::getenv(pszName);
        if (pszValue != nullptr && pszValue[0] != '\0')
            return LanguageIdFromLocale(pszValue);
    }
    return k_wLangEnglishUS;
#endif
}
