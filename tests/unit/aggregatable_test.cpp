// Delegating IUnknown, inner count, static flag and destruction of an aggregatable object.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "frame/Aggregatable.h"
#include "frame/InterfaceTable.h"

// An interface of the test's own, declared as the contract declares its own.
struct IProbe : public IUnknown
{
    virtual int WXCALL Probe() = 0;
};
inline constexpr GUID IID_IProbe = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
WX_INTERFACE_ID(IProbe, IID_IProbe);

namespace
{

// A heap or static aggregatable object with one interface of its own.
class CProbe : public CAggregatable, public IProbe
{
public:
    explicit CProbe(DWORD dwFlags, std::atomic<int>* pDestroyed = nullptr)
        : CAggregatable(dwFlags), m_pDestroyed(pDestroyed)
    {
    }
    // The counter belongs to the test and outlives the object, so destruction can still be
    // observed after the memory is gone.
    ~CProbe() override
    {
        if (m_pDestroyed != nullptr)
            ++*m_pDestroyed;
    }
    // Supplies the public QueryInterface, AddRef and Release, which go to the outer object while
    // one is set and to the Inner methods otherwise.
    WX_DELEGATING_IUNKNOWN
    HRESULT WXCALL InnerQueryInterface(const IID& iid, void** ppv) override
    {
        // IUnknown is reached through more than one base, so its entry names IAggregatable as the
        // path. This fixed choice is what gives the object one identity pointer.
        return TInterfaceTable<TEntry<IUnknown, IAggregatable>, TEntry<IAggregatable>, TEntry<IProbe>>::Lookup(
            this, iid, ppv);
    }
    int WXCALL Probe() override { return 42; }
    // Reads the object's own count directly, because the value returned by AddRef belongs to the
    // outer object during aggregation.
    LONG Count() const { return m_lRefCount; }

private:
    std::atomic<int>* m_pDestroyed;
};

// An outer object of the test's own that counts and answers for the inner one.
class COuter : public IUnknown
{
public:
    HRESULT WXCALL QueryInterface(const IID& iid, void** ppv) override
    {
        ++m_nQueries;
        // The outer object answers IUnknown itself, so the pair has one identity. Other
        // identifiers go to the inner query; the public one would come straight back here and
        // never end.
        if (IsEqualIID(iid, IID_IUnknown))
        {
            *ppv = this;
            AddRef();
            return WX_S_OK;
        }
        return m_pInner->InnerQueryInterface(iid, ppv);
    }
    ULONG WXCALL AddRef() override { return static_cast<ULONG>(++m_lCount); }
    // Reaching zero deletes nothing, since the outer object lives on the test's stack. Its count
    // starts at 1 for the test's own reference.
    ULONG WXCALL Release() override { return static_cast<ULONG>(--m_lCount); }

