// The class library's per-thread objects: made on a thread's first use, one
// per thread and kind, freed when the thread ends or asks for it.
#include <afxtls.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
std::atomic<int> g_nLive{0};

struct SCounted
{
    SCounted() { ++g_nLive; }
    ~SCounted() { --g_nLive; }
    int iValue = 0;
};
constexpr CThreadLocal<SCounted> k_counted;

struct SOther
{
    SOther() { ++g_nLive; }
    ~SOther() { --g_nLive; }
};
constexpr CThreadLocal<SOther> k_other;

// Asks for another kind while it goes, as a window map's objects may.
struct SAsksWhenGone
{
    ~SAsksWhenGone() { s_pAskedFor = k_other.GetData(); }
    static inline SOther* s_pAskedFor = reinterpret_cast<SOther*>(1);
};
constexpr CThreadLocal<SAsksWhenGone> k_asksWhenGone;

TEST(ThreadRecords, OneObjectPerThreadAndKindMadeOnFirstUse)
{
    AfxTermThread();
    const int nLiveBefore = g_nLive;
    EXPECT_EQ(k_counted.GetDataNA(), nullptr);
    SCounted* pHere = k_counted.GetData();
    ASSERT_NE(pHere, nullptr);
    pHere->iValue = 7;
    EXPECT_EQ(k_counted.GetData(), pHere);
    EXPECT_EQ(k_counted.GetDataNA(), pHere);
    EXPECT_EQ(g_nLive, nLiveBefore + 1);

    const int nRecords = AfxThreadRecordCount();
    std::thread worker([&] {
        EXPECT_EQ(k_counted.GetDataNA(), nullptr);
        SCounted* pThere = k_counted.GetData();
        ASSERT_NE(pThere, nullptr);
        EXPECT_NE(pThere, pHere);
        EXPECT_EQ(pThere->iValue, 0);
        EXPECT_EQ(AfxThreadRecordCount(), nRecords + 1);
        // Freed on request, and made afresh on the next use.
        AfxTermThread();
        EXPECT_EQ(k_counted.GetDataNA(), nullptr);
        EXPECT_EQ(AfxThreadRecordCount(), nRecords);
        EXPECT_NE(k_counted.GetData(), nullptr);
    });
    worker.join();
#ifndef _WIN32
    // The thread's end frees what it made again. (A Windows program gets no
    // report of its threads' ends; a DLL does, which the load tests show.)
    EXPECT_EQ(AfxThreadRecordCount(), nRecords);
    EXPECT_EQ(g_nLive, nLiveBefore + 1);
#endif
    EXPECT_EQ(k_counted.GetData(), pHere);
    EXPECT_EQ(pHere->iValue, 7);
    AfxTermThread();
    EXPECT_EQ(k_counted.GetDataNA(), nullptr);
}

TEST(ThreadRecords, WhatAnEndingObjectAsksForIsNotMadeAgain)
{
    AfxTermThread();
    const int nLiveBefore = g_nLive;
    ASSERT_NE(k_asksWhenGone.GetData(), nullptr);
    AfxTermThread();
    EXPECT_EQ(SAsksWhenGone::s_pAskedFor, nullptr);
    EXPECT_EQ(g_nLive, nLiveBefore);
    EXPECT_EQ(k_other.GetDataNA(), nullptr);
}

}  // namespace
