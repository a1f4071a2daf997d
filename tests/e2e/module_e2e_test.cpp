// The built module, loaded the way a host loads it: the two exports, the
// primary object, its component, and the unload rule.
#include <gtest/gtest.h>

#include <string>

#include <wexa/wexa.h>

#include <wexa/comptr.h>
#include "module/Module.h"
#include "Records.h"

namespace
{

// GoogleTest builds a new fixture for each test, so every test starts with its own CModule. If the
// load fails, the fatal assertion in SetUp keeps the test body from running.
class LoadedModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(m_module.Load(DefaultModulePath(), sError)) << sError;
    }
    // As a member it outlives the test body's local smart pointers, which therefore release their
    // objects before the module object is destroyed.
    CModule m_module;
};

// The expected answers follow the references on the primary object: 1 with none or one, 0 with
// two. pFirst holds one of them nearly to the end, so each further reference shows up as a change.
TEST_F(LoadedModule, ReadyToFinishFollowsThePrimaryObjectsCountOnly)
{
    EXPECT_EQ(m_module.ReadyToFinish(), 1);
    // A null out pointer is refused, and the check after it shows that the refused call left no
    // reference behind.
    EXPECT_FALSE(m_module.GetPrimaryAudioObject(nullptr));
    EXPECT_EQ(m_module.ReadyToFinish(), 1);

    TComPtr<IUnknown> pFirst;
    TComPtr<IUnknown> pSecond;
    ASSERT_TRUE(m_module.GetPrimaryAudioObject(pFirst.Put()));
    EXPECT_EQ(m_module.ReadyToFinish(), 1);
    ASSERT_TRUE(m_module.GetPrimaryAudioObject(pSecond.Put()));
    EXPECT_EQ(m_module.ReadyToFinish(), 0);
    pSecond.Reset();
    EXPECT_EQ(m_module.ReadyToFinish(), 1);

    // References on the factory and on targets do not count.
    auto pEnum = TComPtr<IComponentEnum>::Query(pFirst.Get(), IID_IComponentEnum);
    ASSERT_TRUE(pEnum);
    // The enumerator is an interface of the primary object, so pFirst and pEnum together make two
    // references.
    EXPECT_EQ(m_module.ReadyToFinish(), 0);
    TComPtr<IAudioComponent> pFactory;
    ASSERT_TRUE(pEnum->GetComponent(0, pFactory.Put()));
    pEnum.Reset();
    EXPECT_EQ(m_module.ReadyToFinish(), 1);
    auto pTargets = TComPtr<IURLAudioTargetFactory>::Query(pFactory.Get(), IID_IURLAudioTargetFactory);
    ASSERT_TRUE(pTargets);
    const SAudioFormat format = {44100, 16, 2};
    TComPtr<IUnknown> pTarget;
    ASSERT_TRUE(pTargets->CreateTarget(pTarget.Put(), &format, nullptr));
    // The primary object has now lost its last reference here while the factory and a target are
    // still held. The answer 1 thus does not mean that no object of the module is alive.
    pFirst.Reset();
    EXPECT_EQ(m_module.ReadyToFinish(), 1);
}

TEST_F(LoadedModule, PrimaryObjectAndFactoryDescribeThemselves)
{
    TComPtr<IUnknown> pPrimary;
    ASSERT_TRUE(m_module.GetPrimaryAudioObject(pPrimary.Put()));
    auto pDescription = TComPtr<IAudioComponentW>::Query(pPrimary.Get(), IID_IAudioComponentW);
    ASSERT_TRUE(pDescription);
    EXPECT_EQ(static_cast<void*>(pDescription.Get()), static_cast<void*>(pPrimary.Get()));
    EXPECT_STREQ(pDescription->GetName(), "di3vud enumerator");
    EXPECT_EQ(pDescription->GetType(), 2);
    EXPECT_FALSE(TComPtr<IVendorInfo>::Query(pPrimary.Get(), IID_IVendorInfo));

    auto pEnum = TComPtr<IComponentEnum>::Query(pPrimary.Get(), IID_IComponentEnum);
    ASSERT_TRUE(pEnum);
    EXPECT_EQ(pEnum->GetCount(), 1);
    TComPtr<IAudioComponent> pFactory;
    ASSERT_TRUE(pEnum->GetComponent(0, pFactory.Put()));
    EXPECT_STREQ(pFactory->GetName(), "Ruro RE3 Zurirer");
    EXPECT_EQ(pFactory->GetType(), 4);
    auto pVendor = TComPtr<IVendorInfoW>::Query(pFactory.Get(), IID_IVendorInfoW);
    ASSERT_TRUE(pVendor);
    EXPECT_STREQ(pVendor->GetVendorName(), "Wexa AG");
    auto pIdentity = TComPtr<IIdentifiable>::Query(pFactory.Get(), IID_IIdentifiable);
    ASSERT_TRUE(pIdentity);
    GUID id{};
    // The call fills the caller's GUID and returns that same address.
    EXPECT_EQ(pIdentity->GetIdentifier(&id), &id);
    EXPECT_TRUE(IsEqualIID(id, WX_MP3_TARGET_FACTORY_ID));
    auto pExtensions = TComPtr<IExtEnum>::Query(pFactory.Get(), IID_IExtEnum);
    ASSERT_TRUE(pExtensions);
    ASSERT_EQ(pExtensions->GetExtCount(), 1);
    EXPECT_STREQ(pExtensions->GetExt(0), "mp3");
    // pNone starts as a non-null pointer so that the null afterwards proves the failed call
    // cleared it. It is a plain copy without a reference of its own, so overwriting it loses none.
    IAudioComponent* pNone = pFactory.Get();
    EXPECT_FALSE(pEnum->GetComponent(1, &pNone));
    EXPECT_EQ(pNone, nullptr);
}

