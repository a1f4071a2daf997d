// Dialogs made from templates: their windows and rectangles, the default
// dialog procedure, the modal loop and its owner, the dialog keys, and the
// controls as a user works them. Modal cases run their steps inside the
// dialog's loop (tests/support/DialogDriver.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DialogDriver.h"
#include "dialog_template.h"
#include "dialogs.h"
#include "standin_differs.h"
#include "window_test_util.h"

using namespace wintest;
using wx_test::CDialogDriver;
using wx_test::Click;
using wx_test::ClickItem;
using wx_test::PressKey;

namespace
{

// What a test's dialog procedure does, reached through DWLP_USER. By
// default OK and Cancel end the dialog with their ids.
struct DialogScript
{
    // Sees each message before the default handling. Returning true ends it there with the value
    // put in the last argument; returning false lets it go on, and that value is ignored.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, INT_PTR&)> onMessage;
    std::vector<std::pair<WORD, WORD>> commands;  // (id, notification) of every WM_COMMAND
    // The wParam of WM_INITDIALOG, the control due to get the focus. It stays 0 when no dialog was
    // made or when onMessage answered that message.
    WPARAM initFocus = 0;
    // What WM_INITDIALOG answers: TRUE lets the dialog set the focus, FALSE keeps it where the
    // procedure left it.
    INT_PTR initResult = TRUE;
};

// The one dialog procedure of these tests. WM_INITDIALOG brings the script's address, which is
// kept in the dialog's DWLP_USER slot, so each dialog finds its own script without a global. The
// script must therefore outlive the dialog.
INT_PTR CALLBACK ScriptProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG)
        SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
    auto* pScript = reinterpret_cast<DialogScript*>(GetWindowLongPtrA(hDlg, DWLP_USER));
    // Messages that come before WM_INITDIALOG find no script yet and get the default handling.
    if (pScript == nullptr)
        return FALSE;
    // Noted before onMessage is asked, so a command that the script swallows is still in the list.
    if (uMsg == WM_COMMAND)
        pScript->commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    INT_PTR nResult = 0;
    if (pScript->onMessage && pScript->onMessage(hDlg, uMsg, wParam, lParam, nResult))
        return nResult;
    if (uMsg == WM_INITDIALOG)
    {
        pScript->initFocus = wParam;
        return pScript->initResult;
    }
    if (uMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
    {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Handles what is queued and returns without waiting. A modeless dialog has no loop of its own, so
// its tests call this to let posted messages arrive. It takes the messages of all the thread's
// windows.
void PumpDialogMessages(HWND hDlg)
{
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageA(hDlg, &msg))
        {
            // Reached only for messages that IsDialogMessageA did not take. It dispatches the ones
            // it takes itself, so dispatching them here again would deliver them twice.
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
}

RECT RectInDialog(HWND hDlg, HWND hCtl)
{
    RECT rc{};
    GetWindowRect(hCtl, &rc);
    // The RECT is passed as two points, its corners, hence the count of 2. A null source window
    // stands for screen coordinates, which is what GetWindowRect gives.
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::string ClassOf(HWND hWnd)
{
    // Zeroed, so a failed call gives an empty string.
    char szClass[64] = {};
    GetClassNameA(hWnd, szClass, sizeof szClass);
    return szClass;
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Has no WS_VISIBLE: a modeless dialog made with it stays hidden, while a modal one is shown by
// its loop.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// ---------------------------------------------------------------------------
// Templates into windows

// The rectangles that Wine gives this template, measured: base units 6 x 12
// for "MS Shell Dlg" at 8 points, a 3-pixel frame and a 19-pixel caption,
// and a closed drop-down list 20 pixels high whatever the template says.
const TemplateDialog kMeasured = {
    kDialogStyle,
    10,
    10,
    200,
    100,
    "Measure",
    8,
    "MS Shell Dlg",
    {
        {kChild | WS_TABSTOP | BS_PUSHBUTTON, 7, 7, 50, 14, 1, 0x0080, "OK"},
        {kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 7, 30, 100, 80, 2, 0x0085, ""},
        {kChild | SS_LEFT, 7, 50, 60, 8, 3, 0x0082, "Label"},
        {kChild | WS_TABSTOP | CBS_DROPDOWNLIST, 120, 30, 33, 50, 4, 0x0085, ""},
    },
};

// The parameter is the template's form: false for DIALOG, true for DIALOGEX. Both have to give the
// same windows.
class TemplateTest : public ::testing::TestWithParam<bool>
{
};

// Looked up by the address of this function, so the dialog templates are sought in the binary that
// holds these tests. No reference is taken on the module.
HMODULE ThisProgram()
{
    HMODULE hModule = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisProgram), &hModule);
    return hModule;
}

void ExpectMeasuredLayout(HWND hDlg)
{
    // "#32770" is the name of the system's dialog class, used when a template names none.
    EXPECT_EQ(ClassOf(hDlg), "#32770");
    EXPECT_EQ(TextOf(hDlg), "Measure");

    // Pixels follow from the template by x * 6 / 4 and y * 12 / 8, rounded. The button at 7,7 lies
    // at 10.5, so 11; its 50 by 14 units are 75 by 21 pixels, which gives the right edge 86 and
    // the bottom 32. The first combo box would end at 45 + 120 by its template, but a closed list
    // is 20 high, so it ends at 65.
    const struct
    {
        int id;
        const char* pszClass;
        const char* pszText;
        RECT rc;
    } expected[] = {
        {1, "Button", "OK", {11, 11, 86, 32}},
        {2, "ComboBox", "", {11, 45, 161, 65}},
        {3, "Static", "Label", {11, 75, 101, 87}},
        {4, "ComboBox", "", {180, 45, 230, 65}},
    };
    // The font made from the template's DS_SETFONT entry. The loop expects each control to have
    // been given this same handle.
    const auto hFont = reinterpret_cast<HFONT>(SendMessageA(hDlg, WM_GETFONT, 0, 0));
    EXPECT_NE(hFont, nullptr);
    for (const auto& item : expected)
    {
        SCOPED_TRACE(item.id);
        const HWND hItem = GetDlgItem(hDlg, item.id);
        ASSERT_NE(hItem, nullptr);
        EXPECT_EQ(ClassOf(hItem), item.pszClass);
        EXPECT_EQ(TextOf(hItem), item.pszText);
        const RECT rc = RectInDialog(hDlg, hItem);
        EXPECT_EQ(rc.left, item.rc.left);
        EXPECT_EQ(rc.top, item.rc.top);
        EXPECT_EQ(rc.right, item.rc.right);
        EXPECT_EQ(rc.bottom, item.rc.bottom);
        EXPECT_EQ(SendMessageA(hItem, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(hFont));
    }

    RECT rcWindow{};
    RECT rcClient{};
    GetWindowRect(hDlg, &rcWindow);
    GetClientRect(hDlg, &rcClient);
    // The client area's corner in screen coordinates; its distance from the window's corner is the
    // size of the frame and caption.
    POINT origin{0, 0};
    ClientToScreen(hDlg, &origin);
    // The template's size is that of the client area: 200 * 6 / 4 is 300 and 100 * 12 / 8 is 150.
    EXPECT_EQ(rcClient.right, 300);
    EXPECT_EQ(rcClient.bottom, 150);
    EXPECT_EQ(origin.x - rcWindow.left, 3) << "frame";
    EXPECT_EQ(origin.y - rcWindow.top, 22) << "frame and caption";
    // The client's 300 pixels and a 3-pixel frame on both sides. The height below is 150 plus two
    // frames and the 19-pixel caption, 175.
    EXPECT_EQ(rcWindow.right - rcWindow.left, 306);
    EXPECT_EQ(rcWindow.bottom - rcWindow.top, 175);

    // Four units across and eight down make one base unit, so the mapped rectangle reads out the
    // base units of this dialog's font.
    RECT rcUnits{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(hDlg, &rcUnits));
    EXPECT_EQ(rcUnits.right, 6);
    EXPECT_EQ(rcUnits.bottom, 12);
    // This function answers for the system font, 7 by 16, and not for the dialog's own. It can't
    // be used to work out the layout above.
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(7, 16));
}

TEST_P(TemplateTest, ControlsLieWhereWineLaysThemOut)
{
    // Declared before the dialog so that it is destroyed after it: the dialog keeps its address
    // and may use it up to its last message.
    DialogScript script;
    const DialogTemplateBytes bytes(kMeasured, GetParam());
    Window dialog(
        CreateDialogIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script)));
    ASSERT_NE(dialog.Get(), nullptr) << GetLastError();
    ExpectMeasuredLayout(dialog);
}

