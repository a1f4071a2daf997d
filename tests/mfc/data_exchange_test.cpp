// Dialog data exchange on a window's controls: combo box index, radio group
// and check boxes there and back, failures without exceptions, and
// DDX_Control's subclassing.
#include <afxwin.h>

#include <gtest/gtest.h>

namespace
{

constexpr int k_idCombo = 10;
constexpr int k_idRadio = 20;  // 20, 21, then a static, then 22
constexpr int k_idThreeState = 30;
constexpr int k_idPushLike = 31;
constexpr int k_idMissing = 99;

// One value per control, listed in the order combo, radio, three-state, push-like. The same struct
// serves as input, as what an exchange reads back, and as the expected result.
struct SValues
{
    int iCombo;
    int iRadio;
    int iThreeState;
    int iPushLike;
};

// Counts how often the object is put on a window, which tells a fresh subclassing from a repeated
// DDX_Control that finds its control already bound.
class CSubclassCounter : public CButton
{
public:
    int m_nPreSubclass = 0;

protected:
    void PreSubclassWindow() override { ++m_nPreSubclass; }
};

class CExchangeWnd : public CWnd
{
public:
    SValues m_v = {};
    bool m_bAskMissing = false;
    // 7 is a marker: either of the two exchanges after the failure would overwrite it if it still
    // ran while saving.
    int m_iAfterMissing = 7;
    CSubclassCounter m_btnPush;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Runs in both directions of each exchange. From the second one on, the button is already
        // bound to m_btnPush and has to be left alone.
        DDX_Control(pDX, k_idPushLike, m_btnPush);
        DDX_CBIndex(pDX, k_idCombo, m_v.iCombo);
        DDX_Radio(pDX, k_idRadio, m_v.iRadio);
        DDX_Check(pDX, k_idThreeState, m_v.iThreeState);
        DDX_Check(pDX, k_idPushLike, m_v.iPushLike);
        if (m_bAskMissing)
        {
            // SetUp creates no control with this id, so the failure starts here, after the regular
            // values were exchanged.
            DDX_Check(pDX, k_idMissing, m_iAfterMissing);
            // Not reached in effect: the exchange failed already.
            DDX_CBIndex(pDX, k_idCombo, m_iAfterMissing);
        }
    }
};

class DataExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hParent = ::CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hParent, nullptr);
        HWND hCombo = Add("ComboBox", k_idCombo, WS_GROUP | CBS_DROPDOWNLIST);
        for (const char* psz : {"128 kbit/s", "192 kbit/s", "320 kbit/s"})
            ::SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
        // WS_GROUP on the first button opens the radio group, which runs on until the next control
        // with that style, the three-state box. The style bits and the creation order therefore
        // define what DDX_Radio counts.
        Add("Button", k_idRadio, WS_GROUP | BS_AUTORADIOBUTTON);
        Add("Button", k_idRadio + 1, BS_AUTORADIOBUTTON);
        // Sits inside the group without being a radio button, so an index made by counting windows
        // would be one too high after it.
        Add("Static", 25, 0);
        Add("Button", k_idRadio + 2, BS_AUTORADIOBUTTON);
        Add("Button", k_idThreeState, WS_GROUP | BS_AUTO3STATE);
        Add("Button", k_idPushLike, WS_GROUP | BS_AUTOCHECKBOX | BS_PUSHLIKE);
        // A radio button of the next group.
        Add("Button", 40, WS_GROUP | BS_AUTORADIOBUTTON);
        ASSERT_TRUE(m_wnd.Attach(m_hParent));
    }
    void TearDown() override
    {
        // Takes the child controls along. The temporary map is emptied afterwards, so that no
        // object for a dead handle is left to the next test.
        m_wnd.DestroyWindow();
        CWnd::DeleteTempMap();
    }

    HWND Add(const char* pszClass, int id, DWORD dwStyle)
    {
        // For a child window the menu parameter carries the control's id, hence the cast.
        HWND hWnd = ::CreateWindowExA(0, pszClass, "", WS_CHILD | WS_VISIBLE | dwStyle, 0, 0, 100, 20, m_hParent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so work only
        // in void functions.
        EXPECT_NE(hWnd, nullptr) << pszClass << " " << id;
        return hWnd;
    }
    int Check(int id) const { return static_cast<int>(::SendDlgItemMessageA(m_hParent, id, BM_GETCHECK, 0, 0)); }

    HWND m_hParent = nullptr;
    CExchangeWnd m_wnd;
};

