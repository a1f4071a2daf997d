// The terminal front end's drawing of a dialog into cells, on a modeless
// dialog of the stand-in: what each kind of control looks like in its state,
// where it lies, and what happens to a dialog wider than the terminal.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/terminal/WindowCells.h"
#include "dialog_template.h"

using namespace wintest;
using wx_terminal::CCellGrid;
using wx_terminal::DrawWindow;

namespace
{

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
enum : WORD
{
    // The numbers start above IDOK (1) and IDCANCEL (2), which the two buttons of the same form
    // use.
    kCheck = 10,
    kMixed,
    kRadio,
    kOff,
    kDisabled,
    kList,
    kHidden,
    kBelow,
};

// 120 x 64 units: 30 x 8 cells inside its frame.
const TemplateDialog kForm = {
    WS_POPUP | WS_CAPTION | DS_SETFONT,
    0,
    0,
    120,
    64,
    "Form",
    8,
    "MS Shell Dlg",
    {
        {kChild | BS_GROUPBOX, 0, 0, 120, 40, 0xFFFF, 0x0080, "&Group"},
        {kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 8, 56, 8, kCheck, 0x0080, "&Check"},
        {kChild | WS_TABSTOP | BS_AUTO3STATE, 64, 8, 52, 8, kMixed, 0x0080, "Mixed"},
        {kChild | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 4, 16, 56, 8, kRadio, 0x0080, "Radio"},
        {kChild | BS_AUTORADIOBUTTON, 64, 16, 52, 8, kOff, 0x0080, "Off"},
        {kChild | WS_DISABLED | SS_LEFT, 4, 24, 40, 8, kDisabled, 0x0082, "Dim"},
        {kChild | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 48, 23, 68, 40, kList, 0x0085, ""},
        {kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 44, 40, 14, IDOK, 0x0080, "OK"},
        {kChild | WS_TABSTOP | BS_PUSHBUTTON, 48, 44, 40, 14, IDCANCEL, 0x0080, "Cancel"},
        {WS_CHILD | SS_LEFT, 4, 32, 40, 8, kHidden, 0x0082, "Hidden"},
        {kChild | SS_LEFT, 4, 70, 40, 8, kBelow, 0x0082, "Below"},
    },
};

// Gives each test a freshly made dialog in a known state: Check and Radio set, Mixed
// indeterminate, Stereo selected. The dialog is modeless, so a test can change a control and call
// DrawWindow straight away, without a message loop.
class WindowCellsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hDlg = CreateDialogIndirectParamA(nullptr, m_bytes.Get(), nullptr, &Proc, 0);
        // A fatal failure here keeps the test's body from running on a null handle.
        ASSERT_NE(m_hDlg, nullptr);
        CheckDlgButton(m_hDlg, kCheck, BST_CHECKED);
        CheckDlgButton(m_hDlg, kMixed, BST_INDETERMINATE);
        CheckDlgButton(m_hDlg, kRadio, BST_CHECKED);
        // The list has no CBS_SORT style, so the entries keep this order and the indexes 0, 1 and
        // 2 stand for Stereo, Joint and Mono in the tests below.
        const HWND hList = GetDlgItem(m_hDlg, kList);
        for (const char* psz : {"Stereo", "Joint", "Mono"})
            SendMessageA(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
        SendMessageA(hList, CB_SETCURSEL, 0, 0);
        // The template lacks WS_VISIBLE, so the dialog stays hidden until its controls are filled
        // and set.
        ShowWindow(m_hDlg, SW_SHOW);
    }
    void TearDown() override { DestroyWindow(m_hDlg); }

    static INT_PTR CALLBACK Proc(HWND, UINT uMsg, WPARAM, LPARAM) { return uMsg == WM_INITDIALOG ? TRUE : FALSE; }

