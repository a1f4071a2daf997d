// Modal dialogs from the test program's templates (fixture/dialog_test.rc),
// driven from inside their loop: DoModal's result, the start (init data,
// then UpdateData(FALSE)), OK with and without valid data, the message map
// and reflection of a dialog's controls, the owner, and templates that
// cannot make a dialog.
#include <afxtls.h>
#include <afxwin.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "DialogDriver.h"
#include "dialog_test.h"

namespace
{

using wx_test::CDialogDriver;
using wx_test::ClickItem;

// A static that takes its own clicks and paints its own colour.
class CTestLink : public CStatic
{
    // Gives the class a run-time class of its own, which the last test follows to its base.
    // CSettingsDlg declares none.
    DECLARE_DYNAMIC(CTestLink)

public:
    int m_nPreSubclass = 0;
    int m_nClicked = 0;
    // A member, because the handler returns only the handle and the painting uses it after the
    // handler is done.
    CBrush m_brush{RGB(0, 0, 255)};

protected:
    void PreSubclassWindow() override
    {
        ++m_nPreSubclass;
        CStatic::PreSubclassWindow();
    }
    // Reached by reflection: the click notification goes to the dialog, which has no entry for it
    // and offers it to the control.
    afx_msg void OnClicked() { ++m_nClicked; }
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT)
    {
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(m_brush);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CTestLink, CStatic)
BEGIN_MESSAGE_MAP(CTestLink, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, &CTestLink::OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CSettingsDlg : public CDialog
{
public:
    // The template is a parameter so that tests can also ask for templates that make no dialog.
    explicit CSettingsDlg(UINT nIDTemplate = IDD_SETTINGS, CWnd* pParent = nullptr) : CDialog(nIDTemplate, pParent) {}

    // These defaults are what the controls must show at the start: entry 1 of the rates, the first
    // radio button, an indeterminate box and a pressed one.
    int m_iRate = 1;
    int m_iMode = 0;
    int m_iThreeState = BST_INDETERMINATE;
    int m_iPushLike = BST_CHECKED;
    bool m_bRefuseSave = false;
    int m_nApplied = 0;
    int m_nOk = 0;
    // What the first exchange found: the init data had filled the boxes.
    int m_nRatesAtFirstExchange = -1;
    // -1 means that no exchange ran, which an empty box's count of 0 could not tell.
    int m_nModesAtFirstExchange = -1;
    // One entry per exchange in order, FALSE for into the controls and TRUE for back. A dialog
    // left by a successful OK gives {FALSE, TRUE}.
    std::vector<BOOL> m_exchanges;
    CComboBox m_cbRate;
    CTestLink m_link;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        // True in the first call alone, since the push_back below makes the vector non-empty. The
        // counts have to be read before that line.
        if (m_exchanges.empty())
        {
            m_nRatesAtFirstExchange = static_cast<int>(SendDlgItemMessage(IDC_RATE, CB_GETCOUNT));
            m_nModesAtFirstExchange = static_cast<int>(SendDlgItemMessage(IDC_MODE, LB_GETCOUNT));
        }
        m_exchanges.push_back(pDX->m_bSaveAndValidate);
        // Binds the members to their controls, so that from the first exchange on the drivers can
        // work through m_cbRate.
        DDX_Control(pDX, IDC_RATE, m_cbRate);
        DDX_Control(pDX, IDC_LINK, m_link);
        DDX_CBIndex(pDX, IDC_RATE, m_iRate);
        DDX_Radio(pDX, IDC_CBR, m_iMode);
        DDX_Check(pDX, IDC_THREE_STATE, m_iThreeState);
        DDX_Check(pDX, IDC_PUSH_LIKE, m_iPushLike);
        // Comes after the DDX calls, so the members have already taken the controls' values when a
        // save is refused.
        if (pDX->m_bSaveAndValidate && m_bRefuseSave)
            pDX->Fail();
    }
    void OnOK() override
    {
        // Counted before the base class runs, so an OK whose data is refused counts as well.
        ++m_nOk;
        CDialog::OnOK();
    }
    afx_msg void OnApply()
    {
        ++m_nApplied;
        // 77 differs from IDOK and IDCANCEL, so the result can only come from this handler. OnOK
        // is not involved and no data is saved.
        EndDialog(77);
    }
    afx_msg void OnDestroy()
    {
        CDialog::OnDestroy();
        ++m_nDestroyed;
        // A parent gets WM_DESTROY before its children are destroyed. At this point the combo box
        // must still exist and still lead to its member object.
        m_bControlsAtDestroy = ::IsWindow(m_cbRate.m_hWnd) && CWnd::FromHandlePermanent(m_cbRate.m_hWnd) == &m_cbRate;
    }
    DECLARE_MESSAGE_MAP()

public:
    int m_nDestroyed = 0;
    bool m_bControlsAtDestroy = false;
};
BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_APPLY, &CSettingsDlg::OnApply)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