// The same dialog from the resource compiler's DIALOG and DIALOGEX.
TEST_P(TemplateTest, ResourceTemplatesGiveTheSameLayout)
{
    DialogScript script;
    // Both ids are resources compiled into this program, one in each form of the template.
    const int idDialog = GetParam() ? IDD_MEASURE_EX : IDD_MEASURE;
    Window dialog(CreateDialogParamA(ThisProgram(), MAKEINTRESOURCEA(idDialog), nullptr, ScriptProc,
                                     reinterpret_cast<LPARAM>(&script)));
    ASSERT_NE(dialog.Get(), nullptr) << GetLastError();
    ExpectMeasuredLayout(dialog);
    // The first tab stop is the button with id 1, which is IDOK.
    EXPECT_EQ(script.initFocus, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDOK)));
}

INSTANTIATE_TEST_SUITE_P(Forms, TemplateTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& form) {
                             // Names the two runs "Dialog" and "DialogEx" in the test's name,
                             // where the default would be a number.
                             return form.param ? std::string("DialogEx") : std::string("Dialog");
                         });

// The settings-like dialog of the keyboard cases, in template (tab) order.
enum : WORD
{
    // Starts at 100 to keep clear of IDOK and IDCANCEL, which the same dialog uses.
    kLabel = 100,
    kCombo,
    kThreeState,
    kPushLike,
    kRadioA,
    kRadioB,
    kGroup,
    kHidden,
    kDisabled,
};