    // The look of the first cell of the text's first place on screen.
    static unsigned LookOf(const CCellGrid& grid, const std::string& sText)
    {
        // The text's index in the line serves as the cell's column, which holds as long as each
        // cell gives one character. "Check" starts at column 6 of row 2, so "heck" reads column 7.
        // Text that is not found fails the test and gives look 0.
        const std::vector<std::string> lines = grid.Lines();
        for (size_t j = 0; j < lines.size(); ++j)
        {
            const size_t i = lines[j].find(sText);
            if (i != std::string::npos)
                return grid.At(static_cast<int>(i), static_cast<int>(j)).uLook;
        }
        ADD_FAILURE() << sText << " is not on the screen";
        return 0;
    }

    DialogTemplateBytes m_bytes{kForm, false};
    HWND m_hDlg = nullptr;
};

TEST_F(WindowCellsTest, ControlsShowTheirKindAndStateWhereTheTemplatePutsThem)
{
    const CCellGrid grid = DrawWindow(m_hDlg, 80, 24);
    // The frame adds a cell on each side, 30 + 2 and 8 + 2. These are assertions because the row
    // numbers below index into lines.
    ASSERT_EQ(grid.Cols(), 32);
    ASSERT_EQ(grid.Rows(), 10);
    const std::vector<std::string> lines = grid.Lines();
    // Four units across or eight down make one cell. The list at x = 48 is 12 cells in, so behind
    // the frame its bracket stands in column 13, and its width of 68 units gives 17 cells, up to
    // column 29. Its y of 23 still lands on the row of "Dim" at 24.
    const struct
    {
        int iRow;
        std::string sLine;
    } expected[] = {
        {0, "+- Form -----------------------+"}, {1, "|+ Group ---------------------+|"},
        {2, "||[x] Check      [-] Mixed    ||"}, {3, "||(*) Radio      ( ) Off      ||"},
        {4, "||Dim        [Stereo        v]||"}, {5, "|+----------------------------+|"},
        {7, "| <   OK   > [ Cancel ]        |"}, {9, "+------------------------------+"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(lines[static_cast<size_t>(e.iRow)], e.sLine) << "row " << e.iRow;
    // A hidden control and one below the client area are not drawn.
    for (const std::string& sLine : lines)
    {
        EXPECT_EQ(sLine.find("Hidden"), std::string::npos);
        EXPECT_EQ(sLine.find("Below"), std::string::npos);
    }
}

TEST_F(WindowCellsTest, FocusDisabledAndMnemonicsHaveTheirLooks)
{
    // The focus is put on the list explicitly, so that the reversed look must appear there and be
    // absent from the check box.
    SetFocus(GetDlgItem(m_hDlg, kList));
    const CCellGrid grid = DrawWindow(m_hDlg, 80, 24);
    EXPECT_NE(LookOf(grid, "Stereo") & wx_terminal::k_lookReverse, 0u);
    EXPECT_EQ(LookOf(grid, "Check") & wx_terminal::k_lookReverse, 0u);
    EXPECT_NE(LookOf(grid, "Dim") & wx_terminal::k_lookDim, 0u);
    EXPECT_NE(LookOf(grid, "Check") & wx_terminal::k_lookUnderline, 0u) << "the C of &Check";
    EXPECT_EQ(LookOf(grid, "heck") & wx_terminal::k_lookUnderline, 0u);
}

TEST_F(WindowCellsTest, AnOpenListLiesOverWhatIsBelowWithItsEntryChosen)
{
    // Joint is chosen instead of the first entry, so that the highlight has to follow the
    // selection and not just the top of the list.
    SendDlgItemMessageA(m_hDlg, kList, CB_SETCURSEL, 1, 0);
    SendDlgItemMessageA(m_hDlg, kList, CB_SHOWDROPDOWN, TRUE, 0);
    const CCellGrid grid = DrawWindow(m_hDlg, 80, 24);
    const std::vector<std::string> lines = grid.Lines();
    // Under the field, over the group box's edge, the OK button's row and
    // the window's frame.
    EXPECT_EQ(lines[4], "||Dim        [Joint         v]||");
    // The open list keeps the field's columns 13 to 29. Its top border is on row 5, the three
    // entries follow on rows 6 to 8, and the bottom border falls on row 9, the window's own last
    // row. Cancel starts in column 13 and is covered, while OK to its left stays.
    EXPECT_EQ(lines[5], "|+-----------+---------------++|");
    EXPECT_EQ(lines[6], "|            |Stereo         | |");
    EXPECT_EQ(lines[7], "| <   OK   > |Joint          | |");
    EXPECT_EQ(lines[8], "|            |Mono           | |");
    EXPECT_EQ(lines[9], "+------------+---------------+-+");
    // Column 14 is the first cell inside the list's left border, and entry i lies on row 6 + i:
    // Joint (1) on row 7, Stereo (0) on row 6.
    EXPECT_NE(grid.At(14, 7).uLook & wx_terminal::k_lookReverse, 0u) << "the chosen entry";
    EXPECT_EQ(grid.At(14, 6).uLook & wx_terminal::k_lookReverse, 0u);
}

TEST_F(WindowCellsTest, AWindowWiderThanTheTerminalIsCompressedToFit)
{
    // Against the natural 32 x 10, the first size is only too narrow, the second only too low and
    // the third both.
    const struct
    {
        int nCols;
        int nRows;
    } sizes[] = {{24, 24}, {32, 8}, {20, 6}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.nCols) + " x " + std::to_string(size.nRows));
        const CCellGrid grid = DrawWindow(m_hDlg, size.nCols, size.nRows);
        ASSERT_LE(grid.Cols(), size.nCols);
        ASSERT_LE(grid.Rows(), size.nRows);
        const std::vector<std::string> lines = grid.Lines();
        // The frame is whole, and the list's arrow (at the right edge) is still there.
        EXPECT_EQ(lines.front().back(), '+');
        EXPECT_EQ(lines.back().back(), '+');
        // The arrow is searched for on all rows, because the list's row can move when the height
        // is squeezed.
        bool bArrow = false;
        for (const std::string& sLine : lines)
            bArrow = bArrow || sLine.find("v]") != std::string::npos;
        EXPECT_TRUE(bArrow);
    }
}