    IAggregatable* m_pInner = nullptr;
    LONG m_lCount = 1;
    int m_nQueries = 0;
};

TEST(Aggregatable, EveryInterfaceGivesTheSameIdentityAndCounts)
{
    CProbe* pObject = new CProbe(0);
    // A new object starts with a count of 0; this takes the first reference, which the last
    // Release below gives back.
    pObject->InnerAddRef();
    IProbe* pProbe = pObject;

    void* pUnknown = nullptr;
    ASSERT_EQ(pProbe->QueryInterface(IID_IUnknown, &pUnknown), WX_S_OK);
    EXPECT_EQ(pObject->Count(), 2);
    void* pAggregatable = nullptr;
    ASSERT_EQ(static_cast<IUnknown*>(pUnknown)->QueryInterface(IID_IAggregatable, &pAggregatable), WX_S_OK);
    EXPECT_EQ(pUnknown, pAggregatable);
    EXPECT_EQ(pObject->Count(), 3);
    EXPECT_EQ(pUnknown, static_cast<IAggregatable*>(pObject));

    // The pointer starts out not null, so finding null afterwards proves that the failed query
    // wrote to it.
    void* pNone = &pNone;
    EXPECT_EQ(pProbe->QueryInterface(GUID{}, &pNone), WX_E_NOINTERFACE);
    EXPECT_EQ(pNone, nullptr);
    EXPECT_EQ(pProbe->QueryInterface(IID_IProbe, nullptr), WX_E_INVALIDARG);
    EXPECT_EQ(pObject->InnerQueryInterface(IID_IProbe, nullptr), WX_E_INVALIDARG);
    EXPECT_EQ(pObject->Count(), 3);

    // Three references are open here: the first one and one from each successful query. They may
    // be given back through a different interface than the one they were taken on.
    EXPECT_EQ(pProbe->Release(), 2u);
    EXPECT_EQ(pProbe->Release(), 1u);
    EXPECT_EQ(pProbe->Release(), 0u);  // destroyed; ASan reports a second delete or a leak
}

TEST(Aggregatable, OuterObjectTakesTheCountsUntilAggregationEnds)
{
    CProbe* pObject = new CProbe(0);
    pObject->InnerAddRef();
    COuter outer;
    outer.m_pInner = pObject;

    IUnknown* pOuterOut = &outer;
    // Having no outer object is a successful answer with null in the out-pointer; only a missing
    // out-pointer is refused.
    EXPECT_TRUE(pObject->GetOuterUnknown(&pOuterOut));
    EXPECT_EQ(pOuterOut, nullptr);
    EXPECT_FALSE(pObject->GetOuterUnknown(nullptr));

    EXPECT_TRUE(pObject->SetOuterUnknown(&outer));
    IProbe* pProbe = pObject;
    // The outer count goes from 1 to 2, which also shows that SetOuterUnknown took no reference of
    // its own. The inner count stays at 1.
    EXPECT_EQ(pProbe->AddRef(), 2u);
    EXPECT_EQ(outer.m_lCount, 2);
    EXPECT_EQ(pObject->Count(), 1);
    EXPECT_EQ(pProbe->Release(), 1u);

    void* pv = nullptr;
    EXPECT_EQ(pProbe->QueryInterface(IID_IProbe, &pv), WX_S_OK);
    EXPECT_EQ(outer.m_nQueries, 1);
    EXPECT_EQ(pv, static_cast<IProbe*>(pObject));
    EXPECT_EQ(outer.m_lCount, 2);  // the query's reference counts on the outer object
    static_cast<IProbe*>(pv)->Release();

    // The Inner methods bypass the outer object and change the object's own count even while it is
    // aggregated.
    EXPECT_EQ(pObject->InnerAddRef(), 2u);
    EXPECT_EQ(pObject->InnerRelease(), 1u);

    // The outer pointer is handed out with a reference, raising its count from 1 to 2, so the
    // caller must release it.
    EXPECT_TRUE(pObject->GetOuterUnknown(&pOuterOut));
    EXPECT_EQ(pOuterOut, &outer);
    EXPECT_EQ(outer.m_lCount, 2);
    pOuterOut->Release();

    EXPECT_TRUE(pObject->SetOuterUnknown(nullptr));
    // With the outer object gone, the same interface pointer counts on the object again: 2 here
    // and 3 after the query. The three releases at the end therefore destroy it.
    EXPECT_EQ(pProbe->AddRef(), 2u);
    EXPECT_EQ(outer.m_lCount, 1);
    EXPECT_EQ(pProbe->QueryInterface(IID_IProbe, &pv), WX_S_OK);
    EXPECT_EQ(outer.m_nQueries, 1);
    EXPECT_EQ(pObject->Count(), 3);
    pProbe->Release();
    pProbe->Release();
    pProbe->Release();
}

TEST(Aggregatable, StaticObjectSurvivesReleaseToZero)
{
    std::atomic<int> nDestroyed{0};
    {
        // The object is on the stack, so a delete at count zero would be fatal. FLAG_STATIC keeps
        // the release from doing that, and counting can start again from 0.
        CProbe object(CAggregatable::FLAG_STATIC, &nDestroyed);
        object.InnerAddRef();
        EXPECT_EQ(object.InnerRelease(), 0u);
        EXPECT_EQ(nDestroyed, 0);
        EXPECT_EQ(object.Probe(), 42);
        EXPECT_EQ(object.AddRef(), 1u);
        EXPECT_EQ(object.Release(), 0u);
    }
    EXPECT_EQ(nDestroyed, 1);  // only its own end of life
}

TEST(Aggregatable, TwoThreadsReleasingTogetherDestroyOnce)
{
    // A race shows up only now and then, so the scenario is repeated many times with a fresh
    // object.
    for (int round = 0; round < 2000; ++round)
    {
        std::atomic<int> nDestroyed{0};
        CProbe* pObject = new CProbe(0, &nDestroyed);
        // One reference for each thread, so that exactly one of the two releases reaches zero.
        pObject->InnerAddRef();
        pObject->InnerAddRef();
        std::atomic<bool> bGo{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back([&] {
                // Both threads spin until the flag is set, which brings their releases as close
                // together as possible.
                while (!bGo.load())
                {
                }
                pObject->Release();
            });
        bGo = true;
        for (auto& thread : threads)
            thread.join();
        ASSERT_EQ(nDestroyed, 1) << "round " << round;
    }
}

}  // namespace
