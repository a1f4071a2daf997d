// Status objects and the reporting convention of operations with a status out-pointer.
#include <gtest/gtest.h>

#include "frame/Status.h"

namespace
{

TEST(Status, NewStatusCarriesItsCodeAndNothingElse)
{
    IStatus* pStatus = nullptr;
    EXPECT_FALSE(ReportStatus(&pStatus, WX_STATUS_WRONG_URL_KIND));
    ASSERT_NE(pStatus, nullptr);
    EXPECT_EQ(pStatus->GetCode(), 0x80000003u);
    EXPECT_EQ(pStatus->GetSubCode(), 0u);
    ASSERT_NE(pStatus->GetText(), nullptr);
    EXPECT_STREQ(pStatus->GetText(), "");
    // The pointer handed out is the primary interface, which is also IStatusW.
    const WXCHAR* pwszText = static_cast<IStatusW*>(pStatus)->GetTextW();
    ASSERT_NE(pwszText, nullptr);
    EXPECT_EQ(*pwszText, 0);
    EXPECT_EQ(pStatus->Release(), 0u);
}

TEST(Status, AnswersItsOwnIdentifiersOnlyAndNoCategoryWithoutOne)
{
    IStatus* pStatus = nullptr;
    ReportStatus(&pStatus, WX_STATUS_WRONG_URL_KIND);
    ASSERT_NE(pStatus, nullptr);

    void* pv = nullptr;
    EXPECT_EQ(pStatus->QueryInterface(IID_IUnknown, &pv), WX_S_OK);
    EXPECT_EQ(pv, pStatus);
    EXPECT_EQ(pStatus->QueryInterface(IID_IStatus, &pv), WX_S_OK);
    EXPECT_EQ(pv, pStatus);

    for (const GUID& iid : {IID_IStatusCategory, GUID{}})
    {
        void* pNone = &pNone;
        EXPECT_EQ(pStatus->QueryInterface(iid, &pNone), WX_E_NOINTERFACE);
        EXPECT_EQ(pNone, nullptr);
    }
    EXPECT_EQ(pStatus->QueryInterface(IID_IStatus, nullptr), WX_E_INVALIDARG);

    // Two successful queries took two references.
    EXPECT_EQ(pStatus->Release(), 2u);
    EXPECT_EQ(pStatus->Release(), 1u);
    EXPECT_EQ(pStatus->Release(), 0u);
}

TEST(Status, AddRefKeepsItAliveUntilTheSecondRelease)
{
    IStatus* pStatus = nullptr;
    ReportStatus(&pStatus, 7u);
    ASSERT_NE(pStatus, nullptr);
    EXPECT_EQ(pStatus->AddRef(), 2u);
    EXPECT_EQ(pStatus->Release(), 1u);
    EXPECT_EQ(pStatus->GetCode(), 7u);  // still alive; ASan reports a use after free
    EXPECT_EQ(pStatus->Release(), 0u);
}

}  // namespace