TEST_F(LoadedModule, FactoryThroughTheTableWithoutIUnknownAndItsSecondBase)
{
    TComPtr<IUnknown> pPrimary;
    ASSERT_TRUE(m_module.GetPrimaryAudioObject(pPrimary.Put()));
    auto pEnum = TComPtr<IComponentEnum>::Query(pPrimary.Get(), IID_IComponentEnum);
    TComPtr<IAudioComponent> pFactory;
    ASSERT_TRUE(pEnum->GetComponent(0, pFactory.Put()));
    void* pv = nullptr;
    ASSERT_EQ(pFactory->QueryInterface(IID_IURLAudioTargetFactory, &pv), WX_S_OK);
    // A cast from void* adjusts no address, so the type must be exactly the interface that was
    // asked for. The conversions to the two bases below do adjust it where needed.
    auto* pTargets = static_cast<IURLAudioTargetFactory*>(pv);
    IAudioTargetFactory* pCreator = pTargets;
    IURLSupport* pSupport = pTargets;
    EXPECT_TRUE(pCreator->CanConfigureTargets());
    EXPECT_EQ(pSupport->GetSupportedURLKinds(), 1);
    // Rate, bits and channels must all be changed: 22050, 8 and 1 become 32000, 16 and 2, while
    // creation still succeeds.
    const SAudioFormat proposed = {22050, 8, 1};
    // The address of pv is just a non-null filler that is not dereferenced here; a successful
    // CreateTarget must replace it with null.
    IStatus* pStatus = reinterpret_cast<IStatus*>(&pv);
    IUnknown* pTarget = nullptr;
    ASSERT_TRUE(pCreator->CreateTarget(&pTarget, &proposed, &pStatus));
    EXPECT_EQ(pStatus, nullptr);
    auto pWriter = TComPtr<IAudioRawWriter>::Query(pTarget, IID_IAudioRawWriter);
    ASSERT_TRUE(pWriter);
    const SAudioFormat adjusted = WxGetFormat(pWriter.Get());
    EXPECT_EQ(adjusted.iSampleRate, 32000);
    EXPECT_EQ(adjusted.iBitsPerSample, 16);
    EXPECT_EQ(adjusted.iChannels, 2);
#if WX_FORMAT_THROUGH_POINTER
    // Microsoft's form: the record goes into the caller's buffer, whose
    // address comes back; a null buffer gets nothing.
    SAudioFormat stored{};
    EXPECT_EQ(pWriter->GetFormat(&stored), &stored);
    EXPECT_TRUE(wxtest::SameFormat(stored, adjusted));
    EXPECT_EQ(pWriter->GetFormat(nullptr), nullptr);
#endif
    auto pItem = TComPtr<IAudioItem>::Query(pTarget, IID_IAudioItem);
    TComPtr<IAudioComponent> pOwner;
    ASSERT_TRUE(pItem->GetOwnerComponent(pOwner.Put()));
    // Comparing raw pointers shows that the target names the very factory that made it, not a
    // second instance.
    EXPECT_EQ(pOwner.Get(), pFactory.Get());
    // Creation gave one reference, and pWriter and pItem added one each, so releasing the first of
    // three leaves 2. pOwner refers to the factory and does not count here.
    EXPECT_EQ(pTarget->Release(), 2u);  // the writer and item references remain
    pSupport->Release();                // gives back the IURLAudioTargetFactory reference
}

}  // namespace