TEST_F(DataExchangeTest, ValuesGoIntoTheControlsAndComeBack)
{
    // Each case starts from the state the one before left behind. The last repeats the first, so
    // that -1 has to clear a combo selection and a radio button that really were set.
    const SValues cases[] = {
        {-1, -1, BST_UNCHECKED, BST_UNCHECKED},   {0, 0, BST_CHECKED, BST_CHECKED},
        {2, 1, BST_INDETERMINATE, BST_UNCHECKED}, {1, 2, BST_CHECKED, BST_CHECKED},
        {-1, -1, BST_UNCHECKED, BST_UNCHECKED},
    };
    // The other group's button stays as it is.
    ::SendDlgItemMessageA(m_hParent, 40, BM_SETCHECK, BST_CHECKED, 0);
    for (const SValues& c : cases)
    {
        const std::string what = "combo " + std::to_string(c.iCombo) + " radio " + std::to_string(c.iRadio);
        m_wnd.m_v = c;
        ASSERT_TRUE(m_wnd.UpdateData(FALSE)) << what;
        // Without a selection the message returns CB_ERR, which is -1, so the "none" case needs no
        // branch of its own.
        EXPECT_EQ(::SendDlgItemMessageA(m_hParent, k_idCombo, CB_GETCURSEL, 0, 0), c.iCombo) << what;
        // With iRadio = 1 only id 21 may be checked; with -1 no i matches and all three buttons
        // must be off.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Check(k_idRadio + i), i == c.iRadio ? BST_CHECKED : BST_UNCHECKED) << what << " button " << i;
        EXPECT_EQ(Check(k_idThreeState), c.iThreeState) << what;
        EXPECT_EQ(Check(k_idPushLike), c.iPushLike) << what;
        EXPECT_EQ(Check(40), BST_CHECKED) << what;

        // No case uses 5, so a member that the save leaves unwritten shows up.
        m_wnd.m_v = {5, 5, 5, 5};
        ASSERT_TRUE(m_wnd.UpdateData(TRUE)) << what;
        EXPECT_EQ(m_wnd.m_v.iCombo, c.iCombo) << what;
        EXPECT_EQ(m_wnd.m_v.iRadio, c.iRadio) << what;
        EXPECT_EQ(m_wnd.m_v.iThreeState, c.iThreeState) << what;
        EXPECT_EQ(m_wnd.m_v.iPushLike, c.iPushLike) << what;
    }
}

TEST_F(DataExchangeTest, RadioGroupIndexCountsOnlyItsRadioButtons)
{
    // The static between the second and the third button is no member.
    ::SendDlgItemMessageA(m_hParent, k_idRadio + 2, BM_SETCHECK, BST_CHECKED, 0);
    // Id 22 is checked. Its index is 2 among the radio buttons, but would be 3 if the static
    // counted.
    ASSERT_TRUE(m_wnd.UpdateData(TRUE));
    EXPECT_EQ(m_wnd.m_v.iRadio, 2);
}

TEST_F(DataExchangeTest, CheckStateOutOfRangeClearsTheBox)
{
    ::SendDlgItemMessageA(m_hParent, k_idThreeState, BM_SETCHECK, BST_CHECKED, 0);
    // The valid states are 0 to 2, so 3 is the first one beyond them. The box was checked before,
    // which makes the clearing visible.
    m_wnd.m_v = {0, 0, 3, 0};
    ASSERT_TRUE(m_wnd.UpdateData(FALSE));
    EXPECT_EQ(Check(k_idThreeState), BST_UNCHECKED);
}

TEST_F(DataExchangeTest, MissingControlFailsTheExchangeAndStopsIt)
{
    m_wnd.m_bAskMissing = true;
    for (const BOOL bSave : {TRUE, FALSE})
    {
        m_wnd.m_iAfterMissing = 7;
        EXPECT_FALSE(m_wnd.UpdateData(bSave));
        EXPECT_EQ(m_wnd.m_iAfterMissing, 7) << "nothing is exchanged after the failure";
    }
    m_wnd.m_bAskMissing = false;
    // The failure belongs to the one exchange: the same window succeeds again once the missing
    // control is no longer asked for.
    EXPECT_TRUE(m_wnd.UpdateData(TRUE));
}

TEST_F(DataExchangeTest, ControlIsSubclassedOnceAndAnotherOwnerFailsIt)
{
    ASSERT_TRUE(m_wnd.UpdateData(FALSE));
    ASSERT_TRUE(m_wnd.UpdateData(TRUE));
    // Two exchanges, one in each direction, and still a single subclassing.
    EXPECT_EQ(m_wnd.m_btnPush.m_nPreSubclass, 1);
    EXPECT_EQ(m_wnd.m_btnPush.m_hWnd, ::GetDlgItem(m_hParent, k_idPushLike));
    EXPECT_EQ(CWnd::FromHandlePermanent(m_wnd.m_btnPush.m_hWnd), &m_wnd.m_btnPush);

    // A second window object whose control is another object's already.
    CExchangeWnd second;
    // m_wnd holds this handle already, and a handle can have just one permanent object.
    ASSERT_TRUE(second.Attach(m_hParent) == FALSE);
    // An exchange object built by hand lets the test read HasFailed directly, without a
    // DoDataExchange around it.
    CDataExchange dx(&m_wnd, FALSE);
    CButton other;
    DDX_Control(&dx, k_idPushLike, other);
    EXPECT_TRUE(dx.HasFailed());
    EXPECT_EQ(other.m_hWnd, nullptr);
}

TEST_F(DataExchangeTest, ExchangeOfAWindowlessObjectFails)
{
    CExchangeWnd none;
    EXPECT_FALSE(none.UpdateData(TRUE));
}

}  // namespace