// A text longer in cells than its control runs on past the window's edge:
// the window needs the cells for it, drawn there nothing is cut; narrower,
// or with fewer rows than it has, the drawing says that it cut.
TEST(WindowCellsSizeTest, TextsThatRunOnWidenTheWindowAndACutIsTold)
{
    // 100 x 40 units: 25 x 5 cells inside its frame.
    const TemplateDialog kAbout = {
        WS_POPUP | WS_CAPTION | DS_SETFONT,
        0,
        0,
        100,
        40,
        "About",
        8,
        "MS Shell Dlg",
        {
            {kChild | SS_LEFT, 8, 8, 88, 8, 1, 0x0082, "This text is based on a rather long line"},
            {kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 56, 24, 40, 12, IDOK, 0x0080, "OK"},
        },
    };
    const DialogTemplateBytes bytes{kAbout, false};
    const HWND hDlg = CreateDialogIndirectParamA(
        nullptr, bytes.Get(), nullptr,
        [](HWND, UINT uMsg, WPARAM, LPARAM) -> INT_PTR { return uMsg == WM_INITDIALOG ? TRUE : FALSE; }, 0);
    ASSERT_NE(hDlg, nullptr);
    ShowWindow(hDlg, SW_SHOW);
    const SIZE needed = wx_terminal::WindowCellsNeeded(hDlg);
    EXPECT_EQ(needed.cx, 1 + 2 + 40 + 1);  // frame, 8 units (2 cells), the text, frame
    EXPECT_EQ(needed.cy, 5 + 2);
    const CCellGrid whole = DrawWindow(hDlg, needed.cx, needed.cy);
    EXPECT_FALSE(whole.Cut());
    bool bWhole = false;
    for (const std::string& sLine : whole.Lines())
        bWhole = bWhole || sLine.find("This text is based on a rather long line") != std::string::npos;
    EXPECT_TRUE(bWhole);
    EXPECT_TRUE(DrawWindow(hDlg, needed.cx - 4, needed.cy).Cut());
    EXPECT_TRUE(DrawWindow(hDlg, needed.cx, needed.cy - 1).Cut());
    DestroyWindow(hDlg);
}

}  // namespace