// The styles carry the cases: WS_GROUP starts a group at the first radio button, at the group box
// and at OK, and the second radio button has no tab stop. One button is hidden and one disabled,
// so tabbing has something to skip.
const TemplateDialog kSettings = {
    kDialogStyle,
    0,
    0,
    220,
    140,
    "Settings",
    8,
    "MS Shell Dlg",
    {
        {kChild | SS_LEFT, 7, 7, 40, 8, kLabel, 0x0082, "&Mode:"},
        {kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 50, 5, 100, 80, kCombo, 0x0085, ""},
        {kChild | WS_TABSTOP | BS_AUTO3STATE, 7, 25, 100, 10, kThreeState, 0x0080, "&Tags"},
        {kChild | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE, 7, 40, 60, 14, kPushLike, 0x0080, "Lock"},
        {kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 7, 60, 60, 10, kRadioA, 0x0080, "Mono"},
        {kChild | BS_AUTORADIOBUTTON, 7, 72, 60, 10, kRadioB, 0x0080, "&Stereo"},
        {kChild | WS_GROUP | BS_GROUPBOX, 100, 55, 100, 40, kGroup, 0x0080, "Output"},
        {WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 110, 65, 40, 14, kHidden, 0x0080, "Hidden"},
        {kChild | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 110, 80, 40, 14, kDisabled, 0x0080, "Off"},
        {kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 110, 120, 50, 14, IDOK, 0x0080, "OK"},
        {kChild | WS_TABSTOP | BS_PUSHBUTTON, 163, 120, 50, 14, IDCANCEL, 0x0080, "Cancel"},
    },
};

TEST(DialogTest, InitDialogGetsItsParameterAndTheFirstTabStopTheFocus)
{
    for (const INT_PTR initResult : {TRUE, FALSE})
    {
        SCOPED_TRACE(initResult);
        // Holds the focus beforehand, so the FALSE case can show that the dialog did not take it.
        Window other(MakeTopLevel());
        SetFocus(other);
        DialogScript script;
        script.initResult = initResult;
        const DialogTemplateBytes bytes(kSettings, false);
        Window dialog(
            CreateDialogIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script)));
        ASSERT_NE(dialog.Get(), nullptr);
        const HWND hCombo = GetDlgItem(dialog, kCombo);
        // The label comes first in the template but has no tab stop, so the combo box is the
        // control offered.
        EXPECT_EQ(script.initFocus, reinterpret_cast<WPARAM>(hCombo));
        EXPECT_EQ(reinterpret_cast<DialogScript*>(GetWindowLongPtrA(dialog, DWLP_USER)), &script);
        if (initResult)
            EXPECT_EQ(GetFocus(), hCombo);
        else
            EXPECT_EQ(GetFocus(), other.Get()) << "the procedure keeps the focus where it is";
    }
}

TEST(DialogTest, DefDlgProcAnswersThroughTheDialogProcedure)
{
    DialogScript script;
    script.onMessage = [](HWND hDlg, UINT uMsg, WPARAM, LPARAM, INT_PTR& nResult) {
        if (uMsg != WM_APP + 1)
            return false;
        // The procedure's TRUE only says that the message was handled. The answer for the sender
        // is the one stored here, which is why the test gets 77 and not 1.
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 77);
        nResult = TRUE;
        return true;
    };
    const DialogTemplateBytes bytes(kSettings, true);
    Window dialog(
        CreateDialogIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script)));
    ASSERT_NE(dialog.Get(), nullptr);
    // The dialog remembers the procedure it was made with in this slot.
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(&ScriptProc));
    EXPECT_EQ(SendMessageA(dialog, WM_APP + 1, 0, 0), 77) << "DWLP_MSGRESULT is the answer";
    // The low word is the default button's id, and the high word says that there is one.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID)) << "the BS_DEFPUSHBUTTON";
    SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
}

TEST(DialogTest, ClosingIsCancellingAndEndDialogHidesAModelessDialog)
{
    DialogScript script;
    // Cancel is only noted here.
    script.onMessage = [](HWND, UINT uMsg, WPARAM wParam, LPARAM, INT_PTR& nResult) {
        // Set for every message, but it counts only when the next line returns true, for Cancel.
        // Taking Cancel here keeps ScriptProc from ending the dialog.
        nResult = TRUE;
        return uMsg == WM_COMMAND && LOWORD(wParam) == IDCANCEL;
    };
    // A changed copy; the other tests rely on the constant being hidden.
    TemplateDialog visible = kSettings;
    visible.dwStyle |= WS_VISIBLE;
    const DialogTemplateBytes bytes(visible, false);
    Window dialog(
        CreateDialogIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script)));
    ASSERT_NE(dialog.Get(), nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog)) << "WS_VISIBLE in the template shows it";
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    // The command may be posted and not sent, so the queue is run before the list is read.
    PumpDialogMessages(dialog);
    // The combo box, which has the focus, said so when it got it.
    EXPECT_EQ(script.commands, (std::vector<std::pair<WORD, WORD>>{{kCombo, CBN_SETFOCUS}, {IDCANCEL, BN_CLICKED}}));
    // No modal loop is running that could destroy the window or return the 3, so hiding is all
    // that can be seen.
    EXPECT_TRUE(EndDialog(dialog, 3));
    EXPECT_TRUE(IsWindow(dialog)) << "a modeless dialog is only hidden";
    EXPECT_FALSE(IsWindowVisible(dialog));
}

// The close box (its system command) closes a dialog as Escape does.
TEST(DialogTest, CloseCommandIsCancelling)
{
    DialogScript script;
    script.onMessage = [](HWND, UINT uMsg, WPARAM wParam, LPARAM, INT_PTR& nResult) {
        nResult = TRUE;
        return uMsg == WM_COMMAND && LOWORD(wParam) == IDCANCEL;
    };
    const DialogTemplateBytes bytes(kSettings, false);
    Window dialog(
        CreateDialogIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script)));
    ASSERT_NE(dialog.Get(), nullptr);
    // Drops the combo box's notification from the dialog's creation, so that only what the close
    // command causes is compared.
    script.commands.clear();
    // The default handling turns SC_CLOSE into WM_CLOSE, which ends as the same Cancel command as
    // in the test before.
    SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpDialogMessages(dialog);
    EXPECT_EQ(script.commands, (std::vector<std::pair<WORD, WORD>>{{IDCANCEL, BN_CLICKED}}));
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog procedure decides what Cancel does";
}

