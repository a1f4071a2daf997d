// The location holder of a target: what it takes, what it refuses and how it
// reports a refusal.
#include <gtest/gtest.h>

#include <string>

#include "locations/URLHolder.h"
#include "text_units.h"
#include "PartProbe.h"

namespace
{

using CHolderProbe = TPartProbe<CURLHolder>;

// A status pointer that no operation may hand out: tells "untouched" from "set".
IStatus* Sentinel()
{
    static int s_iMarker;
    return reinterpret_cast<IStatus*>(&s_iMarker);
}

// The status of a refused location: the right code, nothing else, answering
// only its own identifiers. Released once, which destroys it.
void ExpectWrongKindStatusAndRelease(IStatus* pStatus)
{
    ASSERT_NE(pStatus, nullptr);
    ASSERT_NE(pStatus, Sentinel());
    EXPECT_EQ(pStatus->GetCode(), 0x80000003u);
    EXPECT_EQ(pStatus->GetSubCode(), 0u);
    EXPECT_STREQ(pStatus->GetText(), "");
    EXPECT_EQ(Units(static_cast<IStatusW*>(pStatus)->GetTextW()), "");
    void* pCategory = &pCategory;
    EXPECT_EQ(pStatus->QueryInterface(IID_IStatusCategory, &pCategory), WX_E_NOINTERFACE);
    EXPECT_EQ(pCategory, nullptr);
    EXPECT_EQ(pStatus->Release(), 0u);
}

class URLHolderTest : public ::testing::Test
{
protected:
    // The location as the host sees it through both interfaces, and the path the target opens.
    void ExpectLocation(const std::string& sURL)
    {
        IURLHolder& narrow = m_holder;
        EXPECT_EQ(std::string(narrow.GetURL()), sURL);
        EXPECT_EQ(Units(m_holder.GetURLW()), sURL);
        EXPECT_EQ(std::string(m_holder.GetPath()), sURL);
        EXPECT_EQ(narrow.GetURLKind(), eURLFile);
    }

