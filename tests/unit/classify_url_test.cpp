// The kind of a location text.
#include <gtest/gtest.h>

#include <string>

#include "locations/ClassifyURL.h"
#include "text_units.h"

namespace
{

// One row of the tables below: a narrow text, widened before the call, and the kind expected for
// it.
struct SKindCase
{
    const char* pszText;
    EURLKind eKind;
};

class ClassifyURLTest : public ::testing::TestWithParam<SKindCase>
{
};

TEST_P(ClassifyURLTest, GivesTheKind)
{
    const SKindCase& c = GetParam();
    // The text is added to the message because all rows share this one body, and it tells which
    // row failed.
    EXPECT_EQ(ClassifyURL(Wide(c.pszText).c_str()), c.eKind) << '"' << c.pszText << '"';
}

// A drive path is one ASCII letter, a colon and a backslash with at least one more character.
// "C:\" has three characters and is no location, and a forward slash does not stand in for the
// backslash.
INSTANTIATE_TEST_SUITE_P(DrivePaths, ClassifyURLTest,
                         ::testing::Values(SKindCase{"C:\\music\\a.mp3", eURLFile}, SKindCase{"z:\\x", eURLFile},
                                           SKindCase{"C:\\a", eURLFile},  // four characters: the shortest drive path
                                           SKindCase{"C:\\", eURLNone}, SKindCase{"C:", eURLNone},
                                           SKindCase{"C", eURLNone}, SKindCase{"C:/x", eURLNone},
                                           SKindCase{"C:/music/a.mp3", eURLNone}, SKindCase{"1:\\x", eURLNone},
                                           SKindCase{":\\ab", eURLNone}, SKindCase{"CD:\\x", eURLNone},
                                           // Only the first three characters are looked at.
                                           SKindCase{"C:\\<>|?", eURLFile}));

// A share needs two backslashes and one character more, so "\\x" passes and "\\" does not. A
// single leading backslash, a relative path and a path with a leading slash have no kind.
INSTANTIATE_TEST_SUITE_P(SharesAndRelativePaths, ClassifyURLTest,
                         ::testing::Values(SKindCase{"\\\\server\\share\\a.mp3", eURLFile},
                                           SKindCase{"\\\\x", eURLFile}, SKindCase{"\\\\", eURLNone},
                                           SKindCase{"\\server\\share", eURLNone}, SKindCase{"a.mp3", eURLNone},
                                           SKindCase{"music\\a.mp3", eURLNone}, SKindCase{".\\a.mp3", eURLNone},
                                           SKindCase{"/home/a.mp3", eURLNone}, SKindCase{"", eURLNone}));

// The prefix is compared without regard to ASCII case and must stand at the very start, so one
// leading space is enough to lose the match. At least one character has to follow it.
INSTANTIATE_TEST_SUITE_P(Addresses, ClassifyURLTest,
                         ::testing::Values(SKindCase{"http://x", eURLHttp}, SKindCase{"HTTP://x", eURLHttp},
                                           SKindCase{"hTtP://example.org/a.mp3", eURLHttp},
                                           SKindCase{"ftp://x", eURLFtp}, SKindCase{"FTP://host/a.mp3", eURLFtp},
                                           // A prefix alone is not an address.
                                           SKindCase{"http://", eURLNone}, SKindCase{"ftp://", eURLNone},
                                           SKindCase{"https://x", eURLNone}, SKindCase{"http:/x", eURLNone},
                                           SKindCase{"file://C:\\a", eURLNone}, SKindCase{" http://x", eURLNone}));

TEST(ClassifyURL, NullTextIsNone)
{
    // Null is an accepted input with the same answer as an empty text.
    EXPECT_EQ(ClassifyURL(nullptr), eURLNone);
}

TEST(ClassifyURL, NonAsciiCharactersNeverMatchAPrefixLetter)
{
    // U+0168 and U+0174 fold to nothing ASCII: no case folding beyond ASCII letters.
    const WXCHAR awszHttp[] = {'h', 't', 't', 0x0168, ':', '/', '/', 'x', 0};
    // The rest of the text is a complete http address with a character after the prefix, so the
    // fourth character alone decides the result.
    EXPECT_EQ(ClassifyURL(awszHttp), eURLNone);
    // A drive path whose name is not ASCII is still a drive path.
    const WXCHAR awszPath[] = {'D', ':', '\\', 0x041F, 0x0440, 0};
    // The letter, colon and backslash match and more text follows, so the characters beyond ASCII
    // have no influence.
    EXPECT_EQ(ClassifyURL(awszPath), eURLFile);
}

}  // namespace
