// The localiser: reading text tables (small byte fixtures), translating by
// English wording, the module's own table in every language, and the
// language code table.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <sstream>
#include <string_view>
#include <vector>

#include "nls/Localiser.h"
#include "resources/resource.h"

namespace
{

using namespace std::string_literals;

// Hands the localiser the fixture's bytes with an explicit size, so a NUL inside the table counts
// as content. Several tests pass a temporary string that is gone by the next statement and
// translate afterwards, so the constructor has to take what it needs from the table before it
// returns.
std::unique_ptr<CLocaliser> Read(const char* pszLang, const std::string& sTable)
{
    return std::make_unique<CLocaliser>(pszLang, sTable.data(), sTable.size());
}

std::string Translated(const CLocaliser& localiser, const char* pszText)
{
    // The marker tells a result that was never written from one that was set to an empty text. The
    // null argument test depends on it, and so does the module table case that expects "" for "".
    CString sResult("(untouched)");
    localiser.Translate(pszText, &sResult);
    return sResult.Str();
}

// Table and expected text are std::string because both carry raw bytes. A fixture with a NUL
// inside needs the s suffix on its literal; without it the conversion from a char pointer would
// stop at the first NUL and cut the table short.
struct STableCase
{
    // Becomes part of the test's name, so it must be unique within the list and keep to letters,
    // digits and underscores, as GoogleTest demands.
    const char* pszCase;
    std::string sTable;
    const char* pszText;
    std::string sExpected;
};

// GoogleTest finds this by argument-dependent lookup and uses it when it prints a parameter.
// Without it, a failure would show the struct as a dump of bytes.
void PrintTo(const STableCase& c, std::ostream* pOut)
{
    *pOut << c.pszCase;
}

class TableReading : public testing::TestWithParam<STableCase>
{
};

TEST_P(TableReading, GivesTheTranslation)
{
    const STableCase& c = GetParam();
    // The localiser reads for DEU throughout. A text with no usable translation comes back itself,
    // so cases such as "Two" giving "Two" prove that the German entry was not taken in.
    EXPECT_EQ(Translated(*Read("DEU", c.sTable), c.pszText), c.sExpected);
}

// Some cases traced. In "12x  two  blanks" the number is 12, the x is dropped and the first blank
// ends the number, so the text keeps the second blank. In other_backslashes_stay, two backslashes
// and an n give one backslash and a line feed, because a backslash does not escape another. In
// escape_as_last_bytes the closing backslash and n are text and no line end, so the entry is not
// read. In only_empty_translations "O&K" returns as "OK", the key and not the text passed in.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, TableReading,
    testing::Values(
        // The module's own layout: NUL CR LF after every line, LF between sections.
        STableCase{"module_layout", "[enu]\0\r\n1\0\r\n2 Cancel\0\r\n\n[deu]\0\r\n1\0\r\n2 Abbrechen\0\r\n"s, "Cancel",
                   "Abbrechen"},
        STableCase{"escapes_in_both_sections", "[enu]\n1 two\\nlines\n[deu]\n1 zwei\\tTab\\rCR\\nLF\n", "two\nlines",
                   "zwei\tTab\rCR\nLF"},
        STableCase{"other_backslashes_stay", "[enu]\n1 a\\b\n[deu]\n1 c\\d\\\\n\\\n", "a\\b", "c\\d\\\n\\"},
        STableCase{"content_ends_at_nul", "[enu]\n1 Cancel\0junk\n[deu]\0[fra]\n1 Abbrechen\0 more\n"s, "Cancel",
                   "Abbrechen"},
        STableCase{"trailing_blanks_removed_leading_kept", "[enu]   \n1 Cancel   \n[deu]\n1  (gut)  \n", "Cancel",
                   " (gut)"},
        STableCase{"only_0x20_is_a_trailing_blank", "[enu]\n1 OK\xa0\n[deu]\n1 Gut\n", "OK\xa0", "Gut"},
        STableCase{"headers_ignore_case", "[EnU]\n1 Cancel\n[dEu]\n1 Abbrechen\n", "Cancel", "Abbrechen"},
        STableCase{"text_after_first_blank", "[enu]\n12x  two  blanks\n[deu]\n12 zwei Leerzeichen\n", " two  blanks",
                   "zwei Leerzeichen"},
        STableCase{"entries_outside_wanted_sections_ignored",
                   "1 stray\n[enu]\n1 Cancel\n[fra]\n1 Annuler\n[deu]\n1 Abbrechen\n[ita]\n1 Annulla\n", "Cancel",
                   "Abbrechen"},
        // A non-digit line ends the section and is read again as a header.
        STableCase{"header_line_ends_section_and_starts_next", "[enu]\n1 One\n[deu]\n1 Eins\n", "One", "Eins"},
        STableCase{"other_line_ends_section", "[enu]\n1 One\n2 Two\n[deu]\n1 Eins\nkein Eintrag\n2 Zwei\n", "Two",
                   "Two"},
        STableCase{"line_of_blanks_ends_section", "[enu]\n2 Two\n[deu]\n1 Eins\n   \n2 Zwei\n", "Two", "Two"},
        STableCase{"nul_line_ends_section", "[enu]\n2 Two\n[deu]\n1 Eins\n\0\n2 Zwei\n"s, "Two", "Two"},
        STableCase{"empty_lines_do_not", "[enu]\n2 Two\n\n\r\n[deu]\r\n\r\n1 Eins\r\n\r\n\n2 Zwei\n", "Two", "Zwei"},
        // A TAB ends the line; what follows is a line of its own.
        STableCase{"tab_cuts_the_text", "[enu]\n1 One\n[deu]\n1 Ein\tmal\n", "One", "Ein"},
        STableCase{"tab_then_non_digit_ends_section", "[enu]\n2 Two\n[deu]\n1 Ein\tmal\n2 Zwei\n", "Two", "Two"},
        STableCase{"tab_then_digit_is_an_entry", "[enu]\n2 Two\n[deu]\n1 Eins\t2 Zwei\n", "Two", "Zwei"},
        // An empty translation lets the lookup go on to the next English match.
        STableCase{"empty_translation_falls_through", "[enu]\n1 OK\n2 OK\n[deu]\n1\n2 Gut\n", "OK", "Gut"},
        STableCase{"only_empty_translations", "[enu]\n1 OK\n2 OK\n[deu]\n1\n", "O&K", "OK"},
        STableCase{"lowest_number_wins", "[enu]\n3 OK\n1 OK\n[deu]\n1 Eins\n3 Drei\n", "OK", "Eins"},
        STableCase{"later_duplicate_wins_english", "[enu]\n1 Old\n1 New\n[deu]\n1 Neu\n", "New", "Neu"},
        STableCase{"earlier_duplicate_is_gone", "[enu]\n1 Old\n1 New\n[deu]\n1 Neu\n", "Old", "Old"},
        STableCase{"later_duplicate_wins_language", "[enu]\n1 New\n[deu]\n1 Alt\n1 Neu\n", "New", "Neu"},
        STableCase{"sections_may_repeat", "[enu]\n1 One\n[deu]\n1 Eins\n[enu]\n2 Two\n[deu]\n2 Zwei\n", "Two", "Zwei"},
        // Numbers too big for the arrays are ignored and reading goes on.
        STableCase{"huge_numbers_ignored",
                   "[enu]\n4000000000 Huge\n99999999999999999999999 Huger\n10000 Big\n9999 Last\n"
                   "[deu]\n4000000000 Riesig\n10000 Gross\n9999 Letzter\n",
                   "Last", "Letzter"},
        STableCase{"entry_10000_is_too_big", "[enu]\n10000 Big\n[deu]\n10000 Gross\n", "Big", "Big"},
        // 2^32 + 1 must not wrap round to entry 1.
        STableCase{"huge_number_does_not_wrap", "[enu]\n1 One\n4294967297 Wrapped\n[deu]\n1 Eins\n4294967297 X\n",
                   "One", "Eins"},
        STableCase{"line_without_line_end_ignored", "[enu]\n1 One\n[deu]\n1 Eins", "One", "One"},
        STableCase{"last_line_with_line_end_read", "[enu]\n1 One\n[deu]\n1 Eins\r", "One", "Eins"},
        STableCase{"escape_as_last_bytes", "[enu]\n1 One\n[deu]\n1 Eins\\n", "One", "One"}),
    [](const testing::TestParamInfo<STableCase>& param) { return std::string(param.param.pszCase); });