int Check(HWND hDlg, int id)
{
    return static_cast<int>(::SendDlgItemMessageA(hDlg, id, BM_GETCHECK, 0, 0));
}

class DialogTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The tests create temporary objects through FromHandle and the selection calls; they are
        // freed here, so that none outlives its handle into the next test.
        CWnd::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }
};

TEST_F(DialogTest, DoModalReturnsWhatEndedTheDialog)
{
    // Each row names a way to end the dialog, the expected result, and how often OnOK and OnApply
    // may run. Enter must take the same path as a click on OK (result IDOK, nOk 1), while Escape
    // must leave without OnOK.
    const struct
    {
        const char* pszHow;
        void (*pfnEnd)(HWND hDlg);
        INT_PTR nResult;
        int nOk;
        int nApplied;
    } cases[] = {
        {"click on OK", [](HWND hDlg) { ClickItem(hDlg, IDOK); }, IDOK, 1, 0},
        {"click on Cancel", [](HWND hDlg) { ClickItem(hDlg, IDCANCEL); }, IDCANCEL, 0, 0},
        {"click on Apply", [](HWND hDlg) { ClickItem(hDlg, IDC_APPLY); }, 77, 0, 1},
        {"Enter", [](HWND hDlg) { wx_test::PressKey(hDlg, VK_RETURN); }, IDOK, 1, 0},
        {"Escape", [](HWND hDlg) { wx_test::PressKey(hDlg, VK_ESCAPE); }, IDCANCEL, 0, 0},
    };
    for (const auto& c : cases)
    {
        CSettingsDlg dlg;
        // The driver has to exist before DoModal, which returns only when the dialog has ended;
        // the lambda does its work while that call is running.
        CDialogDriver driver([&](HWND hDlg) { c.pfnEnd(hDlg); });
        EXPECT_EQ(dlg.DoModal(), c.nResult) << c.pszHow;
        EXPECT_TRUE(driver.Ran()) << c.pszHow;
        EXPECT_EQ(dlg.m_nOk, c.nOk) << c.pszHow;
        EXPECT_EQ(dlg.m_nApplied, c.nApplied) << c.pszHow;
        // The object outlives its window. Its own handle and that of its control member must both
        // be empty again, while the counters stay readable.
        EXPECT_EQ(dlg.m_hWnd, nullptr) << "the object lets go of its window";
        EXPECT_EQ(dlg.m_cbRate.m_hWnd, nullptr);
        EXPECT_EQ(dlg.m_nDestroyed, 1);
        EXPECT_TRUE(dlg.m_bControlsAtDestroy) << "WM_DESTROY comes while the controls are there";
    }
}