TEST(DialogTest, TabItemsFollowTheTemplateAndGroupsEndAtTheNextGroup)
{
    DialogScript script;
    const DialogTemplateBytes bytes(kSettings, false);
    Window dialog(
        CreateDialogIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script)));
    ASSERT_NE(dialog.Get(), nullptr);
    auto item = [&](int id) { return GetDlgItem(dialog, id); };
    // From the first radio button, tabbing passes the second one (no tab stop), the group box, the
    // hidden and the disabled button, and lands on OK. Within a group the search turns round at
    // the next WS_GROUP: after the second radio button comes the group box with that style, so the
    // first one is next again.
    const struct
    {
        int idFrom;
        // Chooses between GetNextDlgGroupItem and GetNextDlgTabItem for the step.
        bool bGroup;
        BOOL bPrevious;
        int idExpected;
    } cases[] = {
        {kCombo, false, FALSE, kThreeState},
        {kRadioA, false, FALSE, IDOK},
        {IDCANCEL, false, FALSE, kCombo},
        {kCombo, false, TRUE, IDCANCEL},
        {IDOK, false, TRUE, kRadioA},
        {kRadioA, true, FALSE, kRadioB},
        {kRadioB, true, FALSE, kRadioA},
        {kRadioA, true, TRUE, kRadioB},
        {IDOK, true, FALSE, IDCANCEL},
        // The group box's group has only a hidden and a disabled member besides it.
        {kGroup, true, FALSE, kGroup},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.idFrom << (c.bGroup ? " group" : " tab") << (c.bPrevious ? " back" : ""));
        const HWND hNext = c.bGroup ? GetNextDlgGroupItem(dialog, item(c.idFrom), c.bPrevious)
                                    : GetNextDlgTabItem(dialog, item(c.idFrom), c.bPrevious);
        EXPECT_EQ(GetDlgCtrlID(hNext), c.idExpected);
    }
    // Checks the last id given and unchecks the rest of the range from the first id to the second.
    CheckRadioButton(dialog, kRadioA, kRadioB, kRadioB);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioA), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), static_cast<UINT>(BST_CHECKED));
}

// What each control asks of the dialog keys.
TEST(DialogTest, ControlsAnswerWmGetDlgCodeByTheirKind)
{
    const struct
    {
        const char* pszClass;
        DWORD dwStyle;
        // All bits are compared but for the edit control, where only its wish for arrows and
        // characters is; other bits that it sets are left open.
        LRESULT mask;  // the bits compared
        LRESULT expected;
    } cases[] = {
        {"Button", BS_PUSHBUTTON, ~0, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"Button", BS_DEFPUSHBUTTON, ~0, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"Button", BS_AUTOCHECKBOX, ~0, DLGC_BUTTON},
        {"Button", BS_AUTO3STATE, ~0, DLGC_BUTTON},
        {"Button", BS_AUTOCHECKBOX | BS_PUSHLIKE, ~0, DLGC_BUTTON},
        {"Button", BS_AUTORADIOBUTTON, ~0, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {"Button", BS_GROUPBOX, ~0, DLGC_STATIC},
        {"Static", SS_LEFT, ~0, DLGC_STATIC},
        {"ComboBox", CBS_DROPDOWNLIST, ~0, DLGC_WANTARROWS | DLGC_WANTCHARS},
        {"ListBox", 0, ~0, DLGC_WANTARROWS | DLGC_WANTCHARS},
        {"Edit", ES_LEFT, DLGC_WANTARROWS | DLGC_WANTCHARS, DLGC_WANTARROWS | DLGC_WANTCHARS},
    };
    Window parent(MakeTopLevel());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszClass << " style " << c.dwStyle);
        // A window per case, since the answer depends on the style it was created with.
        Window control(MakeChild(parent, c.pszClass, "", 1, c.dwStyle | WS_VISIBLE));
        ASSERT_NE(control.Get(), nullptr);
        EXPECT_EQ(SendMessageA(control, WM_GETDLGCODE, 0, 0) & c.mask, c.expected);
    }
}

// ---------------------------------------------------------------------------
// The modal loop

