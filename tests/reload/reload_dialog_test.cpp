// A dialog shown through the class library on a thread that outlives the
// module: the module still unloads completely, and the thread ends after it
// without reaching into the unloaded code.
#include <gtest/gtest.h>

#include <windows.h>

#include "ReloadSession.h"

namespace
{
using PFN_SHOW_DIALOG = int (*)();
using PFN_THREAD_RECORDS = int (*)();

TEST(ReloadDialog, ModuleUnloadsAfterAWorkerThreadShowedItsDialog)
{
    const std::string sProbe = ProbeModulePath();
    for (int iRound = 0; iRound < 3; ++iRound)
    {
        SCOPED_TRACE("round " + std::to_string(iRound));
        CLoadedLibrary probe;
        ASSERT_TRUE(probe.Load(sProbe)) << sProbe;
        auto pfnShow = reinterpret_cast<PFN_SHOW_DIALOG>(probe.Find("WxProbeShowDialog"));
        auto pfnRecords = reinterpret_cast<PFN_THREAD_RECORDS>(probe.Find("WxProbeThreadRecords"));
        ASSERT_TRUE(pfnShow != nullptr && pfnRecords != nullptr);
        const int nBefore = pfnRecords();
        int nResult = 0;
        int nDuring = -1;
        {
            CLingeringThread worker([&] {
                nResult = pfnShow();
                nDuring = pfnRecords();
            });
            worker.WaitForJob();
            EXPECT_EQ(nResult, IDOK);
            EXPECT_EQ(nDuring, nBefore + 1) << "the worker holds its records";
            probe.Unload();
            EXPECT_FALSE(IsMapped(sProbe));
        }
    }
}

}  // namespace