TEST(Localiser, EnglishFillsOnlyTheEnglishEntries)
{
    // For ENU, "[ENU]" is tested first, so the language entries stay empty and
    // every text comes back as it is, less its ampersands.
    const auto pLocaliser = Read("ENU", "[enu]\n1 Cancel\n[deu]\n1 Abbrechen\n");
    // The table does hold a German word for this entry, so getting the English one back shows that
    // a section of another language is passed over.
    EXPECT_EQ(Translated(*pLocaliser, "&Cancel"), "Cancel");
    EXPECT_EQ(pLocaliser->GetLang(), "ENU");
}

// Ampersands mark keyboard shortcuts in control texts, and the lookup drops them from the text
// before it compares. The stored translation is returned with its own ampersands, so a translator
// can place the shortcut anew.
TEST(Localiser, KeyIsTheTextLessEveryAmpersand)
{
    const auto pLocaliser = Read("DEU", "[enu]\n1 Cancel\n2 Save as\n[deu]\n1 Abbrechen\n2 Speichern &unter\n");
    EXPECT_EQ(Translated(*pLocaliser, "&Cancel"), "Abbrechen");
    // All five ampersands go, the doubled ones too: a pair does not stand for one literal
    // ampersand here.
    EXPECT_EQ(Translated(*pLocaliser, "&&Can&&cel&"), "Abbrechen");
    EXPECT_EQ(Translated(*pLocaliser, "Save &as"), "Speichern &unter");  // the translation is not changed
    EXPECT_EQ(Translated(*pLocaliser, "cancel"), "cancel");              // letter case counts
    // No entry matches, so the key itself is the result: both ampersands are gone and the two
    // blanks around them remain side by side.
    EXPECT_EQ(Translated(*pLocaliser, "A && B"), "A  B");
}