TEST(ModalDialogTest, OwnerIsDisabledWhileTheDialogRunsAndItsResultIsReturned)
{
    Window owner(MakeTopLevel("owner", WS_POPUP | WS_VISIBLE));
    // The dialog is given this child as its parent, to show that the owner is worked out from it.
    Window child(MakeChild(owner, "Static", "", 9, WS_VISIBLE));
    // Drops the messages of the owner's creation, leaving those of the dialog's run.
    Log().clear();
    DialogScript script;
    script.onMessage = [](HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM, INT_PTR& nResult) {
        if (uMsg != WM_COMMAND || LOWORD(wParam) != IDOK)
            return false;
        // A value that is no button's id, so the result can only have come through this call.
        EndDialog(hDlg, 1234);
        nResult = TRUE;
        return true;
    };
    bool bOwnerEnabledInside = true;
    HWND hOwnerInside = nullptr;
    bool bLooked = false;
    // Runs inside the dialog's loop. It only notes what it sees; the expectations come after the
    // dialog has ended.
    CDialogDriver driver([&](HWND hDlg) {
        bOwnerEnabledInside = IsWindowEnabled(owner) != FALSE;
        hOwnerInside = GetWindow(hDlg, GW_OWNER);
        // Allows the click below, so the dialog can't end before its owner has been looked at.
        bLooked = true;
    });
    // OK is clicked when the owner hears that the dialog waits. The loop tells
    // it only when its queue is empty: under a busy Win32 the driver's first
    // tick may already be due before that, so a click from the driver could
    // end the dialog before it ever waited.
    SetHook([&](HWND hWnd, UINT uMsg, WPARAM, LPARAM lParam, LRESULT&) {
        // WM_ENTERIDLE goes to the owner, with the waiting dialog's handle in lParam.
        if (uMsg == WM_ENTERIDLE && hWnd == owner.Get() && bLooked)
        {
            // The owner may be told of waiting more than once. Clearing the flag keeps OK to a
            // single click.
            bLooked = false;
            ClickItem(reinterpret_cast<HWND>(lParam), IDOK);
        }
        // The hook only watches; the message still gets its normal handling.
        return false;
    });
    const DialogTemplateBytes bytes(kSettings, false);
    // The parent given is a child: the dialog's owner is its top-level window.
    const INT_PTR nResult =
        DialogBoxIndirectParamA(nullptr, bytes.Get(), child, ScriptProc, reinterpret_cast<LPARAM>(&script));
    EXPECT_TRUE(driver.Ran());
    EXPECT_EQ(nResult, 1234);
    EXPECT_FALSE(bOwnerEnabledInside);
    EXPECT_EQ(hOwnerInside, owner.Get());
    EXPECT_TRUE(IsWindowEnabled(owner)) << "enabled again after the dialog";
    EXPECT_FALSE(IsWindow(driver.Dialog())) << "the dialog is gone";
    // The hook holds references to this test's locals, so it is removed before they go.
    SetHook(nullptr);
    EXPECT_FALSE(WindowsThatGot(WM_ENTERIDLE).empty()) << "the owner hears that the dialog waits";
    for (HWND hWnd : WindowsThatGot(WM_ENTERIDLE))
        EXPECT_EQ(hWnd, owner.Get());
}

TEST(ModalDialogTest, DialogBoxParamRunsTheModulesTemplate)
{
    DialogScript script;
    CDialogDriver driver([](HWND hDlg) { ClickItem(hDlg, IDOK); });
    // The script has no onMessage, so OK takes ScriptProc's default path and ends the dialog with
    // its own id.
    EXPECT_EQ(DialogBoxParamA(ThisProgram(), MAKEINTRESOURCEA(IDD_MEASURE_EX), nullptr, ScriptProc,
                              reinterpret_cast<LPARAM>(&script)),
              IDOK);
    EXPECT_TRUE(driver.Ran());
    // The failed call returns -1, which no button gives as its id, and its reason is in the last
    // error, so that is cleared first.
    SetLastError(0);
    EXPECT_EQ(
        DialogBoxParamA(ThisProgram(), MAKEINTRESOURCEA(999), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script)),
        -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(ModalDialogTest, WithNothingToDriveItTheDialogIsRefused)
{
    // There is no else block: where the dialog really waits for a user, this call would not come
    // back.
    WX_STANDIN_DIFFERS(
        "a modal dialog with no display, no timer and no message waiting: the stand-in refuses it at once "
        "(-1, ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION); Windows shows it and waits for a user")
    {
        MSG msg{};
        // A waiting message would count as something that can drive the dialog, so the queue has
        // to be empty for the refusal.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
        }
        DialogScript script;
        const DialogTemplateBytes bytes(kSettings, false);
        SetLastError(0);
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script)),
                  -1);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION));
        // WM_INITDIALOG would have put the combo box's handle here, so 0 shows that the refusal
        // came before any window was made.
        EXPECT_EQ(script.initFocus, 0u) << "no dialog was made";
    }
}

// ---------------------------------------------------------------------------
// The dialog keys and the controls, worked as a user works them

