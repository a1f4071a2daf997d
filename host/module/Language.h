// Windows language identifiers for the host's IHostLanguage: from a POSIX
// locale name (de_DE.UTF-8 -> 0x0407) or from the --lang option.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint16_t k_wLangEnglishUS = 0x0409;

// The identifier of a locale name such as "de_DE.UTF-8@euro", "fr" or "pt-BR";
// 0 when the language is not one the table knows.
uint16_t FindLanguageId(std::string_view sLocale);

// The identifier of a locale name, English (US) for "C", "POSIX", empty and
// unknown names.
uint16_t LanguageIdFromLocale(std::string_view sLocale);

// The value of --lang: a number ("0x0407", "1031") or a locale name ("de",
// "de_AT"). False for a number outside 1..0xFFFF or a name the table lacks.
bool ParseLanguageOption(const std::string& sValue, uint16_t& wLangId);

// The user's language: on Windows the user's interface language, elsewhere
// the locale of messages (LC_ALL, LC_MESSAGES, LANG, the first that is set).
uint16_t UserLanguageId();
