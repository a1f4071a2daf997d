// The extension enumerator: building the list and reading it by index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locations/ExtEnum.h"
#include "text_units.h"
#include "PartProbe.h"

namespace
{

using CExtProbe = TPartProbe<CExtEnum>;

// Every entry through both interfaces, checking that the two forms agree.
std::vector<std::string> Entries(CExtProbe& exts)
{
    // The list is read through the two interfaces separately, as a caller that knows only one of
    // them would do.
    IExtEnum& narrow = exts;
    IExtEnumW& wide = exts;
    std::vector<std::string> result;
    for (int32_t i = 0; i < narrow.GetExtCount(); ++i)
    {
        const char* psz = narrow.GetExt(i);
        const WXCHAR* pwsz = wide.GetExtW(i);
        EXPECT_NE(psz, nullptr);
        EXPECT_NE(pwsz, nullptr);
        // The expectations above only record a failure and go on, so the loop has to stop here
        // before a null pointer is read as text.
        if (psz == nullptr || pwsz == nullptr)
            break;
        EXPECT_EQ(Units(pwsz), psz);
        result.push_back(psz);
    }
    return result;
}

// One row of the table below: the list text and the entries it must give, in order and with their
// case unchanged.
struct SListCase
{
    const char* pszList;
    std::vector<std::string> aExpected;
};

class ExtEnumList : public ::testing::TestWithParam<SListCase>
{
};

TEST_P(ExtEnumList, GivesTheEntriesInOrder)
{
    const SListCase& c = GetParam();
    // The widened text is a temporary that is gone after this statement, so the entries read next
    // cannot rely on the caller's text.
    CExtProbe exts(Wide(c.pszList).c_str());
    EXPECT_EQ(Entries(exts), c.aExpected) << '"' << c.pszList << '"';
}

using V = std::vector<std::string>;

// An entry counts once a comma or the end of the list closes it. In "mp3,wav.x,ogg" the comma
// closes mp3, the dot stops the walk inside wav, and only mp3 is left. In "mp3;wav" the walk stops
// before anything was closed, so the list is empty.
INSTANTIATE_TEST_SUITE_P(
    Lists, ExtEnumList,
    ::testing::Values(SListCase{"mp3", V{"mp3"}}, SListCase{"mp3,wav", V{"mp3", "wav"}},
                      SListCase{"mp3,wav,OGG,m4a", V{"mp3", "wav", "OGG", "m4a"}},
                      // The walk stops at the first character that is not a letter, digit or separating comma.
                      SListCase{"mp3, wav", V{"mp3"}}, SListCase{"mp3,,wav", V{"mp3"}}, SListCase{"mp3;wav", V{}},
                      SListCase{"mp3,wav.x,ogg", V{"mp3"}}, SListCase{".mp3", V{}}, SListCase{",mp3", V{}},
                      SListCase{" mp3", V{}},
                      // A list must end in a letter or digit.
                      SListCase{"mp3,", V{}}, SListCase{"mp3,wav ", V{}}, SListCase{"", V{}}));

TEST(ExtEnum, IndexOutsideTheListGivesNull)
{
    CExtProbe exts(Wide("mp3").c_str());
    ASSERT_EQ(exts.GetExtCount(), 1);
    EXPECT_STREQ(exts.GetExt(0), "mp3");
    // Covers the index just before and just after the one valid index 0, and both ends of the
    // integer range.
    for (int32_t i : {-1, 1, 2, INT32_MIN, INT32_MAX})
    {
        EXPECT_EQ(exts.GetExt(i), nullptr) << i;
        EXPECT_EQ(exts.GetExtW(i), nullptr) << i;
    }

    // A null list makes a usable enumerator without entries, for which even index 0 is outside the
    // list.
    CExtProbe none(nullptr);
    EXPECT_EQ(none.GetExtCount(), 0);
    EXPECT_EQ(none.GetExt(0), nullptr);
    EXPECT_EQ(none.GetExtW(0), nullptr);
}

TEST(ExtEnum, TextsStayInPlaceForTheEnumeratorsLife)
{
    CExtProbe exts(Wide("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z").c_str());
    ASSERT_EQ(exts.GetExtCount(), 26);
    const char* pszFirst = exts.GetExt(0);
    const WXCHAR* pwszLast = exts.GetExtW(25);
    for (int32_t i = 0; i < 26; ++i)
        exts.GetExt(i);
    // Compares addresses and not texts: a caller may keep the pointer from an earlier call while
    // asking for other entries.
    EXPECT_EQ(exts.GetExt(0), pszFirst);
    EXPECT_EQ(exts.GetExtW(25), pwszLast);
    EXPECT_STREQ(pszFirst, "a");
    EXPECT_EQ(Units(pwszLast), "z");
}

}  // namespace