TEST(ModalDialogTest, KeysMoveTheFocusInTemplateOrderAndWorkTheControls)
{
    DialogScript script;
    // OK is only noted here; Escape ends the dialog.
    script.onMessage = [](HWND, UINT uMsg, WPARAM wParam, LPARAM, INT_PTR& nResult) {
        // Only OK is taken, so that Enter can be seen in the list without ending the dialog.
        // Cancel still ends it by default.
        nResult = TRUE;
        return uMsg == WM_COMMAND && LOWORD(wParam) == IDOK;
    };
    std::vector<int> tabOrder;
    std::vector<int> shiftTab;
    std::vector<int> arrows;
    std::vector<LRESULT> spaceStates;
    std::vector<std::pair<WORD, WORD>> afterEnter;
    CDialogDriver driver([&](HWND hDlg) {
        auto focusId = [] { return GetDlgCtrlID(GetFocus()); };
        // The starting focus is the first of seven entries; the six tabs go once round and come
        // back to the combo box.
        tabOrder.push_back(focusId());
        for (int i = 0; i < 6; ++i)
        {
            PressKey(hDlg, VK_TAB);
            tabOrder.push_back(focusId());
        }
        // Starts from the combo box again, so going back wraps to Cancel first and then reaches
        // OK.
        PressKey(hDlg, VK_TAB, true);
        shiftTab.push_back(focusId());
        PressKey(hDlg, VK_TAB, true);
        shiftTab.push_back(focusId());
        // Into the radio group: the arrows move within it and check what they reach.
        PressKey(hDlg, VK_TAB, true);
        // A third step back leads from OK to the first radio button, the only tab stop between the
        // push-like box and OK.
        arrows.push_back(focusId());
        // The group has two members, so the second Down wraps to the first one and Up from there
        // wraps to the second. Each round notes the focus and whether the first button is checked.
        for (WPARAM vk : {VK_DOWN, VK_DOWN, VK_UP})
        {
            PressKey(hDlg, vk);
            arrows.push_back(focusId());
            arrows.push_back(static_cast<int>(IsDlgButtonChecked(hDlg, kRadioA)));
        }
        // The space bar on the three-state box.
        SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hDlg, kThreeState)), TRUE);
        for (int i = 0; i < 3; ++i)
        {
            PressKey(hDlg, VK_SPACE);
            spaceStates.push_back(static_cast<LRESULT>(IsDlgButtonChecked(hDlg, kThreeState)));
        }
        // Cleared so that the list holds only what Enter causes.
        script.commands.clear();
        PressKey(hDlg, VK_RETURN);
        // Copied before Escape is pressed, which would add a Cancel command to the list.
        afterEnter = script.commands;
        PressKey(hDlg, VK_ESCAPE);
    });
    const DialogTemplateBytes bytes(kSettings, true);
    const INT_PTR nResult =
        DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script));
    ASSERT_TRUE(driver.Ran());
    // Escape arrives as an IDCANCEL command, which the script doesn't take, so ScriptProc ends the
    // dialog with that id.
    EXPECT_EQ(nResult, IDCANCEL) << "Escape cancels";
    EXPECT_EQ(tabOrder, (std::vector<int>{kCombo, kThreeState, kPushLike, kRadioA, IDOK, IDCANCEL, kCombo}));
    EXPECT_EQ(shiftTab, (std::vector<int>{IDCANCEL, IDOK}));
    EXPECT_EQ(arrows,
              (std::vector<int>{kRadioA, kRadioB, BST_UNCHECKED, kRadioA, BST_CHECKED, kRadioB, BST_UNCHECKED}));
    EXPECT_EQ(spaceStates, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
    EXPECT_EQ(afterEnter, (std::vector<std::pair<WORD, WORD>>{{IDOK, BN_CLICKED}})) << "Enter presses the default";
}

TEST(ModalDialogTest, AFocusedPushButtonIsTheDefaultOne)
{
    DialogScript script;
    std::vector<std::pair<DWORD, DWORD>> kinds;  // the kinds of OK and Cancel after each move
    CDialogDriver driver([&](HWND hDlg) {
        auto kindOf = [&](int id) {
            // The button's kind is a value in the low bits of its style; the mask cuts off the
            // rest so that it can be compared whole.
            return static_cast<DWORD>(GetWindowLongA(GetDlgItem(hDlg, id), GWL_STYLE)) & BS_TYPEMASK;
        };
        // Cancel takes over as default when focused, the check box gives the role back to OK since
        // it is no push button, and Cancel takes it once more.
        for (const int id : {IDCANCEL, static_cast<int>(kThreeState), IDCANCEL})
        {
            SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hDlg, id)), TRUE);
            kinds.emplace_back(kindOf(IDOK), kindOf(IDCANCEL));
        }
        // The focus is on Cancel at this point, so Enter must give IDCANCEL although the template
        // names OK as the default.
        PressKey(hDlg, VK_RETURN);
    });
    const DialogTemplateBytes bytes(kSettings, false);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script)),
              IDCANCEL)
        << "Enter presses the focused push button";
    ASSERT_TRUE(driver.Ran());
    // One pair per move above, OK's kind first. Exactly one of the two is the default at each
    // point.
    const std::vector<std::pair<DWORD, DWORD>> expected = {
        {BS_PUSHBUTTON, BS_DEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, BS_PUSHBUTTON}, {BS_PUSHBUTTON, BS_DEFPUSHBUTTON}};
    EXPECT_EQ(kinds, expected);
}

TEST(ModalDialogTest, MnemonicsWorkTheirControls)
{
    // The steps build on each other: the focus and the check marks left by one are the start of
    // the next. So the third step's check mark still stands in the fourth.
    const struct
    {
        UINT uMsg;
        char ch;
        int idFocus;
        UINT uThreeState;
        UINT uStereo;
        const char* pszWhat;
    } steps[] = {
        {WM_CHAR, 'm', kCombo, BST_UNCHECKED, BST_UNCHECKED, "a label's gives the focus to the control after it"},
        {WM_CHAR, 't', kCombo, BST_UNCHECKED, BST_UNCHECKED, "the combo box takes characters itself"},
        {WM_SYSCHAR, 't', kThreeState, BST_CHECKED, BST_UNCHECKED, "with Alt it is a mnemonic all the same"},
        {WM_CHAR, 'S', kRadioB, BST_CHECKED, BST_CHECKED, "a radio button's, in either case"},
    };
    DialogScript script;
    std::vector<std::tuple<int, UINT, UINT>> seen;
    CDialogDriver driver([&](HWND hDlg) {
        // From a control that takes no characters.
        SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hDlg, kPushLike)), TRUE);
        for (const auto& step : steps)
        {
            MSG msg{};
            // Addressed as the keyboard would do it: to the focus, or to the dialog when nothing
            // has it.
            msg.hwnd = GetFocus() != nullptr ? GetFocus() : hDlg;
            msg.message = step.uMsg;
            // Through BYTE, so that a char can't be extended to a negative value in wParam.
            msg.wParam = static_cast<BYTE>(step.ch);
            // Bit 29 says that Alt was held, which goes with WM_SYSCHAR. The 1 in both values is
            // the repeat count.
            msg.lParam = step.uMsg == WM_SYSCHAR ? 0x20000001 : 1;
            if (!IsDialogMessageA(hDlg, &msg))
                DispatchMessageA(&msg);
            seen.emplace_back(GetDlgCtrlID(GetFocus()), IsDlgButtonChecked(hDlg, kThreeState),
                              IsDlgButtonChecked(hDlg, kRadioB));
        }
        ClickItem(hDlg, IDCANCEL);
    });
    const DialogTemplateBytes bytes(kSettings, false);
    DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script));
    ASSERT_TRUE(driver.Ran());
    // An ASSERT, because the loop below reads seen by the index of the steps.
    ASSERT_EQ(seen.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(steps[i].pszWhat);
        EXPECT_EQ(std::get<0>(seen[i]), steps[i].idFocus);
        EXPECT_EQ(std::get<1>(seen[i]), steps[i].uThreeState);
        EXPECT_EQ(std::get<2>(seen[i]), steps[i].uStereo);
    }
}

