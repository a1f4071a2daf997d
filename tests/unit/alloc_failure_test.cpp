// Out of memory in every allocation that the tag fields, the location holder,
// the extension enumerator and the localiser make: no exception leaves them and nothing is
// left half-changed. Its own program, because it replaces the global
// allocation functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "frame/Status.h"
#include "locations/ExtEnum.h"
#include "locations/URLHolder.h"
#include "metadata/InfoReaderWriter.h"
#include "nls/Localiser.h"
#include "resources/resource.h"
#include "target/Mp3Tgt.h"
#include "TempFolder.h"
#include "text_units.h"
#include "PartProbe.h"

namespace
{

// Allocations still allowed before the next one fails; negative: no failure.
// Only the test's own thread arms it, around one call.
thread_local long t_lAllocsBeforeFailure = -1;
// Set when an allocation was refused and left set until a test clears it. It tells a run that met
// a failure from one that went through whole.
thread_local bool t_bFailed = false;

// The countdown stops at 0 instead of going on, so once one allocation has failed, the later ones
// fail too until the counter is disarmed. Armed with 2, two allocations succeed and the third and
// those after it are refused.
bool ShouldFail()
{
    if (t_lAllocsBeforeFailure < 0)
        return false;
    if (t_lAllocsBeforeFailure == 0)
    {
        t_bFailed = true;
        return true;
    }
    --t_lAllocsBeforeFailure;
    return false;
}

void* Allocate(std::size_t cb)
{
    // malloc(0) may return null, which would look like a failure, while operator new must return a
    // usable pointer even for size 0.
    return std::malloc(cb == 0 ? 1 : cb);
}

// Runs fnCall with the nth allocation failing, for n = 0, 1, ... until a call
// runs without reaching a failure; fnCheck looks at the result each time.
template <class TCall, class TCheck>
void SweepFailures(TCall fnCall, TCheck fnCheck)
{
    // A call that makes three allocations is run four times: n = 0, 1 and 2 each meet a failure,
    // and n = 3 goes through and ends the loop. The check therefore sees the complete result in
    // the last round only.
    for (long n = 0;; ++n)
    {
        // Ends the sweep if the call keeps meeting failures, for example because it retries
        // without end from round to round.
        ASSERT_LT(n, 1000) << "the call never ran to its end";
        t_bFailed = false;
        t_lAllocsBeforeFailure = n;
        fnCall();
        // Disarmed before the check, because the comparisons and the test framework's messages
        // allocate memory themselves.
        t_lAllocsBeforeFailure = -1;
        fnCheck(t_bFailed);
        if (!t_bFailed)
            break;
    }
}

}  // namespace

