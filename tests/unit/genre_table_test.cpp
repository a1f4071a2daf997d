// The genre table and the lookup of a genre text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "metadata/GenreTable.h"

namespace
{

// Checks LookupGenre and the name array k_apszGenres it is expected to agree with. One
// parameterised test body takes rows of text and expected number from two lists, one of names and
// one of digits. Plain tests then cover a null text and walk the array itself. The number 12
// recurs in both lists as the answer for a text that matches nothing, and the null case names it
// k_uGenreOther.
struct SGenreCase
{
    const char* pszText;
    int iExpected;
};

// The empty fixture only binds the parameter type. Its suites run as Names/GenreLookup and
// Numbers/GenreLookup, so the plain GenreLookup test below does not clash with them.
class GenreLookup : public ::testing::TestWithParam<SGenreCase>
{
};

TEST_P(GenreLookup, GivesTheGenreByte)
{
    const SGenreCase& c = GetParam();
    // The quotes make blanks visible in a failure message, where "Rock " and "Rock" would
    // otherwise look alike.
    EXPECT_EQ(LookupGenre(c.pszText), c.iExpected) << '"' << c.pszText << '"';
}

// The four spellings of "rock" must all give 17, so letter case does not count, but punctuation
// does: "hip hop" gives 7 and "Hip-Hop" gives 12. The "Other" row expects 12 as well, so it cannot
// tell a match from a miss.
INSTANTIATE_TEST_SUITE_P(Names, GenreLookup,
                         ::testing::Values(SGenreCase{"rock", 17}, SGenreCase{"ROCK", 17}, SGenreCase{"Rock", 17},
                                           SGenreCase{"rOcK", 17}, SGenreCase{"Trance", 31}, SGenreCase{"Blues", 0},
                                           SGenreCase{"Synthpop", 147}, SGenreCase{"drum & bass", 127},
                                           SGenreCase{"CLUB-HOUSE", 128}, SGenreCase{"hip hop", 7},
                                           // The table spells these with words or blanks, so the common forms miss.
                                           SGenreCase{"Hip-Hop", 12}, SGenreCase{"R&B", 12},
                                           SGenreCase{"Rock & Roll", 12},
                                           // The whole text must match: no trimming, no prefixes.
                                           SGenreCase{"Rock ", 12}, SGenreCase{" Rock", 12}, SGenreCase{"Roc", 12},
                                           SGenreCase{"Rocks", 12}, SGenreCase{"Other", 12}, SGenreCase{"", 12}));

// "017" must give 17, not the 15 of an octal reading. 4294967313 is 2^32 + 17 and
// 18446744073709551633 is 2^64 + 17, so a sum that wrapped would give 17 instead of 12.
INSTANTIATE_TEST_SUITE_P(Numbers, GenreLookup,
                         ::testing::Values(SGenreCase{"17", 17}, SGenreCase{"0", 0}, SGenreCase{"12", 12},
                                           SGenreCase{"147", 147},
                                           // Beyond the table, still a byte: passed through.
                                           SGenreCase{"148", 148}, SGenreCase{"200", 200}, SGenreCase{"255", 255},
                                           SGenreCase{"256", 12}, SGenreCase{"1000", 12}, SGenreCase{"017", 17},
                                           SGenreCase{"000000000000000000000000000000031", 31},
                                           // Far past any integer type; must neither wrap nor overflow.
                                           SGenreCase{"4294967313", 12}, SGenreCase{"18446744073709551633", 12},
                                           SGenreCase{"99999999999999999999999999999999999999999999", 12},
                                           // Decimal digits only: no sign, no blanks, no trailing letters.
                                           SGenreCase{"+5", 12}, SGenreCase{"-1", 12}, SGenreCase{"5a", 12},
                                           SGenreCase{" 5", 12}, SGenreCase{"5 ", 12}, SGenreCase{"0x11", 12},
                                           SGenreCase{"1.5", 12},
                                           // A byte of another code page is no digit.
                                           SGenreCase{"1\xB2", 12}));

TEST(GenreLookup, NullTextIsOther)
{
    EXPECT_EQ(LookupGenre(nullptr), k_uGenreOther);
}

TEST(GenreTable, EveryNameIsDistinctAndLooksUpToItsOwnPosition)
{
    std::set<std::string> folded;
    // Names are fetched by index because the index is also the number the lookup has to return.
    for (size_t i = 0; i < k_nGenres; ++i)
    {
        const char* pszName = k_apszGenres[i];
        // These two checks stop the test, since the lines below read through the pointer.
        ASSERT_NE(pszName, nullptr) << i;
        ASSERT_NE(*pszName, 0) << i;
        std::string sFolded(pszName);
        // Folds A to Z by hand, free of the locale. The lookup ignores case, so two names
        // differing only in case could not both lead to their own positions.
        for (char& c : sFolded)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        EXPECT_TRUE(folded.insert(sFolded).second) << "duplicate " << pszName;
        EXPECT_EQ(LookupGenre(pszName), i) << pszName;
    }
}

// The walk above would still pass if two names changed places, as each would look up to its new
// position. These fixed pairs catch that, and they compare the exact spelling, case included.
TEST(GenreTable, NamesKeepTheirPositions)
{
    struct SEntry
    {
        size_t iPos;
        const char* pszName;
    };
    static constexpr SEntry k_aEntries[] = {
        {0, "Blues"},
        {7, "Hip Hop"},
        {12, "Other"},
        {14, "R And B"},
        {29, "Jazz And Funk"},
        {60, "Top40"},
        {67, "Psychadelic"},
        {71, "Lo Fi"},
        {78, "Rock N Roll"},
        {79, "Hard Rock"},
        {80, "Folk"},
        {85, "Bebob"},
        {123, "A Capella"},
        {127, "Drum & Bass"},
        {128, "Club-House"},
        {132, "BritPop"},
        {136, "Christian Gangsta Rap"},
        {140, "Contemporary Christian"},
        {146, "JPop"},
        {147, "Synthpop"},
    };
    for (const SEntry& e : k_aEntries)
        EXPECT_STREQ(k_apszGenres[e.iPos], e.pszName) << e.iPos;
}

}  // namespace