TEST(ModalDialogTest, ClicksCycleThreeStatesPushLikeBoxesAndRadioGroups)
{
    DialogScript script;
    std::vector<LRESULT> threeStates;
    std::vector<LRESULT> pushLike;
    // -1 is no button state, so a value that was never filled in would fail the checks.
    LRESULT radioA = -1;
    LRESULT radioB = -1;
    size_t nClicked = 0;
    CDialogDriver driver([&](HWND hDlg) {
        // Drops what creation and the first focus put in the list, before the clicks are counted.
        script.commands.clear();
        // Four clicks for three states, so the last one shows the cycle starting over.
        for (int i = 0; i < 4; ++i)
        {
            ClickItem(hDlg, kThreeState);
            threeStates.push_back(static_cast<LRESULT>(IsDlgButtonChecked(hDlg, kThreeState)));
        }
        for (int i = 0; i < 2; ++i)
        {
            ClickItem(hDlg, kPushLike);
            pushLike.push_back(static_cast<LRESULT>(IsDlgButtonChecked(hDlg, kPushLike)));
        }
        ClickItem(hDlg, kRadioA);
        // Clicking the second radio button has to uncheck the first, which the click before had
        // checked.
        ClickItem(hDlg, kRadioB);
        radioA = static_cast<LRESULT>(IsDlgButtonChecked(hDlg, kRadioA));
        radioB = static_cast<LRESULT>(IsDlgButtonChecked(hDlg, kRadioB));
        // The checked radio button is the group's tab stop.
        EXPECT_EQ(GetWindowLongA(GetDlgItem(hDlg, kRadioA), GWL_STYLE) & WS_TABSTOP, 0);
        EXPECT_NE(GetWindowLongA(GetDlgItem(hDlg, kRadioB), GWL_STYLE) & WS_TABSTOP, 0);
        // Other notifications may be in the list as well, so only the clicks are counted: 4 + 2 +
        // 2 make the 8 expected. The click on OK comes after the count.
        for (const auto& command : script.commands)
            if (command.second == BN_CLICKED)
                ++nClicked;
        ClickItem(hDlg, IDOK);
    });
    const DialogTemplateBytes bytes(kSettings, false);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script)),
              IDOK);
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(threeStates, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}));
    EXPECT_EQ(pushLike, (std::vector<LRESULT>{BST_CHECKED, BST_UNCHECKED}));
    EXPECT_EQ(radioA, BST_UNCHECKED);
    EXPECT_EQ(radioB, BST_CHECKED);
    EXPECT_EQ(nClicked, 8u) << "BN_CLICKED for every click";
}

TEST(ModalDialogTest, KeysChooseInAClosedDropDownList)
{
    DialogScript script;
    // Fills the list while the dialog starts and returns false, so that ScriptProc still answers
    // WM_INITDIALOG itself.
    script.onMessage = [](HWND hDlg, UINT uMsg, WPARAM, LPARAM, INT_PTR&) {
        if (uMsg == WM_INITDIALOG)
            for (const char* psz : {"Joint", "Stereo", "Dual", "Mono", "Center"})
                SendDlgItemMessageA(hDlg, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
        return false;
    };
    // Each step goes on from the last selection; at first there is none. Five entries fit on one
    // page, so page down goes from 0 straight to 4. 'D' finds "Dual" at 2 and 'M' finds "Mono" at
    // 3, as no two entries share a first letter.
    const struct
    {
        WPARAM key;
        int iExpected;
        const char* pszWhat;
    } steps[] = {
        {VK_DOWN, 0, "from no selection to the first"},
        {VK_DOWN, 1, "down"},
        {VK_END, 4, "end"},
        {VK_UP, 3, "up"},
        {VK_HOME, 0, "home"},
        {VK_NEXT, 4, "page down"},
        {VK_PRIOR, 0, "page up"},
        {'D', 2, "first letter"},
        {'M', 3, "another first letter"},
    };
    std::vector<int> selections;
    std::vector<std::vector<WORD>> notifications;
    CDialogDriver driver([&](HWND hDlg) {
        const HWND hCombo = GetDlgItem(hDlg, kCombo);
        SetFocus(hCombo);
        for (const auto& step : steps)
        {
            // Emptied for every key, so each entry of notifications belongs to one step.
            script.commands.clear();
            PressKey(hDlg, step.key);
            // Works off whatever the key left in the queue before the selection is read.
            PumpDialogMessages(hDlg);
            selections.push_back(static_cast<int>(SendMessageA(hCombo, CB_GETCURSEL, 0, 0)));
            std::vector<WORD> codes;
            for (const auto& command : script.commands)
                if (command.first == kCombo)
                    codes.push_back(command.second);
            notifications.push_back(codes);
        }
        ClickItem(hDlg, IDCANCEL);
    });
    const DialogTemplateBytes bytes(kSettings, false);
    DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script));
    ASSERT_TRUE(driver.Ran());
    ASSERT_EQ(selections.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(steps[i].pszWhat);
        EXPECT_EQ(selections[i], steps[i].iExpected);
        // Each key must give exactly these two, in this order. A repeated or missing notification
        // fails the step.
        EXPECT_EQ(notifications[i], (std::vector<WORD>{CBN_SELENDOK, CBN_SELCHANGE}));
    }
}

