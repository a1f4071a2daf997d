// ShellExecuteA refuses a verb that addresses have no program for, and
// starts nothing. (What an opened address reaches is checked on Linux, in
// shell_linux_test.cpp.)
#include <windows.h>

#include <gtest/gtest.h>

namespace
{

TEST(ShellExecuteA, RefusesVerbsThatAddressesHaveNoProgramFor)
{
    for (const char* pszVerb : {"print", "frobnicate"})
    {
        const HINSTANCE hResult =
            ShellExecuteA(nullptr, pszVerb, "https://example.org/", nullptr, nullptr, SW_SHOWNORMAL);
        EXPECT_EQ(static_cast<uintptr_t>(SE_ERR_NOASSOC), reinterpret_cast<uintptr_t>(hResult)) << pszVerb;
    }
}

}  // namespace