TEST(Localiser, NullArgumentsDoNothing)
{
    const auto pLocaliser = Read("DEU", "[enu]\n1 Cancel\n[deu]\n1 Abbrechen\n");
    // A null text leaves the result as it was, whereas an unknown text overwrites it with the key.
    EXPECT_EQ(Translated(*pLocaliser, nullptr), "(untouched)");
    // There is nothing to compare afterwards; the call passes by returning at all.
    pLocaliser->Translate("Cancel", nullptr);
    // A null table of size zero is a valid, empty table. Lookups still work and merely strip the
    // ampersands.
    const CLocaliser empty("DEU", nullptr, 0);
    EXPECT_EQ(Translated(empty, "&Cancel"), "Cancel");
}

// Text and result are the same string here, so Translate must be finished with the text before it
// changes the result. Writing the result early would destroy the key during the lookup.
TEST(Localiser, ResultMayBeTheTextItself)
{
    const auto pLocaliser = Read("DEU", "[enu]\n1 Cancel\n[deu]\n1 Abbrechen\n");
    CString s("&Cancel");
    pLocaliser->Translate(s, &s);
    EXPECT_EQ(s, "Abbrechen");
}

// The module's own table, found through the module's resources.

std::unique_ptr<CLocaliser> Create(LANGID wLanguageId)
{
    // The caller owns what CreateLocaliser returns. The check is EXPECT because ASSERT returns
    // without a value and cannot stand in a function that returns one; callers therefore test for
    // null again before they use the pointer.
    std::unique_ptr<CLocaliser> pLocaliser(CreateLocaliser(wLanguageId));
    EXPECT_NE(pLocaliser, nullptr) << "language " << wLanguageId;
    return pLocaliser;
}

struct SModuleCase
{
    LANGID wLanguageId;
    const char* pszText;
    const char* pszExpected;
};