    CHolderProbe m_holder;
};

TEST_F(URLHolderTest, NewHolderHasEmptyTextsAndTakesFiles)
{
    ASSERT_NE(m_holder.GetURL(), nullptr);
    ASSERT_NE(m_holder.GetURLW(), nullptr);
    ExpectLocation("");
    EXPECT_EQ(m_holder.GetURLKind(), 1);
}

TEST_F(URLHolderTest, TakesFilePathsAndStoresNullInTheOutPointer)
{
    for (const char* pszPath : {"C:\\music\\a.mp3", "C:\\a", "\\\\server\\share\\b.mp3", "z:\\x y.mp3"})
    {
        IStatus* pStatus = Sentinel();
        EXPECT_TRUE(m_holder.SetURLW(Wide(pszPath).c_str(), &pStatus)) << pszPath;
        EXPECT_EQ(pStatus, nullptr) << pszPath;
        ExpectLocation(pszPath);

        EXPECT_TRUE(m_holder.SetURLW(Wide(pszPath).c_str(), nullptr)) << pszPath;
        ExpectLocation(pszPath);
    }
}

TEST_F(URLHolderTest, AnsiTextIsTakenThroughTheSameRules)
{
    IURLHolder& narrow = m_holder;
    IStatus* pStatus = Sentinel();
    EXPECT_TRUE(narrow.SetURL("D:\\out\\track 01.mp3", &pStatus));
    EXPECT_EQ(pStatus, nullptr);
    ExpectLocation("D:\\out\\track 01.mp3");

    pStatus = nullptr;
    EXPECT_FALSE(narrow.SetURL("ftp://host/a.mp3", &pStatus));
    ExpectWrongKindStatusAndRelease(pStatus);
    EXPECT_FALSE(narrow.SetURL("", nullptr));
    ExpectLocation("D:\\out\\track 01.mp3");
}

TEST_F(URLHolderTest, RefusesOtherKindsWithAStatusAndKeepsTheLocation)
{
    ASSERT_TRUE(m_holder.SetURLW(Wide("C:\\kept.mp3").c_str(), nullptr));
    const char* pszKept = m_holder.GetURL();
    const WXCHAR* pwszKept = m_holder.GetURLW();

    for (const char* pszURL : {"", "a.mp3", "music\\a.mp3", "C:/x.mp3", "C:\\", "1:\\x", "\\\\", "http://host/a.mp3",
                               "HTTP://x", "ftp://x", "http://"})
    {
        IStatus* pStatus = nullptr;
        EXPECT_FALSE(m_holder.SetURLW(Wide(pszURL).c_str(), &pStatus)) << pszURL;
        ExpectWrongKindStatusAndRelease(pStatus);
        ExpectLocation("C:\\kept.mp3");
        // A refusal does not move the texts, so pointers taken earlier still hold.
        EXPECT_EQ(m_holder.GetURL(), pszKept);
        EXPECT_EQ(m_holder.GetURLW(), pwszKept);

        // Without an out-pointer there is nothing to report through (LSan reports a status made anyway).
        EXPECT_FALSE(m_holder.SetURLW(Wide(pszURL).c_str(), nullptr)) << pszURL;
        ExpectLocation("C:\\kept.mp3");
    }
}

TEST_F(URLHolderTest, NullTextLeavesTheOutPointerExactlyAsItWas)
{
    ASSERT_TRUE(m_holder.SetURLW(Wide("C:\\kept.mp3").c_str(), nullptr));
    IStatus* pStatus = Sentinel();
    EXPECT_FALSE(m_holder.SetURLW(nullptr, &pStatus));
    EXPECT_EQ(pStatus, Sentinel());
    EXPECT_FALSE(m_holder.SetURL(nullptr, &pStatus));
    EXPECT_EQ(pStatus, Sentinel());
    EXPECT_FALSE(m_holder.SetURLW(nullptr, nullptr));
    EXPECT_FALSE(m_holder.SetURL(nullptr, nullptr));
    ExpectLocation("C:\\kept.mp3");
}

TEST(URLHolder, TakesOnlyItsOwnKind)
{
    CHolderProbe http(eURLHttp);
    EXPECT_EQ(http.GetURLKind(), eURLHttp);
    EXPECT_TRUE(http.SetURLW(Wide("http://example.org/a.mp3").c_str(), nullptr));
    IStatus* pStatus = nullptr;
    EXPECT_FALSE(http.SetURLW(Wide("C:\\a.mp3").c_str(), &pStatus));
    ExpectWrongKindStatusAndRelease(pStatus);
    EXPECT_STREQ(http.GetURL(), "http://example.org/a.mp3");
    EXPECT_STREQ(http.GetPath(), "http://example.org/a.mp3");
}

// Conversions through the process's ANSI code page; the build runs this case
// under a Western and a Cyrillic locale.
TEST(URLHolderCodePage, AnsiFormsFollowTheAnsiCodePage)
{
    const UINT uAcp = GetACP();
    if (uAcp != 1252 && uAcp != 1251)
        GTEST_SKIP() << "code page " << uAcp << " has no expectations here";

    CHolderProbe holder;
    // C:\Песня.mp3
    const WXCHAR awszPath[] = {'C', ':', '\\', 0x041F, 0x0435, 0x0441, 0x043D, 0x044F, '.', 'm', 'p', '3', 0};
    ASSERT_TRUE(holder.SetURLW(awszPath, nullptr));
    EXPECT_EQ(Units(holder.GetURLW()), "C:\\\\u041f\\u0435\\u0441\\u043d\\u044f.mp3");
    const std::string sAnsi = uAcp == 1252 ? "C:\\?????.mp3" : "C:\\\xCF\xE5\xF1\xED\xFF.mp3";
    EXPECT_EQ(std::string(holder.GetURL()), sAnsi);
    EXPECT_EQ(std::string(holder.GetPath()), sAnsi);

    // An ANSI path goes through its wide form and comes back the same.
    ASSERT_TRUE(holder.SetURL("C:\\M\xFCller.mp3", nullptr));
    EXPECT_EQ(Units(holder.GetURLW()), uAcp == 1252 ? "C:\\M\\u00fcller.mp3" : "C:\\M\\u044cller.mp3");
    EXPECT_STREQ(holder.GetURL(), "C:\\M\xFCller.mp3");
    EXPECT_STREQ(holder.GetPath(), "C:\\M\xFCller.mp3");
}

}  // namespace
