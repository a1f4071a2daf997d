// The six tag fields of a target: both forms, null and empty texts, and the
// conversions between them through the ANSI code page.
#include <gtest/gtest.h>

#include <string>

#include "metadata/InfoReaderWriter.h"
#include "text_units.h"
#include "PartProbe.h"

namespace
{

using CInfoProbe = TPartProbe<CInfoReaderWriter>;

// One field, reached through the interfaces as a host reaches it.
struct SField
{
    // Only used to name the field in failure messages.
    const char* pszName;
    // The four accessors are plain function pointers, which lambdas without captures convert to.
    // Each lambda casts the object to one interface first, so the call goes through that interface
    // and not through the probe's own type.
    void (*pfnSet)(CInfoProbe&, const char*);
    void (*pfnSetW)(CInfoProbe&, const WXCHAR*);
    // The getters return borrowed pointers; the tests never free them.
    const char* (*pfnGet)(CInfoProbe&);
    const WXCHAR* (*pfnGetW)(CInfoProbe&);
};

// clang-format off
const SField k_aFields[] = {
    {"title",
     [](CInfoProbe& o, const char* p) { static_cast<IInfoWriter&>(o).SetTitle(p); },
     [](CInfoProbe& o, const WXCHAR* p) { static_cast<IInfoWriterW&>(o).SetTitleW(p); },
     [](CInfoProbe& o) { return static_cast<IInfoReader&>(o).GetTitle(); },
     [](CInfoProbe& o) { return static_cast<IInfoReaderW&>(o).GetTitleW(); }},
    {"artist",
     [](CInfoProbe& o, const char* p) { static_cast<IInfoWriter&>(o).SetArtist(p); },
     [](CInfoProbe& o, const WXCHAR* p) { static_cast<IInfoWriterW&>(o).SetArtistW(p); },
     [](CInfoProbe& o) { return static_cast<IInfoReader&>(o).GetArtist(); },
     [](CInfoProbe& o) { return static_cast<IInfoReaderW&>(o).GetArtistW(); }},
    {"album",
     [](CInfoProbe& o, const char* p) { static_cast<IInfoWriter&>(o).SetAlbum(p); },
     [](CInfoProbe& o, const WXCHAR* p) { static_cast<IInfoWriterW&>(o).SetAlbumW(p); },
     [](CInfoProbe& o) { return static_cast<IInfoReader&>(o).GetAlbum(); },
     [](CInfoProbe& o) { return static_cast<IInfoReaderW&>(o).GetAlbumW(); }},
    {"year",
     [](CInfoProbe& o, const char* p) { static_cast<IInfoWriter&>(o).SetYear(p); },
     [](CInfoProbe& o, const WXCHAR* p) { static_cast<IInfoWriterW&>(o).SetYearW(p); },
     [](CInfoProbe& o) { return static_cast<IInfoReader&>(o).GetYear(); },
     [](CInfoProbe& o) { return static_cast<IInfoReaderW&>(o).GetYearW(); }},
    {"genre",
     [](CInfoProbe& o, const char* p) { static_cast<IInfoWriter&>(o).SetGenre(p); },
     [](CInfoProbe& o, const WXCHAR* p) { static_cast<IInfoWriterW&>(o).SetGenreW(p); },
     [](CInfoProbe& o) { return static_cast<IInfoReader&>(o).GetGenre(); },
     [](CInfoProbe& o) { return static_cast<IInfoReaderW&>(o).GetGenreW(); }},
    {"comment",
     [](CInfoProbe& o, const char* p) { static_cast<IComment&>(o).SetComment(p); },
     [](CInfoProbe& o, const WXCHAR* p) { static_cast<ICommentW&>(o).SetCommentW(p); },
     [](CInfoProbe& o) { return static_cast<IComment&>(o).GetComment(); },
     [](CInfoProbe& o) { return static_cast<ICommentW&>(o).GetCommentW(); }},
};
// clang-format on

std::string Ansi(const char* psz)
{
    // Building a std::string from a null pointer is undefined, so a null is turned into a text
    // that shows up in the comparison.
    return psz == nullptr ? "(null)" : psz;
}

TEST(InfoFields, NewFieldsAreEmptyNotNull)
{
    CInfoProbe info;
    for (const SField& f : k_aFields)
    {
        const char* psz = f.pfnGet(info);
        const WXCHAR* pwsz = f.pfnGetW(info);
        // These checks stop the test, as both pointers are read right after.
        ASSERT_NE(psz, nullptr) << f.pszName;
        ASSERT_NE(pwsz, nullptr) << f.pszName;
        EXPECT_EQ(*psz, 0) << f.pszName;
        EXPECT_EQ(*pwsz, 0) << f.pszName;
    }
}

// Each of the six setters runs once per form and all six fields are then read in both forms. A
// setter that hits a neighbouring field, or forgets to update the other form, fails here with both
// field names in the message.
TEST(InfoFields, EachSetterWritesBothFormsOfItsOwnFieldOnly)
{
    for (const SField& f : k_aFields)
    {
        // Two new objects for each field: one sees only the ANSI setter and the other only the
        // wide one, so neither can hide a gap in the other.
        CInfoProbe ansi;
        f.pfnSet(ansi, "abc");
        CInfoProbe wide;
        // The temporary from Wide lives until the end of this statement, so the text read back
        // below cannot depend on the pointer passed in.
        f.pfnSetW(wide, Wide("xyz").c_str());
        for (const SField& g : k_aFields)
        {
            // Compares addresses. This works because both loops bind references into the same
            // array; copies would never be equal.
            const bool bSame = &g == &f;
            EXPECT_EQ(Ansi(g.pfnGet(ansi)), bSame ? "abc" : "") << f.pszName << " -> " << g.pszName;
            EXPECT_EQ(Units(g.pfnGetW(ansi)), bSame ? "abc" : "") << f.pszName << " -> " << g.pszName;
            EXPECT_EQ(Ansi(g.pfnGet(wide)), bSame ? "xyz" : "") << f.pszName << "W -> " << g.pszName;
            EXPECT_EQ(Units(g.pfnGetW(wide)), bSame ? "xyz" : "") << f.pszName << "W -> " << g.pszName;
        }
    }
}

// Null means "leave as is" and an empty text means "clear", for either setter and always for both
// forms together.
TEST(InfoFields, NullKeepsBothFormsEmptyClearsThem)
{
    for (const SField& f : k_aFields)
    {
        CInfoProbe info;
        f.pfnSet(info, "Kept");
        // Null goes through both setters in a row before anything is read, so one check of each
        // form covers both calls.
        f.pfnSet(info, nullptr);
        f.pfnSetW(info, nullptr);
        EXPECT_EQ(Ansi(f.pfnGet(info)), "Kept") << f.pszName;
        EXPECT_EQ(Units(f.pfnGetW(info)), "Kept") << f.pszName;

        f.pfnSetW(info, Wide("").c_str());
        EXPECT_EQ(Ansi(f.pfnGet(info)), "") << f.pszName;
        EXPECT_EQ(Units(f.pfnGetW(info)), "") << f.pszName;

        // The field is filled again so that the ANSI setter has something to clear; the wide
        // setter has just emptied it.
        f.pfnSetW(info, Wide("Again").c_str());
        f.pfnSet(info, "");
        EXPECT_EQ(Ansi(f.pfnGet(info)), "") << f.pszName;
        EXPECT_EQ(Units(f.pfnGetW(info)), "") << f.pszName;
    }
}

TEST(InfoFields, TextsHaveNoLengthLimit)
{
    CInfoProbe info;
    const std::string sLong(5000, 'q');
    // 5000 characters go in through the ANSI setter, and the wide form has to hold them all as
    // well.
    info.SetComment(sLong.c_str());
    EXPECT_EQ(Ansi(info.GetComment()), sLong);
    EXPECT_EQ(Units(info.GetCommentW()), sLong);
}

// A pointer from a getter has to stay valid while other fields change, since a caller may hold
// several at once.
TEST(InfoFields, WritingOneFieldLeavesAnotherFieldsTextInPlace)
{
    CInfoProbe info;
    info.SetTitle("Title");
    const char* pszTitle = info.GetTitle();
    const WXCHAR* pwszTitle = info.GetTitleW();
    // The artist grows from 0 to 990 characters in steps of ten, so its storage has to change size
    // repeatedly.
    for (int i = 0; i < 100; ++i)
        info.SetArtist(std::string(static_cast<size_t>(i) * 10, 'a').c_str());
    // Compares the pointers, not the texts: the title must not have moved. The last check then
    // reads through the old pointer to see that its content is intact too.
    EXPECT_EQ(info.GetTitle(), pszTitle);
    EXPECT_EQ(info.GetTitleW(), pwszTitle);
    EXPECT_STREQ(pszTitle, "Title");
}

// Conversions through the process's ANSI code page. The stand-in derives it
// from the locale: the build runs this case under a Western and a Cyrillic one.
TEST(InfoFieldsCodePage, ConversionsFollowTheAnsiCodePage)
{
    // The expected bytes below are known for 1252 and 1251 only, so any other page skips the test.
    const UINT uAcp = GetACP();
    if (uAcp != 1252 && uAcp != 1251)
        GTEST_SKIP() << "code page " << uAcp << " has no expectations here";

    // "Привет" in Cyrillic letters.
    const WXCHAR awszCyrillic[] = {0x041F, 0x0440, 0x0438, 0x0432, 0x0435, 0x0442, 0};
    CInfoProbe info;
    info.SetTitleW(awszCyrillic);
    // The wide form must come back as it was set under either page. If it were rebuilt from the
    // ANSI form, it would read as six question marks under 1252.
    EXPECT_EQ(Units(info.GetTitleW()), "\\u041f\\u0440\\u0438\\u0432\\u0435\\u0442");
    // One byte per letter: 1252 has none of these six letters and gives "?" for each, while 1251
    // has them all.
    EXPECT_EQ(Ansi(info.GetTitle()), uAcp == 1252 ? "??????" : "\xCF\xF0\xE8\xE2\xE5\xF2");

    // The byte 0xFC is u-umlaut in the Western page, the soft sign in the Cyrillic one.
    info.SetArtist("M\xFCller");
    // The ANSI form keeps the caller's bytes under both pages; only the wide form depends on the
    // page, U+00FC or U+044C for the same byte.
    EXPECT_EQ(Ansi(info.GetArtist()), "M\xFCller");
    EXPECT_EQ(Units(info.GetArtistW()), uAcp == 1252 ? "M\\u00fcller" : "M\\u044cller");

    // Characters of the page survive the round trip: the euro sign is 0x80 in 1252, 0x88 in 1251.
    const WXCHAR awszEuro[] = {'5', 0x20AC, 0};
    info.SetCommentW(awszEuro);
    // The digit is the same byte in both pages, so only the second byte differs.
    EXPECT_EQ(Ansi(info.GetComment()), uAcp == 1252 ? "5\x80" : "5\x88");
}

}  // namespace
