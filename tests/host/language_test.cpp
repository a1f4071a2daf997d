// Windows language identifiers from locale names, the --lang option and the
// environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "module/Language.h"

namespace
{

// Tests how a locale name, an option value or the environment becomes a 16-bit Windows language
// identifier. This row type feeds both the locale and the option tests. The two differ in
// strictness: a locale that is not known falls back to 0x0409, while the option refuses such a
// name, and refuses "C" too.
struct SLocaleCase
{
    const char* pszLocale;
    uint16_t wExpected;
};

TEST(LanguageTest, LocaleNamesGiveTheirWindowsIdentifiers)
{
    // Encoding and modifier do not count, and '-' separates like '_'. A region without an entry of
    // its own falls back to its language: de_BE gives 0x0407, as de_DE does.
    const SLocaleCase aCases[] = {
        {"de_DE.UTF-8", 0x0407},   {"de_AT", 0x0C07},       {"de_CH.UTF-8@euro", 0x0807},
        {"de_BE", 0x0407},         {"fr", 0x040C},          {"fr_CA.UTF-8", 0x0C0C},
        {"en_US.UTF-8", 0x0409},   {"en_GB", 0x0809},       {"pt_BR", 0x0416},
        {"pt_PT.UTF-8", 0x0816},   {"pt", 0x0416},          {"zh_TW.Big5", 0x0404},
        {"zh_CN.GB18030", 0x0804}, {"ja_JP.eucJP", 0x0411}, {"es_ES", 0x0C0A},
        {"es_MX", 0x080A},         {"nb_NO", 0x0414},       {"sv_FI", 0x081D},
        {"ru_RU.KOI8-R", 0x0419},  {"pl-PL", 0x0415},       {"C", 0x0409},
        {"POSIX", 0x0409},         {"C.UTF-8", 0x0409},     {"", 0x0409},
        {"xx_YY", 0x0409},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(LanguageIdFromLocale(c.pszLocale), c.wExpected) << c.pszLocale;
}

TEST(LanguageTest, OptionTakesNumbersAndNamesAndRefusesTheRest)
{
    // Decimal and hexadecimal are both taken: 1031 = 4 * 256 + 7 = 0x0407.
    const SLocaleCase aGood[] = {{"0x0407", 0x0407}, {"0X040c", 0x040C}, {"1031", 0x0407},
                                 {"de", 0x0407},     {"fr_CA", 0x0C0C},  {"0x0C0A", 0x0C0A}};
    for (const auto& c : aGood)
    {
        uint16_t w = 0;
        EXPECT_TRUE(ParseLanguageOption(c.pszLocale, w)) << c.pszLocale;
        EXPECT_EQ(w, c.wExpected) << c.pszLocale;
    }
    // Zero is refused, and so is a number over 16 bits: 0x10000 is 65536. One bad digit spoils the
    // whole value.
    for (const char* pszBad : {"", "0", "0x0", "0x10000", "0x12g", "70000", "klingon", "C", "-1"})
    {
        // A value no row could produce shows that a refused option leaves the caller's variable
        // untouched.
        uint16_t w = 0x1234;
        EXPECT_FALSE(ParseLanguageOption(pszBad, w)) << pszBad;
        EXPECT_EQ(w, 0x1234) << pszBad;
    }
}

#ifndef _WIN32
// The locale of messages: LC_ALL, then LC_MESSAGES, then LANG; empty ones do not count.
TEST(LanguageTest, UserLanguageFollowsThePosixPrecedence)
{
    struct SEnv
    {
        // Null stands for a variable that is not set, "" for one that is set but empty.
        const char* pszAll;
        const char* pszMessages;
        const char* pszLang;
        uint16_t wExpected;
    };
    // The first variable that is not empty decides, even when its language is unknown: "tlh" gives
    // 0x0409 and LANG's "de" is not tried.
    const SEnv aCases[] = {
        {"fr_FR.UTF-8", "de_DE", "it_IT", 0x040C}, {"", "de_DE", "it_IT", 0x0407},
        {nullptr, nullptr, "it_IT", 0x0410},       {nullptr, "", "nl_BE", 0x0813},
        {nullptr, nullptr, nullptr, 0x0409},       {"tlh", nullptr, "de", 0x0409},
    };
    for (const auto& c : aCases)
    {
        const std::pair<const char*, const char*> aVars[] = {
            {"LC_ALL", c.pszAll}, {"LC_MESSAGES", c.pszMessages}, {"LANG", c.pszLang}};
        for (const auto& [pszName, pszValue] : aVars)
        {
            // Each variable is set or removed for every row; otherwise values of the row before,
            // or of the caller's shell, would decide.
            if (pszValue != nullptr)
                setenv(pszName, pszValue, 1);
            else
                unsetenv(pszName);
        }
        EXPECT_EQ(UserLanguageId(), c.wExpected)
            << (c.pszAll ? c.pszAll : "-") << " / " << (c.pszMessages ? c.pszMessages : "-") << " / "
            << (c.pszLang ? c.pszLang : "-");
    }
}
#endif

}  // namespace