TEST(ModuleTable, TranslatesByLanguageIdentifier)
{
    // A language identifier holds the primary language in its low ten bits and the sublanguage
    // above them. The match is on the whole identifier: 0x0407 and 0x0007 both give German, yet
    // 0x0C07 has the same primary language 7 and gets English because it is not listed.
    const SModuleCase aCases[] = {
        {0x0407, "Channel mode:", "Kanal-Modus:"},
        {0x0407, "Cancel", "Abbrechen"},
        {0x0407, "&Cancel", "Abbrechen"},
        {0x0407, "Adjust", "Farbanpassung"},
        {0x0407, "OK", "OK"},
        {0x0407, "MP3 Settings", "MP3-Einstellungen"},
        {0x0007, "Channel mode:", "Kanal-Modus:"},
        {0x0007, "Cancel", "Abbrechen"},
        {0x0007, "Adjust", "Farbanpassung"},
        {0x0007, "OK", "OK"},
        {0x0413, "Cancel", "Annuleren"},
        {0x0013, "Cancel", "Annuleren"},
        // English, and every identifier that is not Norwegian (0x0414 is).
        {0x0409, "&Cancel", "Cancel"},
        {0x0409, "Channel mode:", "Channel mode:"},
        {0x0000, "&Cancel", "Cancel"},
        {0x0814, "&Cancel", "Cancel"},
        {0x0414, "Cancel", "Avbryt"},
        {0x0009, "Cancel", "Cancel"},
        {0x0C07, "Cancel", "Cancel"},
        {0xFFFF, "E&xpert", "Expert"},
        // Listed codes without a section of their own get English.
        {0x0401, "&Cancel", "Cancel"},
        {0x0422, "Channel mode:", "Channel mode:"},
        // Texts that are no entry come back as they are.
        {0x0407, "128 kBit", "128 kBit"},
        {0x0407, "", ""},
    };
    for (const SModuleCase& c : aCases)
    {
        // Names the failing case in the output, with the identifier in hexadecimal as it is
        // written in the list.
        SCOPED_TRACE(testing::Message() << std::hex << "language 0x" << c.wLanguageId << ", \"" << c.pszText << "\"");
        const auto pLocaliser = Create(c.wLanguageId);
        ASSERT_NE(pLocaliser, nullptr);
        EXPECT_EQ(Translated(*pLocaliser, c.pszText), c.pszExpected);
    }
}

TEST(ModuleTable, ExpertTakesEntry18NotEntry38)
{
    const auto pLocaliser = Create(0x0404);
    ASSERT_NE(pLocaliser, nullptr);
    // The first character is the byte pair b6 69, whose second byte is the letter i, so these
    // bytes make sense only when read as double-byte text. The lookup takes the lower of the two
    // matching entries, the rule that lowest_number_wins checks on a fixture.
    EXPECT_EQ(Translated(*pLocaliser, "Expert"), "\xb6i\xb6\xa5");  // entry 18 in code page 950; 38 is another word
    CString sExpert;
    // Arrives at the same entry through the resource identifier, so both ways into the table must
    // agree.
    pLocaliser->LoadText(IDS_EXPERT, sExpert);
    EXPECT_EQ(sExpert, "\xb6i\xb6\xa5");
}

TEST(ModuleTable, LoadTextTranslatesTheBuiltInTexts)
{
    const auto pGerman = Create(0x0407);
    ASSERT_NE(pGerman, nullptr);
    // Leading blanks belong to the texts, which is why the reader must keep them. The literal with
    // \xf6 is split because the c that follows is a hexadecimal digit and would otherwise be taken
    // into the escape.
    const std::map<UINT, std::string> expected = {
        {IDS_EXPERT, "Experte"},
        {IDS_QUALITY_HIGHEST,
         " (h\xf6"
         "chste/langsamste)"},
        {IDS_QUALITY_GOOD, " (gut/schnell)"},
        {IDS_QUALITY_LOWEST, " (niedrigste/schnellste)"},
        {IDS_CHANNEL_STEREO, "Stereo"},
        {IDS_CHANNEL_MONO, "Mono"},
        {IDS_CHANNEL_JOINT_STEREO, "Joint-Stereo"},
    };
    for (const auto& [nId, sExpected] : expected)
    {
        SCOPED_TRACE(nId);
        CString s;
        pGerman->LoadText(nId, s);
        EXPECT_EQ(s.Str(), sExpected);
    }

    const auto pEnglish = Create(0x0409);
    ASSERT_NE(pEnglish, nullptr);
    CString sSuffix;
    pEnglish->LoadText(IDS_QUALITY_HIGHEST, sSuffix);
    EXPECT_EQ(sSuffix, " (highest/slowest)");
}