// The array and the nothrow forms share the same countdown, so it makes no difference which form
// the code under test uses.
void* operator new(std::size_t cb)
{
    void* p = ShouldFail() ? nullptr : Allocate(cb);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t cb)
{
    // Forwards to the single-object form so that one array allocation is counted once.
    return operator new(cb);
}
void* operator new(std::size_t cb, const std::nothrow_t&) noexcept
{
    // Reports failure by null, as a nothrow allocation must; the ordinary form throws
    // std::bad_alloc instead.
    return ShouldFail() ? nullptr : Allocate(cb);
}
void* operator new[](std::size_t cb, const std::nothrow_t&) noexcept
{
    return operator new(cb, std::nothrow);
}
// The memory comes from malloc, so every form of delete has to be replaced along with new and end
// in free. The sized forms ignore the size.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
// The language calls this form when a constructor throws during a nothrow new expression.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace
{

using CInfoProbe = TPartProbe<CInfoReaderWriter>;

using CHolderProbe = TPartProbe<CURLHolder>;

using CExtProbe = TPartProbe<CExtEnum>;

// Long enough that no text fits a short-string buffer: every copy allocates.
const std::string k_sOld(40, 'o');
const std::string k_sNew(50, 'n');

// The encoder's output area is made once per thread, on its first Write:
// with every allocation failing from then on, more Writes, on that target
// and on another one of the same thread, still go through.
TEST(AllocationFailure, WritesAllocateNothingAfterTheThreadsFirst)
{
    CTempFolder folder;
    // Holds 24576 samples, which is 12288 stereo frames or 49152 bytes.
    const std::vector<int16_t> pcm(2 * 4096 * 3, 1000);
    const auto cbPcm = static_cast<int32_t>(pcm.size() * sizeof(int16_t));
    // A new thread has no output area yet, so the first Write inside it is sure to be the one that
    // makes it, whatever other tests did before.
    std::thread worker([&] {
        CMp3Tgt* apTargets[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            apTargets[i] = new CMp3Tgt({44100, 16, 2}, nullptr, nullptr);
            apTargets[i]->InnerAddRef();
            const std::string sName = "out" + std::to_string(i) + ".mp3";
            ASSERT_TRUE(apTargets[i]->SetURL(folder.Location(sName).c_str(), nullptr));
            ASSERT_TRUE(apTargets[i]->Open(nullptr));
        }
        // Runs with failures off so that the thread's output area can be made. Opening the targets
        // also happens before arming, because only the later Writes are under test.
        ASSERT_TRUE(apTargets[0]->Write(pcm.data(), cbPcm, nullptr, nullptr));
        t_bFailed = false;
        // With 0 the very first allocation attempt is refused and noted in t_bFailed. The flag is
        // needed besides the results, since a Write might meet a failure and still return true.
        t_lAllocsBeforeFailure = 0;
        const bool bFirst = apTargets[0]->Write(pcm.data(), cbPcm, nullptr, nullptr);
        const bool bSecond = apTargets[1]->Write(pcm.data(), cbPcm, nullptr, nullptr);
        // Must come before the checks, which may allocate on this same thread.
        t_lAllocsBeforeFailure = -1;
        EXPECT_TRUE(bFirst);
        EXPECT_TRUE(bSecond);
        EXPECT_FALSE(t_bFailed) << "a Write allocated";
        for (CMp3Tgt* pTarget : apTargets)
        {
            EXPECT_TRUE(pTarget->Close(nullptr));
            // Gives back the reference taken by InnerAddRef when the target was made.
            static_cast<IAggregatable*>(pTarget)->Release();
        }
    });
    worker.join();
}

// Without an out-pointer nothing is made: with every allocation failing,
// none is even tried. With one, a failed allocation leaves null there, and
// the call still reports the operation's failure.
TEST(AllocationFailure, StatusIsMadeOnlyForAnOutPointer)
{
    t_bFailed = false;
    t_lAllocsBeforeFailure = 0;
    const bool bWithout = ReportStatus(nullptr, WX_STATUS_WRONG_URL_KIND);
    const bool bTriedWithout = t_bFailed;
    // Filled with an address that is not null, so that the null expected below must have been
    // written by the call.
    IStatus* pStatus = reinterpret_cast<IStatus*>(&pStatus);
    const bool bWith = ReportStatus(&pStatus, WX_STATUS_WRONG_URL_KIND);
    t_lAllocsBeforeFailure = -1;
    EXPECT_FALSE(bWithout);
    EXPECT_FALSE(bTriedWithout) << "a status was made with nowhere to put it";
    EXPECT_FALSE(bWith);
    // Shows that a status really was attempted here, in contrast to the call without an
    // out-pointer.
    EXPECT_TRUE(t_bFailed);
    EXPECT_EQ(pStatus, nullptr);
}

TEST(AllocationFailure, TagFieldIsEitherOldOrNewInBothForms)
{
    const std::basic_string<WXCHAR> wsNew = Wide(k_sNew.c_str());
    for (bool bWide : {false, true})
    {
        CInfoProbe info;
        SweepFailures(
            [&] {
                // The old text is set inside the armed call as well. With n = 0 even this first
                // copy fails and the title stays empty, which is why the check accepts an empty
                // title after a failure.
                info.SetTitle(k_sOld.c_str());
                if (bWide)
                    info.SetTitleW(wsNew.c_str());
                else
                    info.SetTitle(k_sNew.c_str());
            },
            [&](bool bFailed) {
                const std::string sAnsi = info.GetTitle();
                const std::string sWide = Units(info.GetTitleW());
                // Checked in failing rounds too: a setter that stored one form and then ran out of
                // memory for the other would be caught here.
                EXPECT_EQ(sAnsi, sWide) << "the two forms differ";
                if (!bFailed)
                    EXPECT_EQ(sAnsi, k_sNew);
                else
                    EXPECT_TRUE(sAnsi == k_sNew || sAnsi == k_sOld || sAnsi.empty()) << sAnsi;
            });
        EXPECT_EQ(std::string(info.GetTitle()), k_sNew);
    }
}

TEST(AllocationFailure, FailedSetterKeepsTheEarlierText)
{
    CInfoProbe info;
    // Set while failures are off, unlike in the title test, so the text after a failed setter must
    // be exactly the old one.
    info.SetComment(k_sOld.c_str());
    const std::basic_string<WXCHAR> wsNew = Wide(k_sNew.c_str());
    SweepFailures([&] { info.SetCommentW(wsNew.c_str()); },
                  [&](bool bFailed) {
                      const std::string sExpected = bFailed ? k_sOld : k_sNew;
                      EXPECT_EQ(std::string(info.GetComment()), sExpected);
                      EXPECT_EQ(Units(info.GetCommentW()), sExpected);
                      if (bFailed)
                          info.SetComment(k_sOld.c_str());  // back to the start for the next round
                  });
}

TEST(AllocationFailure, HolderKeepsItsLocationOrTakesTheNewOne)
{
    // The drive prefix makes both texts locations that the holder accepts, so running out of
    // memory is the only reason for a call to fail.
    const std::string sOld = "C:\\" + k_sOld;
    const std::string sNew = "C:\\" + k_sNew;
    for (bool bWide : {false, true})
    {
        CHolderProbe holder;
        ASSERT_TRUE(holder.SetURL(sOld.c_str(), nullptr));
        bool bResult = false;
        IStatus* pStatus = nullptr;
        const std::basic_string<WXCHAR> wsNew = Wide(sNew.c_str());
        SweepFailures(
            [&] {
                // Given a non-null value again in each round, so that a null left by the round
                // before cannot hide a call that does not write it.
                pStatus = reinterpret_cast<IStatus*>(&pStatus);
                bResult = bWide ? holder.SetURLW(wsNew.c_str(), &pStatus) : holder.SetURL(sNew.c_str(), &pStatus);
            },
            [&](bool bFailed) {
                // Null is expected in both outcomes. Success has no status to report, and after a
                // failure the allocation of the status is refused as well, because the countdown
                // stays at 0.
                EXPECT_EQ(pStatus, nullptr);
                EXPECT_EQ(bResult, !bFailed);
                const std::string sExpected = bResult ? sNew : sOld;
                // The two forms and the path must agree after every round; a location replaced in
                // only one of them would show here.
                EXPECT_EQ(std::string(holder.GetURL()), sExpected);
                EXPECT_EQ(Units(holder.GetURLW()), sExpected);
                EXPECT_EQ(std::string(holder.GetPath()), sExpected);
                if (bResult)
                {
                    ASSERT_TRUE(holder.SetURL(sOld.c_str(), nullptr));
                }
            });
    }
}

TEST(AllocationFailure, RefusalWithoutMemoryForTheStatusStillFails)
{
    CHolderProbe holder;
    bool bResult = true;
    IStatus* pStatus = nullptr;
    const std::basic_string<WXCHAR> wsURL = Wide("http://example.org/a.mp3");
    // The holder refuses an http address in any case, so the allocation failure decides only
    // whether a status object describes the refusal.
    SweepFailures([&] { bResult = holder.SetURLW(wsURL.c_str(), &pStatus); },
                  [&](bool bFailed) {
                      EXPECT_FALSE(bResult);
                      if (bFailed)
                      {
                          EXPECT_EQ(pStatus, nullptr);
                      }
                      else
                      {
                          // Reached in the last round, where the status could be made. The caller
                          // owns it and must release it.
                          ASSERT_NE(pStatus, nullptr);
                          EXPECT_EQ(pStatus->GetCode(), WX_STATUS_WRONG_URL_KIND);
                          pStatus->Release();
                      }
                      // A refused first location leaves the holder empty, which reads as an empty
                      // text and not as null.
                      EXPECT_STREQ(holder.GetURL(), "");
                  });
}

TEST(AllocationFailure, EnumeratorKeepsTheEntriesMadeSoFar)
{
    const std::string sList = k_sOld + "," + k_sNew + ",mp3";
    const std::basic_string<WXCHAR> wsList = Wide(sList.c_str());
    const std::string aAll[] = {k_sOld, k_sNew, "mp3"};
    CExtProbe* pExts = nullptr;
    SweepFailures(
        [&] {
            // The probe itself is made before the failures are armed.
            const long lArmed = t_lAllocsBeforeFailure;
            // The countdown is put aside while the probe's own memory is taken and then restored,
            // so n counts just the allocations made by the constructor.
            t_lAllocsBeforeFailure = -1;
            void* pv = operator new(sizeof(CExtProbe));
            t_lAllocsBeforeFailure = lArmed;
            // Built in place in the memory above. The constructor has to cope with a failure by
            // itself: if it threw, pExts would not point to the object of this round.
            pExts = new (pv) CExtProbe(wsList.c_str());
        },
        [&](bool bFailed) {
            const int32_t nCount = pExts->GetExtCount();
            // All three entries are there exactly when no allocation failed. A failure may shorten
            // the list, but what is left must match the start of the full list in order and in
            // both forms.
            EXPECT_EQ(nCount == 3, !bFailed);
            for (int32_t i = 0; i < nCount; ++i)
            {
                EXPECT_EQ(std::string(pExts->GetExt(i)), aAll[i]);
                EXPECT_EQ(Units(pExts->GetExtW(i)), aAll[i]);
            }
            // An object built in place needs an explicit destructor call; its memory is then given
            // back separately, matching the operator new above.
            pExts->~CExtProbe();
            operator delete(pExts);
        });
}

TEST(AllocationFailure, LocaliserIsMadeWholeOrNotAtAll)
{
    CLocaliser* pLocaliser = nullptr;
    SweepFailures([&] { pLocaliser = CreateLocaliser(0x0407); },
                  [&](bool bFailed) {
                      // A failure anywhere during creation must give null, so a localiser that
                      // exists can be used without asking whether its texts are complete.
                      EXPECT_EQ(pLocaliser == nullptr, bFailed);
                      if (pLocaliser != nullptr)
                      {
                          CString s;
                          pLocaliser->Translate("&Cancel", &s);
                          EXPECT_EQ(s, "Abbrechen");
                      }
                      delete pLocaliser;
                  });
}

TEST(AllocationFailure, TranslationIsWholeOrTheResultStaysAsItWas)
{
    // Made before any failure is armed, so the sweeps below meet only the allocations of the
    // translation itself.
    const std::unique_ptr<CLocaliser> pLocaliser(CreateLocaliser(0x0407));
    ASSERT_NE(pLocaliser, nullptr);
    // Texts longer than a short-string buffer, so that every copy allocates.
    const std::string sTranslated = "Diese Software basiert auf dem LAME-Encoder";
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the c of "chste" would become part of the escape.
    const std::string sSuffix =
        " (h\xf6"
        "chste/langsamste)";
    // Starts with a text unlike either expected result, so that a result emptied or half-written
    // by a failed call is noticed.
    CString sResult(k_sOld.c_str());
    SweepFailures([&] { pLocaliser->Translate("This software is based on the Lame encoder", &sResult); },
                  [&](bool bFailed) {
                      EXPECT_EQ(sResult.Str(), bFailed ? k_sOld : sTranslated);
                      // Restores the old text for the next round; this copy allocates, which works
                      // because the sweep has already disarmed the countdown.
                      sResult = k_sOld.c_str();
                  });
    SweepFailures([&] { pLocaliser->LoadText(IDS_QUALITY_HIGHEST, sResult); },
                  [&](bool bFailed) {
                      EXPECT_EQ(sResult.Str(), bFailed ? k_sOld : sSuffix);
                      sResult = k_sOld.c_str();
                  });
}

}  // namespace