// A key pressed with Alt held, as the keyboard gives it: WM_SYSKEYDOWN with
// the context bit, through the dialog's keyboard handling.
void PressAltKey(HWND hDlg, WPARAM vk)
{
    for (const UINT uMsg : {static_cast<UINT>(WM_SYSKEYDOWN), static_cast<UINT>(WM_SYSKEYUP)})
    {
        MSG msg = {};
        // Asked again for each message, since the key going down may have moved the focus.
        msg.hwnd = GetFocus() != nullptr ? GetFocus() : hDlg;
        msg.message = uMsg;
        msg.wParam = vk;
        // Bit 29 says that Alt is held, in both values. The release adds bits 30 and 31, the key
        // having been down and now coming up: 0x20000001 becomes 0xE0000001.
        msg.lParam = uMsg == WM_SYSKEYUP ? static_cast<LPARAM>(0xE0000001) : static_cast<LPARAM>(0x20000001);
        // The same rule as in PumpDialogMessages: what the dialog takes is already dispatched, and
        // only the rest is passed on here.
        if (!IsDialogMessageA(hDlg, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

TEST(ModalDialogTest, KeysOpenChooseInAndCloseADropDownList)
{
    DialogScript script;
    script.onMessage = [](HWND hDlg, UINT uMsg, WPARAM, LPARAM, INT_PTR&) {
        if (uMsg == WM_INITDIALOG)
        {
            for (const char* psz : {"Joint", "Stereo", "Dual", "Mono"})
                SendDlgItemMessageA(hDlg, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
            // Starts at "Stereo", so that Down in the open list has an entry to move to and the
            // move shows as 1 to 2.
            SendDlgItemMessageA(hDlg, kCombo, CB_SETCURSEL, 1, 0);
        }
        return false;
    };
    // One sequence, each step starting from the state before it. The selection moves only in the
    // second step; opening and closing must leave it at 2.
    const struct
    {
        WPARAM key;
        bool bAlt;
        bool bDropped;
        int iSelection;
        const char* pszWhat;
    } steps[] = {
        {VK_F4, false, true, 1, "F4 opens"},
        {VK_DOWN, false, true, 2, "down in the open list"},
        {VK_RETURN, false, false, 2, "Enter closes it with the entry chosen, not the dialog"},
        {VK_DOWN, true, true, 2, "Alt+Down opens"},
        {VK_UP, true, false, 2, "Alt+Up closes"},
        {VK_F4, false, true, 2, "F4 opens again"},
        {VK_F4, false, false, 2, "and closes"},
    };
    std::vector<std::pair<bool, int>> states;
    bool bStillOpen = true;
    CDialogDriver driver([&](HWND hDlg) {
        const HWND hCombo = GetDlgItem(hDlg, kCombo);
        SetFocus(hCombo);
        for (const auto& step : steps)
        {
            if (step.bAlt)
                PressAltKey(hDlg, step.key);
            else
                PressKey(hDlg, step.key);
            // Runs the queue dry, so the state is read only after the key has had its full effect.
            PumpDialogMessages(hDlg);
            // Whether the list is open, then the selected index: the pair that a step expects.
            states.emplace_back(SendMessageA(hCombo, CB_GETDROPPEDSTATE, 0, 0) != FALSE,
                                static_cast<int>(SendMessageA(hCombo, CB_GETCURSEL, 0, 0)));
        }
        // Looked at before Cancel is clicked. Had Enter in the third step reached the default
        // button, ScriptProc would have ended the dialog with IDOK.
        bStillOpen = IsWindowVisible(hDlg) != FALSE;
        ClickItem(hDlg, IDCANCEL);
    });
    const DialogTemplateBytes bytes(kSettings, false);
    const INT_PTR nResult =
        DialogBoxIndirectParamA(nullptr, bytes.Get(), nullptr, ScriptProc, reinterpret_cast<LPARAM>(&script));
    ASSERT_TRUE(driver.Ran());
    EXPECT_TRUE(bStillOpen) << "Enter in an open list belongs to the list";
    // Comes from the click on Cancel at the end, which also shows that no earlier key ended the
    // dialog.
    EXPECT_EQ(nResult, IDCANCEL);
    // Has to hold before the loop, which reads states by the index of the steps.
    ASSERT_EQ(states.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(steps[i].pszWhat);
        EXPECT_EQ(states[i], std::make_pair(steps[i].bDropped, steps[i].iSelection));
    }
}

}  // namespace