TEST(ModuleTable, LoadTextLeavesTheResultWithoutABuiltInText)
{
    const auto pGerman = Create(0x0407);
    ASSERT_NE(pGerman, nullptr);
    // None of these identifiers has a built-in text, so there is nothing to translate and the
    // caller's string must survive. Callers can thus put a default in the string first.
    for (const UINT nId : {0u, 3u, 11u, 1005u})
    {
        SCOPED_TRACE(nId);
        CString s("as it was");
        pGerman->LoadText(nId, s);
        EXPECT_EQ(s, "as it was");
    }
}

// Turns bytes of a given code page into UTF-16, so that texts stored in different encodings can be
// compared. Bytes that are invalid in the code page make the conversion fail, and the result is
// then empty.
std::u16string Decode(UINT uCodePage, const std::string& s)
{
    // MultiByteToWideChar treats a length of zero as an error, so the empty string is answered
    // here.
    if (s.empty())
        return {};
    // One unit for each byte is room enough, since no character takes more UTF-16 units than it
    // has bytes. Four bytes of code page 950 that form two characters fill two units, and the
    // string is cut to two afterwards.
    std::u16string out(s.size(), u'\0');
    const int n = MultiByteToWideChar(uCodePage, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()),
                                      reinterpret_cast<LPWSTR>(out.data()), static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The translators' sources: the sections in table order with their code
// pages (languages.txt), and one entry of a section's source (CODE.txt).
std::vector<std::pair<std::string, UINT>> ReadLanguages()
{
    std::ifstream list(std::string(WX_NLS_SOURCE_DIR) + "/languages.txt");
    std::vector<std::pair<std::string, UINT>> languages;
    std::string sLine;
    while (std::getline(list, sLine))
    {
        std::istringstream fields(sLine);
        std::string sCode;
        UINT uCodePage = 0;
        // Takes lines that hold a code and a number; blank lines, lines starting with # and lines
        // that do not parse are passed over. A file that cannot be opened gives an empty list,
        // which the caller's check of the count catches.
        if (!sLine.empty() && sLine[0] != '#' && fields >> sCode >> uCodePage)
            languages.emplace_back(sCode, uCodePage);
    }
    return languages;
}

std::string SourceEntry(const std::string& sCode, int iEntry)
{
    std::ifstream source(std::string(WX_NLS_SOURCE_DIR) + "/" + sCode + ".txt");
    // The blank is part of the prefix so that a search for entry 1 does not stop at entry 15.
    const std::string sPrefix = std::to_string(iEntry) + " ";
    std::string sLine;
    while (std::getline(source, sLine))
    {
        if (sLine.compare(0, sPrefix.size(), sPrefix) == 0)
            return sLine.substr(sPrefix.size());
    }
    return {};
}

// Every section of the table is reached: "Cancel" (entry 15) in each
// language of the sources, decoded from the section's code page, through a
// language identifier of that language.
TEST(ModuleTable, EverySectionIsReachedInItsCodePage)
{
    const auto languages = ReadLanguages();
    ASSERT_EQ(languages.size(), 26u);
    for (const auto& [sCode, uCodePage] : languages)
    {
        SCOPED_TRACE(sCode);
        std::string sUpper = sCode;
        // Shifts each letter by the distance between the cases, which is right for the letters a
        // to z alone; the source codes must therefore be lower case.
        for (char& c : sUpper)
            c = static_cast<char>(c - 'a' + 'A');
        // Finds the lowest identifier that stands for the code; for DEU that is 0x0007. The
        // counter is wider than LANGID on purpose: a 16-bit one would wrap to 0 after 0xFFFF and
        // the loop would never end for a code without an identifier.
        unsigned uId = 1;
        while (uId <= 0xFFFF && sUpper != LanguageCodeOf(static_cast<LANGID>(uId)))
            ++uId;
        ASSERT_LE(uId, 0xFFFFu) << "no language identifier stands for " << sUpper;
        const auto pLocaliser = Create(static_cast<LANGID>(uId));
        ASSERT_NE(pLocaliser, nullptr);
        EXPECT_STREQ(pLocaliser->GetLang(), sUpper.c_str());
        const std::string sCancelUtf8 = SourceEntry(sCode, 15);
        ASSERT_FALSE(sCancelUtf8.empty());
        // The table's bytes are in the section's code page and the source file is in UTF-8, so
        // both sides are brought to UTF-16 before they are compared.
        EXPECT_EQ(Decode(uCodePage, Translated(*pLocaliser, "&Cancel")), Decode(CP_UTF8, sCancelUtf8));
    }
}

// The language code table, checked for every 16-bit identifier.
TEST(LanguageCodes, EveryIdentifierHasItsCode)
{
    // Written by code because that is easy to check by eye; the test turns it round below. A
    // primary language on its own is listed for some codes and not for others: 0x0016 belongs to
    // PTG and not to PTB, and NOR has 0x0414 alone.
    const std::map<std::string, std::vector<LANGID>> listed = {
        {"ENU", {0x0409}},
        {"CHS", {0x0804}},
        {"CHT", {0x0404}},
        {"CSY", {0x0405}},
        {"DAN", {0x0006, 0x0406}},
        {"DEU", {0x0007, 0x0407}},
        {"ELL", {0x0008, 0x0408}},
        {"ESP", {0x000A, 0x040A, 0x0C0A}},
        {"ESL",
         {0x080A, 0x100A, 0x140A, 0x180A, 0x1C0A, 0x200A, 0x240A, 0x280A, 0x2C0A, 0x300A, 0x340A, 0x380A, 0x3C0A,
          0x400A, 0x440A, 0x480A, 0x4C0A, 0x500A}},
        {"FIN", {0x000B, 0x040B}},
        {"FRA", {0x000C, 0x040C}},
        {"HUN", {0x000E, 0x040E}},
        {"ITA", {0x0010, 0x0410}},
        {"JPN", {0x0011, 0x0411}},
        {"KOR", {0x0012, 0x0412}},
        {"NLD", {0x0013, 0x0413}},
        {"NOR", {0x0414}},
        {"PLK", {0x0015, 0x0415}},
        {"PTB", {0x0416}},
        {"PTG", {0x0016, 0x0816}},
        {"RUS", {0x0019, 0x0419}},
        {"SKY", {0x041B}},
        {"SLV", {0x0024, 0x0424}},
        {"SVE", {0x001D, 0x041D}},
        {"THA", {0x041E}},
        {"TRK", {0x041F}},
        {"ROM", {0x0018}},
        {"UKR", {0x0022, 0x0422}},
        {"HRV", {0x041A}},
        {"ARA",
         {0x0401, 0x0801, 0x0C01, 0x1001, 0x1401, 0x1801, 0x1C01, 0x2001, 0x2401, 0x2801, 0x2C01, 0x3001, 0x3401,
          0x3801, 0x3C01, 0x4001}},
        {"HEB", {0x040D}},
    };
    std::map<LANGID, std::string> codeOf;
    for (const auto& [sCode, aIds] : listed)
    {
        // An identifier given under two codes would make the expectation ambiguous. emplace keeps
        // the first one and reports false for the second, which fails the test.
        for (const LANGID wId : aIds)
            EXPECT_TRUE(codeOf.emplace(wId, sCode).second) << std::hex << wId << " listed twice";
    }
    // Guards the list itself: an identifier dropped by mistake would otherwise be expected to give
    // ENU.
    EXPECT_EQ(codeOf.size(), 81u);
    int nFaults = 0;
    // Unsigned and not LANGID, because a 16-bit counter could never exceed 0xFFFF and the loop
    // would not end.
    for (unsigned u = 0; u <= 0xFFFF; ++u)
    {
        const LANGID wId = static_cast<LANGID>(u);
        const auto it = codeOf.find(wId);
        const std::string sExpected = it != codeOf.end() ? it->second : "ENU";
        const std::string sCode = LanguageCodeOf(wId);
        // The count rises on mismatches alone, and the first ten are reported, so a badly broken
        // table does not flood the output with thousands of lines.
        if (sCode != sExpected && ++nFaults <= 10)
            ADD_FAILURE() << std::hex << "0x" << u << ": " << sCode << ", expected " << sExpected;
    }
}

}  // namespace