TEST_F(DialogTest, StartRunsTheInitDataThenPutsTheMembersIntoTheControls)
{
    CSettingsDlg dlg;
    std::vector<std::string> rates;
    std::string mode;
    // -2 is a result none of these queries gives (CB_ERR is -1), so values the driver never filled
    // in stand out.
    int iRate = -2, nCbr = -2, nVbr = -2, nThree = -2, nPush = -2;
    CWnd* pPermanent = nullptr;
    // Collects everything while the window exists and checks nothing itself; the comparisons
    // follow once DoModal has returned.
    CDialogDriver driver([&](HWND hDlg) {
        pPermanent = CWnd::FromHandlePermanent(hDlg);
        for (int i = 0; i < dlg.m_cbRate.GetCount(); ++i)
        {
            CString text;
            dlg.m_cbRate.GetLBText(i, text);
            rates.push_back(text.GetString());
        }
        // LB_GETTEXT takes no buffer size, so the array must be large enough for the entry:
        // "Stereo" needs 7 of the 16 bytes.
        char szMode[16] = {};
        ::SendDlgItemMessageA(hDlg, IDC_MODE, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(szMode));
        mode = szMode;
        iRate = dlg.m_cbRate.GetCurSel();
        nCbr = Check(hDlg, IDC_CBR);
        nVbr = Check(hDlg, IDC_VBR);
        nThree = Check(hDlg, IDC_THREE_STATE);
        nPush = Check(hDlg, IDC_PUSH_LIKE);
        ClickItem(hDlg, IDCANCEL);
    });
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(pPermanent, &dlg);
    // Three rates and two modes at the first exchange show that the init data ran before
    // UpdateData(FALSE). In the other order there would be no entry for m_iRate to select.
    EXPECT_EQ(dlg.m_nRatesAtFirstExchange, 3);
    EXPECT_EQ(dlg.m_nModesAtFirstExchange, 2);
    EXPECT_EQ(dlg.m_exchanges, std::vector<BOOL>{FALSE}) << "one exchange into the controls, none back on Cancel";
    EXPECT_EQ(rates, (std::vector<std::string>{"128", "192", "320"}));
    EXPECT_EQ(mode, "Stereo");
    // m_iRate = 1 selects the second entry, "192", and m_iMode = 0 checks the group's first
    // button, IDC_CBR.
    EXPECT_EQ(iRate, 1);
    EXPECT_EQ(nCbr, BST_CHECKED);
    EXPECT_EQ(nVbr, BST_UNCHECKED);
    EXPECT_EQ(nThree, BST_INDETERMINATE);
    EXPECT_EQ(nPush, BST_CHECKED);
    EXPECT_EQ(dlg.m_link.m_nPreSubclass, 1);
}

TEST_F(DialogTest, OkTakesTheControlsStateBackIntoTheMembers)
{
    CSettingsDlg dlg;
    CDialogDriver driver([&](HWND hDlg) {
        // Changes only the control. m_iRate stays 1 until OK runs the saving exchange.
        dlg.m_cbRate.SetCurSel(2);
        ClickItem(hDlg, IDC_ABR);
        // Indeterminate, then unchecked.
        ClickItem(hDlg, IDC_THREE_STATE);
        // Starts out checked from m_iPushLike, so one click clears it.
        ClickItem(hDlg, IDC_PUSH_LIKE);
        ClickItem(hDlg, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_iRate, 2);
    // IDC_ABR is index 2 of the group that starts at IDC_CBR.
    EXPECT_EQ(dlg.m_iMode, 2);
    EXPECT_EQ(dlg.m_iThreeState, BST_UNCHECKED);
    EXPECT_EQ(dlg.m_iPushLike, BST_UNCHECKED);
    EXPECT_EQ(dlg.m_exchanges, (std::vector<BOOL>{FALSE, TRUE}));
}

TEST_F(DialogTest, OkWithDataThatFailsKeepsTheDialogOpen)
{
    CSettingsDlg dlg;
    dlg.m_bRefuseSave = true;
    bool bOpenAfterOk = false;
    CDialogDriver driver([&](HWND hDlg) {
        ClickItem(hDlg, IDOK);
        bOpenAfterOk = ::IsWindow(hDlg) && ::IsWindowVisible(hDlg);
        // The refused OK leaves the modal loop running, so without this second click DoModal would
        // not return.
        ClickItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bOpenAfterOk);
    // OnOK did run once; it was the failed save that kept the dialog open.
    EXPECT_EQ(dlg.m_nOk, 1);
}

TEST_F(DialogTest, ControlsReflectedEntriesAnswerTheDialogsMessages)
{
    CSettingsDlg dlg;
    LRESULT lBrush = 0;
    int nBkMode = 0;
    CDialogDriver driver([&](HWND hDlg) {
        ClickItem(hDlg, IDC_LINK);
        HWND hLink = ::GetDlgItem(hDlg, IDC_LINK);
        HDC hDC = ::GetDC(hLink);
        // Sent to the dialog and not to the link, as Windows asks a control's parent for its
        // colours. The dialog's map has no entry for it, so the answer must come from the link's
        // reflected handler.
        lBrush =
            ::SendMessageA(hDlg, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hLink));
        // Read from the same device context before its release. A device context starts out
        // OPAQUE, so TRANSPARENT shows that the handler worked on this one.
        nBkMode = ::GetBkMode(hDC);
        ::ReleaseDC(hLink, hDC);
        ClickItem(hDlg, IDCANCEL);
    });
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_link.m_nClicked, 1);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(lBrush), static_cast<HBRUSH>(dlg.m_link.m_brush));
    EXPECT_EQ(nBkMode, TRANSPARENT);
}

