// The stand-in's registry of module resources: registration by module
// handle, lookups confined to their module, malformed arguments and string
// blocks, and use from several threads at once.
#include <gtest/gtest.h>

#include <windows.h>
#include <winstand/resources.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

// Stand-ins for the load addresses of modules that are not really loaded.
alignas(16) char g_abModuleA[16];
alignas(16) char g_abModuleB[16];
HMODULE ModuleA()
{
    return reinterpret_cast<HMODULE>(g_abModuleA);
}
HMODULE ModuleB()
{
    return reinterpret_cast<HMODULE>(g_abModuleB);
}

const char k_abData[] = "data";
// A string block with entry 0 "Hi" and an entry 1 whose length runs past the block.
const unsigned char k_abBadStrings[] = {2, 0, 'H', 0, 'i', 0, 9, 0, 'x', 0};
const WINSTAND_RESOURCE k_aResourcesA[] = {
    {"NLSDATA", 0, nullptr, 1005, 0x0409, k_abData, 4},
    {nullptr, 10, "Named", 0, 0x0407, k_abData, 2},
    {nullptr, 6, nullptr, 1, 0x0409, k_abBadStrings, sizeof k_abBadStrings},
};
const WINSTAND_RESOURCE k_aResourcesB[] = {
    {"OTHER", 0, nullptr, 1, 0x0409, k_abData, 1},
};

class ResourceRegistry : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WinstandRegisterResources(ModuleA(), k_aResourcesA, std::size(k_aResourcesA)));
        ASSERT_TRUE(WinstandRegisterResources(ModuleB(), k_aResourcesB, std::size(k_aResourcesB)));
    }
    void TearDown() override
    {
        WinstandUnregisterResources(ModuleA());
        WinstandUnregisterResources(ModuleB());
    }
};

TEST_F(ResourceRegistry, LookupsStayInTheirModule)
{
    HRSRC hRes = FindResourceA(ModuleA(), MAKEINTRESOURCEA(1005), "nlsdata");
    ASSERT_NE(hRes, nullptr);
    EXPECT_EQ(SizeofResource(ModuleA(), hRes), 4u);
    EXPECT_EQ(LockResource(LoadResource(ModuleA(), hRes)), k_abData);
    EXPECT_NE(FindResourceA(ModuleA(), "named", MAKEINTRESOURCEA(10)), nullptr);

    SetLastError(0);
    EXPECT_EQ(FindResourceA(ModuleB(), MAKEINTRESOURCEA(1005), "NLSDATA"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    // A resource handle of module A means nothing to module B.
    SetLastError(0);
    EXPECT_EQ(SizeofResource(ModuleB(), hRes), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LoadResource(ModuleB(), hRes), nullptr);
    EXPECT_EQ(LoadResource(ModuleA(), nullptr), nullptr);
}

TEST_F(ResourceRegistry, UnregisteredModuleHasNoResources)
{
    WinstandUnregisterResources(ModuleA());
    SetLastError(0);
    EXPECT_EQ(FindResourceA(ModuleA(), MAKEINTRESOURCEA(1005), "NLSDATA"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    EXPECT_NE(FindResourceA(ModuleB(), MAKEINTRESOURCEA(1), "OTHER"), nullptr);
    ASSERT_TRUE(WinstandRegisterResources(ModuleA(), k_aResourcesA, std::size(k_aResourcesA)));
    EXPECT_NE(FindResourceA(ModuleA(), MAKEINTRESOURCEA(1005), "NLSDATA"), nullptr);
}

TEST_F(ResourceRegistry, MalformedNamesAreInvalidParameters)
{
    for (const char* pszName : {"#", "#70000", "#12a", "#-1"})
    {
        SCOPED_TRACE(pszName);
        SetLastError(0);
        EXPECT_EQ(FindResourceA(ModuleA(), pszName, "NLSDATA"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(FindResourceA(ModuleA(), nullptr, "NLSDATA"), nullptr);
    EXPECT_EQ(FindResourceA(ModuleA(), "#01005", "NLSDATA"), FindResourceA(ModuleA(), "#1005", "NLSDATA"));
    EXPECT_FALSE(WinstandRegisterResources(nullptr, k_aResourcesA, 1));
}

TEST_F(ResourceRegistry, TruncatedStringBlockIsReadSafely)
{
    char sz[16] = "unchanged";
    EXPECT_EQ(LoadStringA(ModuleA(), 0, sz, sizeof sz), 2);
    EXPECT_STREQ(sz, "Hi");
    EXPECT_EQ(LoadStringA(ModuleA(), 1, sz, sizeof sz), 0);
    EXPECT_STREQ(sz, "");
    EXPECT_EQ(LoadStringA(ModuleA(), 5, sz, sizeof sz), 0);
    EXPECT_EQ(LoadStringA(ModuleA(), 0, nullptr, 10), 0);
    EXPECT_EQ(LoadStringA(ModuleA(), 0, sz, 0), 0);
}

TEST(ResourceRegistryThreads, ModulesComeAndGoWhileOthersLookUp)
{
    constexpr int k_nThreads = 8;
    constexpr int k_nRounds = 2000;
    std::vector<std::thread> aThreads;
    std::vector<char> abModules(static_cast<size_t>(k_nThreads) * 16);
    std::atomic<int> nFaults{0};
    for (int t = 0; t < k_nThreads; ++t)
    {
        aThreads.emplace_back([&, t] {
            HMODULE hModule = reinterpret_cast<HMODULE>(&abModules[static_cast<size_t>(t) * 16]);
            for (int i = 0; i < k_nRounds; ++i)
            {
                if (!WinstandRegisterResources(hModule, k_aResourcesB, std::size(k_aResourcesB)))
                    ++nFaults;
                HRSRC hRes = FindResourceA(hModule, MAKEINTRESOURCEA(1), "OTHER");
                if (hRes == nullptr || SizeofResource(hModule, hRes) != 1)
                    ++nFaults;
                // The program's own resources stay in place throughout.
                if (FindResourceA(nullptr, MAKEINTRESOURCEA(1005), "TESTDATA") == nullptr)
                    ++nFaults;
                WinstandUnregisterResources(hModule);
                if (FindResourceA(hModule, MAKEINTRESOURCEA(1), "OTHER") != nullptr)
                    ++nFaults;
            }
        });
    }
    for (std::thread& thread : aThreads)
        thread.join();
    EXPECT_EQ(nFaults.load(), 0);
}

}  // namespace
