// The host context object: its two interfaces at the table positions the
// module calls, its identity rules and its thread-safe count.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <wexa/comptr.h>
#include "module/HostContext.h"

namespace
{

// Calls entry iSlot of an interface's table the way the module does: by
// position, not through the declaration.
template <class TResult, class TInterface>
TResult CallSlot(TInterface* p, int iSlot)
{
    using FEntry = TResult(WXCALL*)(TInterface*);
    void** ppTable = *reinterpret_cast<void***>(p);
    return reinterpret_cast<FEntry>(ppTable[iSlot])(p);
}

struct HostContextTest : ::testing::Test
{
    void SetUp() override { *pHost.Put() = CHostContext::Create(0x0407); }
    TComPtr<CHostContext> pHost;
};

TEST_F(HostContextTest, ModuleReadsKeyNamesAndLanguageAtTheirTablePositions)
{
    auto pRegistry = TComPtr<IHostRegistryPath>::Query(pHost.Get(), IID_IHostRegistryPath);
    auto pLanguage = TComPtr<IHostLanguage>::Query(pHost.Get(), IID_IHostLanguage);
    ASSERT_TRUE(pRegistry && pLanguage);
    // Fifth and seventh entry of IHostRegistryPath, fifth of IHostLanguage.
    EXPECT_STREQ(CallSlot<const char*>(pRegistry.Get(), 4), "Wexa");
    EXPECT_STREQ(CallSlot<const char*>(pRegistry.Get(), 6), "di3vud-host");
    EXPECT_EQ(CallSlot<uint32_t>(pLanguage.Get(), 4) & 0xFFFF, 0x0407u);
}

TEST_F(HostContextTest, AllInterfacesShareOneIdentity)
{
    auto pFromHost = TComPtr<IUnknown>::Query(pHost.Get(), IID_IUnknown);
    auto pLanguage = TComPtr<IHostLanguage>::Query(pHost.Get(), IID_IHostLanguage);
    ASSERT_TRUE(pFromHost && pLanguage);
    auto pFromLanguage = TComPtr<IUnknown>::Query(pLanguage.Get(), IID_IUnknown);
    auto pRegistry = TComPtr<IHostRegistryPath>::Query(pLanguage.Get(), IID_IHostRegistryPath);
    ASSERT_TRUE(pFromLanguage && pRegistry);
    EXPECT_EQ(pFromHost.Get(), pFromLanguage.Get());
    EXPECT_EQ(static_cast<IUnknown*>(pRegistry.Get()), pFromHost.Get());
}

TEST_F(HostContextTest, RefusesOtherInterfacesAndNullOutPointers)
{
    constexpr GUID k_other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(pHost->QueryInterface(k_other, &pv), WX_E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(pHost->QueryInterface(IID_IHostLanguage, nullptr), WX_E_INVALIDARG);
    // Neither call took a reference: the count still stands at the one of the fixture.
    EXPECT_EQ(pHost->AddRef(), 2u);
    EXPECT_EQ(pHost->Release(), 1u);
}

TEST_F(HostContextTest, SettersReplaceTextsAndNullHidesThem)
{
    pHost->SetFirstKeyName("Other");
    pHost->SetSecondKeyName(nullptr);
    pHost->SetLanguageId(0x040C);
    EXPECT_STREQ(pHost->GetFirstKeyName(), "Other");
    EXPECT_EQ(pHost->GetSecondKeyName(), nullptr);
    EXPECT_EQ(pHost->GetLanguageId(), 0x040Cu);
}

TEST_F(HostContextTest, CountStaysExactUnderConcurrentAddRefAndRelease)
{
    std::vector<std::thread> aThreads;
    for (int t = 0; t < 8; ++t)
        aThreads.emplace_back([p = pHost.Get()] {
            for (int i = 0; i < 20000; ++i)
            {
                p->AddRef();
                static_cast<IHostLanguage*>(p)->Release();
            }
        });
    for (auto& thread : aThreads)
        thread.join();
    EXPECT_EQ(pHost->AddRef(), 2u);
    EXPECT_EQ(pHost->Release(), 1u);
}

}  // namespace