TEST_F(DialogTest, OwnerIsTheParentsTopLevelWindow)
{
    HWND hTop = ::CreateWindowExA(0, "Static", "host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(hTop, nullptr);
    HWND hChild =
        ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, hTop, nullptr, nullptr, nullptr);
    ASSERT_NE(hChild, nullptr);
    HWND hTopSeen = nullptr;
    // Starting from the child, the search climbs to the window that can own a dialog. The return
    // value and the handle written through the second parameter must agree on it.
    EXPECT_EQ(CWnd::GetSafeOwner(CWnd::FromHandle(hChild), &hTopSeen), CWnd::FromHandle(hTop));
    EXPECT_EQ(hTopSeen, hTop);

    // The child is passed as parent on purpose: only top-level windows can own others, so the
    // dialog has to end up with hTop.
    CSettingsDlg dlg(IDD_SETTINGS, CWnd::FromHandle(hChild));
    HWND hOwner = nullptr;
    // Starts as TRUE so that the check for a disabled owner fails if the driver never ran.
    BOOL bTopEnabled = TRUE;
    CDialogDriver driver([&](HWND hDlg) {
        hOwner = ::GetWindow(hDlg, GW_OWNER);
        bTopEnabled = ::IsWindowEnabled(hTop);
        ClickItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(hOwner, hTop);
    EXPECT_FALSE(bTopEnabled) << "the owner is disabled while the dialog runs";
    // DoModal has to enable the owner again before it returns, or the host window would accept no
    // more input.
    EXPECT_TRUE(::IsWindowEnabled(hTop));
    ::DestroyWindow(hTop);
}

TEST_F(DialogTest, TemplatesThatMakeNoDialogGiveMinusOne)
{
    const struct
    {
        UINT nIDTemplate;
        const char* pszWhy;
    } cases[] = {
        {IDD_MISSING, "no such template"},
        {IDD_BAD_INIT, "its init data names a control it lacks"},
    };
    for (const auto& c : cases)
    {
        CSettingsDlg dlg(c.nIDTemplate);
        // A driver that waits, so that the dialog could run if it were made.
        CDialogDriver driver([&](HWND hDlg) {
            // Runs only if a dialog appears against expectation. It reports that and ends the
            // dialog, so that the test fails instead of hanging in DoModal.
            ADD_FAILURE() << c.pszWhy << ": a dialog was shown";
            ::EndDialog(hDlg, IDABORT);
        });
        EXPECT_EQ(dlg.DoModal(), -1) << c.pszWhy;
        EXPECT_FALSE(driver.Ran()) << c.pszWhy;
        EXPECT_EQ(dlg.m_hWnd, nullptr) << c.pszWhy;
        // Bad init data stops the start before UpdateData(FALSE), so not even the first exchange
        // takes place.
        EXPECT_TRUE(dlg.m_exchanges.empty()) << c.pszWhy;
        // A missing template creates no window and so sends no WM_DESTROY. With bad init data the
        // window exists by then and is destroyed again, which gives one.
        EXPECT_EQ(dlg.m_nDestroyed, c.nIDTemplate == IDD_MISSING ? 0 : 1) << c.pszWhy;
    }
}

TEST_F(DialogTest, DialogsOnParallelThreadsEachHaveTheirOwnObjects)
{
    // Each thread writes only its own element, and the main thread reads them after the joins, so
    // no lock is needed.
    struct SRun
    {
        INT_PTR nResult = 0;
        bool bOwnObject = false;
        int iRate = -2;
    };
    SRun runs[2];
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
    {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs. The reference is to an array element that outlives the thread.
        threads.emplace_back([&run = runs[i], i] {
            // The thread's records of the library go with it (a program's
            // own threads free them themselves).
            struct SEndThread
            {
                // Declared first and therefore destroyed last: the dialog and the driver are gone
                // before the thread's library records are freed.
                ~SEndThread() { AfxTermThread(); }
            } endThread;
            CSettingsDlg dlg;
            dlg.m_iRate = i;
            CDialogDriver driver([&](HWND hDlg) {
                // Looks the handle up on the dialog's own thread, where it must lead to that
                // thread's dlg even while the other dialog is open.
                run.bOwnObject = CWnd::FromHandlePermanent(hDlg) == &dlg;
                // Thread 0 starts with entry 0 and picks 2; thread 1 starts with entry 1 and keeps
                // it. Results mixed up between the threads would show in iRate.
                dlg.m_cbRate.SetCurSel(2 - i);
                ClickItem(hDlg, IDOK);
            });
            run.nResult = dlg.DoModal();
            run.iRate = dlg.m_iRate;
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(runs[i].nResult, IDOK) << "thread " << i;
        EXPECT_TRUE(runs[i].bOwnObject) << "thread " << i;
        EXPECT_EQ(runs[i].iRate, 2 - i) << "thread " << i;
    }
}

TEST_F(DialogTest, ResourceHandleIsTheModuleThatHoldsTheResource)
{
    EXPECT_NE(AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_SETTINGS), RT_DIALOG), nullptr);
    EXPECT_NE(AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_SETTINGS), RT_DLGINIT), nullptr);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_MISSING), RT_DIALOG), nullptr);
    // The type counts as well as the name: the id is in use for a dialog, but not for a string
    // table.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_BAD_INIT), RT_STRING), nullptr);

    // A module state whose resource module lacks it: the search goes on to
    // the state's instance, this program.
    HMODULE hOther = nullptr;
    ASSERT_TRUE(
        ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCSTR>(&::GetDlgItem), &hOther));
    AFX_MODULE_STATE state;
    // If both were the same module, the search below would succeed at its first stop and the
    // fallback would go untested.
    ASSERT_NE(state.m_hCurrentInstanceHandle, hOther);
    state.m_hCurrentResourceHandle = hOther;
    // Makes the state current until the end of the scope. It is declared earlier, so it is still
    // there when the previous state comes back.
    AFX_MANAGE_STATE(&state);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_SETTINGS), RT_DIALOG), state.m_hCurrentInstanceHandle);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_MISSING), RT_DIALOG), nullptr);
}

TEST_F(DialogTest, RunTimeClassOfTheDialog)
{
    CSettingsDlg dlg;
    // CSettingsDlg has no run-time class of its own, so the virtual call gives the nearest base
    // class that declares one.
    EXPECT_STREQ(dlg.GetRuntimeClass()->m_lpszClassName, "CDialog");
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_STREQ(RUNTIME_CLASS(CTestLink)->m_pBaseClass->m_lpszClassName, "CStatic");
    EXPECT_TRUE(dlg.m_link.IsKindOf(RUNTIME_CLASS(CStatic)));
}

}  // namespace
