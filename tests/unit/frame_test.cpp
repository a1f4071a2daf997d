// The primary object, the two exports, the host context rules and the
// factory's component description, on the module's own static objects.
#include <gtest/gtest.h>

#include <wexa/comptr.h>

#include <wexa/wexa.h>

#include "frame/HostContext.h"
#include "frame/MainEnum.h"
#include "target/Mp3TgtFactory.h"

// Declared here with C linkage, so that the test calls the exports in the same way a host does
// after looking them up by name.
extern "C" bool WXCALL WEXA_PLUGIN_GetPrimaryAudioObject(IUnknown** ppPrimary);
extern "C" int32_t WXCALL WEXA_PLUGIN_ReadyToFinish();

namespace
{

// Copies up to the terminating zero into a type that can be compared with u"" literals. The
// pointer must not be null.
std::u16string Wide(const WXCHAR* psz)
{
    std::u16string s;
    for (; *psz != 0; ++psz)
        s += static_cast<char16_t>(*psz);
    return s;
}

// Leaves the primary object's count as the test found it.
class PrimaryObject : public ::testing::Test
{
protected:
    // The primary object is static and shared by the tests, so a reference left open in one of
    // them would shift the counts in the next. The comparison in TearDown reports it in the test
    // that caused it.
    void SetUp() override { m_lCountBefore = TheMainEnum().GetRefCount(); }
    void TearDown() override { EXPECT_EQ(TheMainEnum().GetRefCount(), m_lCountBefore); }
    LONG m_lCountBefore = 0;
};

TEST_F(PrimaryObject, ExportCountsAndReadyToFinishFollowsTheCount)
{
    // The counts below are absolute and need a start at zero. The module is ready to finish while
    // the count is at most 1: counts of -1, 0 and 1 answer 1, and a count of 2 answers 0.
    ASSERT_EQ(m_lCountBefore, 0);
    EXPECT_EQ(WEXA_PLUGIN_ReadyToFinish(), 1);
    EXPECT_FALSE(WEXA_PLUGIN_GetPrimaryAudioObject(nullptr));
    EXPECT_EQ(TheMainEnum().GetRefCount(), 0);

    IUnknown* pFirst = nullptr;
    IUnknown* pSecond = nullptr;
    ASSERT_TRUE(WEXA_PLUGIN_GetPrimaryAudioObject(&pFirst));
    // The one reference just handed out does not keep the module from being ready; the second one
    // does.
    EXPECT_EQ(WEXA_PLUGIN_ReadyToFinish(), 1);
    ASSERT_TRUE(WEXA_PLUGIN_GetPrimaryAudioObject(&pSecond));
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(WEXA_PLUGIN_ReadyToFinish(), 0);
    EXPECT_EQ(pSecond->Release(), 1u);
    EXPECT_EQ(WEXA_PLUGIN_ReadyToFinish(), 1);

    // A query adds a reference like the export does, taking the count from 1 to 2 and making the
    // module not ready until it is released.
    void* pEnum = nullptr;
    ASSERT_EQ(pFirst->QueryInterface(IID_IComponentEnum, &pEnum), WX_S_OK);
    EXPECT_EQ(WEXA_PLUGIN_ReadyToFinish(), 0);
    static_cast<IComponentEnum*>(pEnum)->Release();
    EXPECT_EQ(pFirst->Release(), 0u);

    // More releases than references: the count goes below zero and the
    // object stays usable.
    EXPECT_EQ(static_cast<int32_t>(pFirst->Release()), -1);
    EXPECT_EQ(WEXA_PLUGIN_ReadyToFinish(), 1);
    EXPECT_EQ(static_cast<IAudioComponent*>(static_cast<IAudioComponentW*>(&TheMainEnum()))->GetType(), 2);
    // Brings the count from -1 back to 0, the value that TearDown compares with.
    EXPECT_EQ(pFirst->AddRef(), 0u);
}

TEST_F(PrimaryObject, AnswersItsIdentifiersWithOneIdentity)
{
    CMainEnum& primary = TheMainEnum();
    // Several bases lead to IUnknown, so the path must be named. The one through IAudioComponentW
    // is the identity that the answers are compared with.
    IUnknown* pPrimary = static_cast<IAudioComponentW*>(&primary);
    struct SCase
    {
        const IID* pIid;
        void* pExpected;
    };
    // The wide description interface also serves the narrow identifier, so both give the same
    // address. The vendor interfaces are not answered by a query, although the object can be
    // converted to IVendorInfoW in code.
    const SCase aCases[] = {
        {&IID_IUnknown, pPrimary},         {&IID_IAudioComponent, pPrimary},
        {&IID_IAudioComponentW, pPrimary}, {&IID_IComponentEnum, static_cast<IComponentEnum*>(&primary)},
        {&IID_IVendorInfo, nullptr},       {&IID_IVendorInfoW, nullptr},
        {&IID_IAggregatable, nullptr},     {&IID_IURLAudioTargetFactory, nullptr},
    };
    for (const SCase& c : aCases)
    {
        // The smart pointer releases the answer at the end of each round, which keeps the count
        // level for TearDown.
        TComPtr<IUnknown> pAnswer;
        void** ppv = pAnswer.PutVoid();
        *ppv = ppv;
        // Asked through the component list and not through pPrimary, so the identity is shown to
        // be the same from another interface.
        const HRESULT hr = static_cast<IComponentEnum*>(&primary)->QueryInterface(*c.pIid, ppv);
        EXPECT_EQ(pAnswer.Get(), c.pExpected);
        EXPECT_EQ(hr, c.pExpected != nullptr ? WX_S_OK : WX_E_NOINTERFACE);
    }
    void* pv = nullptr;
    EXPECT_EQ(pPrimary->QueryInterface(GUID{}, &pv), WX_E_NOINTERFACE);
    EXPECT_EQ(pPrimary->QueryInterface(IID_IUnknown, nullptr), WX_E_INVALIDARG);
}

TEST_F(PrimaryObject, DescribesItselfAndListsTheFactory)
{
    IAudioComponentW& description = TheMainEnum();
    EXPECT_STREQ(description.GetName(), "di3vud enumerator");
    EXPECT_EQ(Wide(description.GetNameW()), u"di3vud enumerator");
    // The text stays where it is while the other form is asked for.
    const char* pszName = description.GetName();
    description.GetNameW();
    // The same address is expected, not just the same text, so a pointer kept from the earlier
    // call is still good.
    EXPECT_EQ(description.GetName(), pszName);
    EXPECT_EQ(description.GetType(), WX_COMPONENT_ENUMERATOR);
    EXPECT_TRUE(description.Exit());

    IComponentEnum& components = TheMainEnum();
    EXPECT_EQ(components.GetCount(), 1);
    CMp3TgtFactory& factory = TheMp3TgtFactory();
    // The factory is static and shared with other tests, so its count is compared with this
    // starting value and not with a fixed number.
    const LONG lFactoryCount = factory.GetInnerRefCount();
    IAudioComponent* pFirst = nullptr;
    IAudioComponent* pSecond = nullptr;
    ASSERT_TRUE(components.GetComponent(0, &pFirst));
    ASSERT_TRUE(components.GetComponent(0, &pSecond));
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(pFirst, factory.AsAudioComponent());
    // Each GetComponent returns the same object with a reference of its own: two calls raise the
    // count by 2, and the caller owes two releases.
    EXPECT_EQ(factory.GetInnerRefCount(), lFactoryCount + 2);
    pFirst->Release();
    pSecond->Release();
    EXPECT_EQ(factory.GetInnerRefCount(), lFactoryCount);

    for (const int32_t iIndex : {1, -1, 1000})
    {
        // Starts as a pointer that is not null, so the null afterwards shows that a refused index
        // clears the out-pointer.
        IAudioComponent* pNone = pFirst;
        EXPECT_FALSE(components.GetComponent(iIndex, &pNone));
        EXPECT_EQ(pNone, nullptr);
    }
    EXPECT_FALSE(components.GetComponent(0, nullptr));
    // None of the refused calls may leave a reference behind.
    EXPECT_EQ(factory.GetInnerRefCount(), lFactoryCount);
}

// A host context object that is only compared by address.
class CHostContextProbe : public IUnknown
{
public:
    HRESULT WXCALL QueryInterface(const IID&, void** ppv) override
    {
        *ppv = nullptr;
        return WX_E_NOINTERFACE;
    }
    // The counts are constant because the object lives on the test's stack and nothing may delete
    // it.
    ULONG WXCALL AddRef() override { return 1; }
    ULONG WXCALL Release() override { return 1; }
};

TEST_F(PrimaryObject, HostContextRulesOfTheTwoInits)
{
    CHostContextProbe first;
    CHostContextProbe second;
    IAudioComponent& primary = TheMainEnum();
    IAudioComponent& factory = *TheMp3TgtFactory().AsAudioComponent();

    // Not null at first, so that null afterwards shows that a successful Init clears the status
    // pointer.
    IStatus* pStatus = reinterpret_cast<IStatus*>(&first);
    EXPECT_TRUE(primary.Init(nullptr, &pStatus));
    EXPECT_EQ(pStatus, nullptr);
    EXPECT_EQ(GetHostContext(), nullptr);

    // The factory stores a context only while none is stored.
    pStatus = reinterpret_cast<IStatus*>(&first);
    EXPECT_TRUE(factory.Init(&first, &pStatus));
    EXPECT_EQ(pStatus, nullptr);
    EXPECT_EQ(GetHostContext(), &first);
    // Init reports success even though the second context is not stored; the result does not tell
    // the caller which context is in use.
    EXPECT_TRUE(factory.Init(&second, nullptr));
    EXPECT_EQ(GetHostContext(), &first);

    // The primary object always replaces it, null included.
    EXPECT_TRUE(primary.Init(&second, nullptr));
    EXPECT_EQ(GetHostContext(), &second);
    EXPECT_TRUE(factory.Init(&first, nullptr));
    EXPECT_EQ(GetHostContext(), &second);
    // Clearing through the primary object makes room again, so the factory's next Init stores its
    // context.
    EXPECT_TRUE(primary.Init(nullptr, nullptr));
    EXPECT_EQ(GetHostContext(), nullptr);
    EXPECT_TRUE(factory.Init(&first, nullptr));
    EXPECT_EQ(GetHostContext(), &first);

    // The stored context is shared by the whole module and would otherwise keep pointing to an
    // object on this test's stack after the test ends.
    primary.Init(nullptr, nullptr);
}

TEST(Mp3TgtFactory, DescriptionIdentifiersAndStaticLifetime)
{
    CMp3TgtFactory& factory = TheMp3TgtFactory();
    IAudioComponentW& description = factory;
    EXPECT_STREQ(description.GetName(), "Ruro RE3 Zurirer");
    EXPECT_EQ(Wide(description.GetNameW()), u"Ruro RE3 Zurirer");
    EXPECT_EQ(description.GetType(), WX_COMPONENT_MP3_TARGET_FACTORY);
    IVendorInfoW& vendor = factory;
    EXPECT_STREQ(vendor.GetVendorName(), "Wexa AG");
    EXPECT_EQ(Wide(vendor.GetVendorNameW()), u"Wexa AG");
    EXPECT_STREQ(static_cast<IVendorInfoW&>(TheMainEnum()).GetVendorName(), "Wexa AG");

    // The factory's identity goes through IAggregatable, unlike the primary object's, which goes
    // through its description interface.
    IUnknown* pUnknown = static_cast<IAggregatable*>(&factory);
    struct SCase
    {
        const IID* pIid;
        void* pExpected;
    };
    // Narrow and wide identifiers of one interface share an address, because the wide interface
    // also carries the narrow methods. The last rows are interfaces that belong to other objects
    // and must be refused.
    const SCase aCases[] = {
        {&IID_IUnknown, static_cast<IAggregatable*>(&factory)},
        {&IID_IAggregatable, static_cast<IAggregatable*>(&factory)},
        {&IID_IAudioComponent, static_cast<IAudioComponentW*>(&factory)},
        {&IID_IAudioComponentW, static_cast<IAudioComponentW*>(&factory)},
        {&IID_IVendorInfo, static_cast<IVendorInfoW*>(&factory)},
        {&IID_IVendorInfoW, static_cast<IVendorInfoW*>(&factory)},
        {&IID_IExtEnum, static_cast<IExtEnumW*>(&factory)},
        {&IID_IExtEnumW, static_cast<IExtEnumW*>(&factory)},
        {&IID_IURLAudioTargetFactory, static_cast<IURLAudioTargetFactory*>(&factory)},
        {&IID_IConfigurable, static_cast<IConfigurable*>(&factory)},
        {&IID_IIdentifiable, static_cast<IIdentifiable*>(&factory)},
        {&IID_IComponentEnum, nullptr},
        {&IID_IProcess, nullptr},
        {&IID_IGetMp3EncSet, nullptr},
        {&IID_IStatus, nullptr},
    };
    const LONG lCount = factory.GetInnerRefCount();
    for (const SCase& c : aCases)
    {
        // Pointing to itself, the variable is not null before the query, so a refused identifier
        // has to clear it.
        void* pv = &pv;
        EXPECT_EQ(pUnknown->QueryInterface(*c.pIid, &pv), c.pExpected != nullptr ? WX_S_OK : WX_E_NOINTERFACE);
        EXPECT_EQ(pv, c.pExpected);
        if (pv != nullptr)
        {
            // A successful query adds exactly one reference. It can be given back through
            // pUnknown, since the factory's interfaces share one count.
            EXPECT_EQ(factory.GetInnerRefCount(), lCount + 1);
            pUnknown->Release();
        }
    }
    EXPECT_EQ(factory.GetInnerRefCount(), lCount);

    // Released down to zero, the static factory stays usable.
    IAggregatable& aggregatable = factory;
    // The starting count is read and not assumed. Releasing exactly that many references ends at
    // 0, and the same number is taken again afterwards so that later tests find the factory
    // unchanged.
    const LONG lStart = factory.GetInnerRefCount();
    for (LONG i = 0; i < lStart; ++i)
        aggregatable.InnerRelease();
    EXPECT_EQ(factory.GetInnerRefCount(), 0);
    EXPECT_STREQ(description.GetName(), "Ruro RE3 Zurirer");
    for (LONG i = 0; i < lStart; ++i)
        aggregatable.InnerAddRef();

    GUID id{};
    // The caller's own pointer comes back after the identifier was written through it, and null
    // comes back for null, so the result also tells whether anything was written.
    EXPECT_EQ(factory.GetIdentifier(&id), &id);
    EXPECT_TRUE(IsEqualGUID(id, WX_MP3_TARGET_FACTORY_ID));
    EXPECT_EQ(factory.GetIdentifier(nullptr), nullptr);
    EXPECT_EQ(factory.GetSupportedURLKinds(), eURLFile);
    EXPECT_TRUE(factory.CanConfigureTargets());

    IExtEnumW& extensions = factory;
    // The factory's list follows the same index rule as the separate enumerator: 0 is the one
    // valid index, and those on either side give null.
    ASSERT_EQ(extensions.GetExtCount(), 1);
    EXPECT_STREQ(extensions.GetExt(0), "mp3");
    EXPECT_EQ(Wide(extensions.GetExtW(0)), u"mp3");
    EXPECT_EQ(extensions.GetExt(1), nullptr);
    EXPECT_EQ(extensions.GetExtW(-1), nullptr);
}

}  // namespace
