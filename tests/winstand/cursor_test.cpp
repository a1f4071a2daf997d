// Cursors: loading them from this program's cursor groups (compiled in from
// cursors/cursors.rc) and from the system's set, their hot spots, the
// thread's current cursor, and the cursor that DefWindowProcA sets for
// WM_SETCURSOR.
#include <windows.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "standin_differs.h"
#include "window_test_util.h"

namespace
{

using wintest::Window;

// The cursor groups of cursors.rc.
constexpr WORD kLinkCursor = 2005;   // one 32x32 image, hot spot (7,6)
// Each of the three images has a hot spot of its own, (1,2), (9,8) and (20,21) by rising size, so
// the tests read from the hot spot alone which image was taken.
constexpr WORD kSizedCursor = 2006;  // 16x16, 32x32 and 48x48 images

// Names no cursor. SetCursor, DestroyCursor and GetIconInfo are each expected to fail on it.
const HCURSOR kMadeUpCursor = reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x12345));

// Finds the module by an address inside it, so the handle is that of the binary that holds these
// tests and their resources, be it the executable or a library.
HMODULE ThisProgram()
{
    HMODULE hModule = nullptr;
    // With the FROM_ADDRESS flag the second argument is an address and not a name, hence the cast.
    // UNCHANGED_REFCOUNT takes no reference, so callers have nothing to free.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisProgram), &hModule);
    return hModule;
}

// The cursor's hot spot; (-1, -1) when GetIconInfo fails.
POINT HotSpot(HCURSOR hCursor)
{
    ICONINFO ii{};
    if (!GetIconInfo(hCursor, &ii))
        return POINT{-1, -1};
    // GetIconInfo serves icons and cursors alike; fIcon is FALSE for a cursor.
    EXPECT_FALSE(ii.fIcon);
    WX_STANDIN_DIFFERS("the stand-in models no bitmaps: a cursor has no masks")
    {
        EXPECT_EQ(nullptr, ii.hbmMask);
        EXPECT_EQ(nullptr, ii.hbmColor);
    }
    else
    {
        // Copies that the caller deletes.
        EXPECT_NE(nullptr, ii.hbmMask);
    }
    // The bitmaps belong to the caller, and either may be null: a monochrome cursor has no colour
    // bitmap. The checks above are EXPECT and not ASSERT, so this is reached even when one fails.
    if (ii.hbmMask != nullptr)
        DeleteObject(ii.hbmMask);
    if (ii.hbmColor != nullptr)
        DeleteObject(ii.hbmColor);
    return POINT{static_cast<LONG>(ii.xHotspot), static_cast<LONG>(ii.yHotspot)};
}

// A failed GetIconInfo arrives here as (-1,-1), which can't pass for a real hot spot because the
// expected ones are all zero or more. Failures are reported at these lines, so callers that loop
// add a SCOPED_TRACE.
void ExpectHotSpot(LONG x, LONG y, HCURSOR hCursor)
{
    const POINT pt = HotSpot(hCursor);
    EXPECT_EQ(x, pt.x);
    EXPECT_EQ(y, pt.y);
}

// Puts the thread's cursor back when it goes.
class CursorTest : public testing::Test
{
protected:
    ~CursorTest() override { SetCursor(m_hBefore); }

    // Read while the fixture is built, before the test body and before the constructor of a
    // derived fixture can set another cursor.
    HCURSOR m_hBefore = GetCursor();
};

using LoadCursorA_ = CursorTest;

// The suite's name is an alias of CursorTest, so these tests get their cursor put back too. The
// trailing underscore matters: an alias called LoadCursorA would hide the function inside this
// namespace.
TEST_F(LoadCursorA_, GivesTheHotSpotOfTheModulesCursor)
{
    const HCURSOR hCursor = LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kLinkCursor));
    ASSERT_NE(nullptr, hCursor);
    ExpectHotSpot(7, 6, hCursor);
}

TEST_F(LoadCursorA_, TakesTheImageNearestTo32By32)
{
    // LoadCursorA takes no size, so the choice among the three images is the system's. (9,8) marks
    // the 32 by 32 one.
    const HCURSOR hCursor = LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kSizedCursor));
    ASSERT_NE(nullptr, hCursor);
    ExpectHotSpot(9, 8, hCursor);
}

TEST_F(LoadCursorA_, GivesTheSameCursorForEveryNameOfTheResource)
{
    const HCURSOR hCursor = LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kLinkCursor));
    EXPECT_EQ(hCursor, LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kLinkCursor)));
    // A name made of '#' and decimal digits means the integer id, so this is the id 2005 again and
    // has to give the handle already loaded.
    EXPECT_EQ(hCursor, LoadCursorA(ThisProgram(), "#2005"));
    EXPECT_NE(hCursor, LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kSizedCursor)));

    // A named group, found ignoring case.
    const HCURSOR hNamed = LoadCursorA(ThisProgram(), "LinkHand");
    ASSERT_NE(nullptr, hNamed);
    EXPECT_EQ(hNamed, LoadCursorA(ThisProgram(), "linkhand"));
    ExpectHotSpot(7, 6, hNamed);
}

TEST_F(LoadCursorA_, RefusesAGroupTheModuleDoesNotHave)
{
    // Cleared first, so that an error left by an earlier call can't pass for the one expected
    // below.
    SetLastError(0);
    EXPECT_EQ(nullptr, LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(4242)));
    WX_STANDIN_DIFFERS("Wine reports ERROR_RESOURCE_TYPE_NOT_FOUND although the module has cursor groups")
    {
        EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());
    }
    else
    {
        EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND), GetLastError());
    }
    EXPECT_EQ(nullptr, LoadCursorA(ThisProgram(), "NoSuchCursor"));
    // Without a module the name is looked up among the system's cursors, where 12345 is no id.
    EXPECT_EQ(nullptr, LoadCursorA(nullptr, MAKEINTRESOURCEA(12345)));
}

struct SystemCursorCase
{
    // An integer id in the shape of a pointer. It must not be read or printed as a string.
    LPCSTR pszId;
    LONG x;
    LONG y;
};

// Hot spots of Wine's system cursors.
const SystemCursorCase kSystemCursors[] = {
    {IDC_ARROW, 0, 0},    {IDC_IBEAM, 3, 9},    {IDC_WAIT, 15, 15},      {IDC_CROSS, 15, 15}, {IDC_UPARROW, 6, 0},
    {IDC_SIZENWSE, 7, 7}, {IDC_SIZENESW, 7, 7}, {IDC_SIZEWE, 10, 6},     {IDC_SIZENS, 6, 9},  {IDC_SIZEALL, 10, 10},
    {IDC_NO, 8, 8},       {IDC_HAND, 7, 0},     {IDC_APPSTARTING, 0, 0}, {IDC_HELP, 0, 0},
};

TEST_F(LoadCursorA_, GivesTheSystemsCursorsWithoutAModule)
{
    for (const SystemCursorCase& c : kSystemCursors)
    {
        // The id is traced as a number: IDC_ARROW is MAKEINTRESOURCE(32512), so its trace reads
        // "IDC 32512". Streaming it as text would read memory at that address.
        SCOPED_TRACE("IDC " + std::to_string(reinterpret_cast<uintptr_t>(c.pszId)));
        const HCURSOR hCursor = LoadCursorA(nullptr, c.pszId);
        ASSERT_NE(nullptr, hCursor);
        // System cursors are shared: a second load gives the same handle, and the test destroys
        // neither.
        EXPECT_EQ(hCursor, LoadCursorA(nullptr, c.pszId));
        ExpectHotSpot(c.x, c.y, hCursor);
    }
}

struct LoadImageCase
{
    const char* pszWhat;
    // Zero for both means the default cursor size when LR_DEFAULTSIZE is given, and the size of
    // the resource's own image when it is not.
    int cx;
    int cy;
    UINT fuLoad;
    LONG xHot;
    LONG yHot;
};

// Of the 16x16, 32x32 and 48x48 images, the nearest to the size asked for.
const LoadImageCase kLoadImageCases[] = {
    {"0 by 0: the first image", 0, 0, 0, 1, 2},
    {"0 by 0, default size: 32 by 32", 0, 0, LR_DEFAULTSIZE, 9, 8},
    {"16 by 16", 16, 16, 0, 1, 2},
    {"20 by 20: the 16 by 16 image, stretched", 20, 20, 0, 1, 2},
    {"48 by 48", 48, 48, LR_SHARED, 20, 21},
};

TEST_F(CursorTest, LoadImageTakesTheImageNearestToTheSizeAskedFor)
{
    for (const LoadImageCase& c : kLoadImageCases)
    {
        SCOPED_TRACE(c.pszWhat);
        // LoadImageA also loads icons and bitmaps and so returns a plain HANDLE, which is cast for
        // the cursor functions.
        const HANDLE hCursor =
            LoadImageA(ThisProgram(), MAKEINTRESOURCEA(kSizedCursor), IMAGE_CURSOR, c.cx, c.cy, c.fuLoad);
        ASSERT_NE(nullptr, hCursor);
        // For 20 by 20 the 16 by 16 image is 4 pixels away and the 32 by 32 one 12, so the smaller
        // is taken. Its hot spot is expected as (1,2), not scaled with the stretched image.
        ExpectHotSpot(c.xHot, c.yHot, static_cast<HCURSOR>(hCursor));
        // Frees the cursor in the four cases without LR_SHARED. The 48 by 48 one is shared, and
        // the call leaves it alone, as DestroyCursorLeavesASharedCursor checks.
        DestroyCursor(static_cast<HCURSOR>(hCursor));
    }
}

TEST_F(CursorTest, LoadImageSharesOnlyWithLrShared)
{
    // Loads the three-image group as a square of cx pixels, so the calls below differ only in
    // flags and size.
    const auto load = [](UINT fuLoad, int cx) {
        return static_cast<HCURSOR>(
            LoadImageA(ThisProgram(), MAKEINTRESOURCEA(kSizedCursor), IMAGE_CURSOR, cx, cx, fuLoad));
    };
    // LoadCursor's is the shared one of the default size.
    const HCURSOR hShared = load(LR_SHARED | LR_DEFAULTSIZE, 0);
    EXPECT_EQ(LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kSizedCursor)), hShared);
    // The default size and an explicit 32 lead to one shared handle, while 16 in the next check
    // gives another: sharing goes by the size as well as by the resource.
    EXPECT_EQ(hShared, load(LR_SHARED, 32));
    EXPECT_NE(hShared, load(LR_SHARED, 16));

    // A cursor of the caller's own is new each time, and DestroyCursor frees it.
    const HCURSOR hOwn = load(LR_DEFAULTSIZE, 0);
    ASSERT_NE(nullptr, hOwn);
    EXPECT_NE(hShared, hOwn);
    EXPECT_NE(hOwn, load(LR_DEFAULTSIZE, 0));
    EXPECT_EQ(TRUE, DestroyCursor(hOwn));
    ICONINFO ii{};
    SetLastError(0);
    // Once destroyed, the handle must name nothing: both GetIconInfo and a second DestroyCursor
    // have to fail on it.
    EXPECT_EQ(FALSE, GetIconInfo(hOwn, &ii));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE), GetLastError());
    EXPECT_EQ(FALSE, DestroyCursor(hOwn));
    // The destroyed cursor came from the same resource at the same size, so this shows that the
    // shared one was not freed along with it.
    ExpectHotSpot(9, 8, hShared);
}

TEST_F(CursorTest, LoadImageGivesTheSystemsSharedCursors)
{
    EXPECT_EQ(LoadCursorA(nullptr, IDC_HAND),
              LoadImageA(nullptr, IDC_HAND, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

TEST_F(CursorTest, SetCursorReturnsTheCursorItReplaces)
{
    const HCURSOR hLink = LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kLinkCursor));
    const HCURSOR hArrow = LoadCursorA(nullptr, IDC_ARROW);
    // Gives the thread a known cursor to start from. The result is dropped because the cursor
    // before it depends on what ran earlier.
    SetCursor(hArrow);
    EXPECT_EQ(hArrow, SetCursor(hLink));
    EXPECT_EQ(hLink, GetCursor());

    // A handle that names no cursor leaves the cursor as it is.
    SetLastError(0);
    // Null is also what SetCursor returns when there was no cursor before. Only the last error and
    // the unchanged GetCursor below tell the refusal from that.
    EXPECT_EQ(nullptr, SetCursor(kMadeUpCursor));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE), GetLastError());
    EXPECT_EQ(hLink, GetCursor());

    // NULL hides the cursor.
    EXPECT_EQ(hLink, SetCursor(nullptr));
    EXPECT_EQ(nullptr, GetCursor());
}

TEST_F(CursorTest, AnotherThreadSetsACursorOfItsOwn)
{
    const HCURSOR hArrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR hHand = LoadCursorA(nullptr, IDC_HAND);
    SetCursor(hArrow);
    HCURSOR hSeenThere = nullptr;
    // The new thread has an input state of its own, so the cursor it sets there must not show up
    // in this one.
    std::thread other([&] {
        SetCursor(hHand);
        hSeenThere = GetCursor();
    });
    // The join has to come before hSeenThere is read, since the other thread writes it without a
    // lock.
    other.join();
    EXPECT_EQ(hHand, hSeenThere);
    EXPECT_EQ(hArrow, GetCursor());
}

TEST_F(CursorTest, DestroyCursorLeavesASharedCursor)
{
    const HCURSOR hLink = LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kLinkCursor));
    // The answer is TRUE although nothing is freed; the two checks that follow show the handle
    // still works and is still the one LoadCursorA gives.
    EXPECT_EQ(TRUE, DestroyCursor(hLink));
    ExpectHotSpot(7, 6, hLink);
    EXPECT_EQ(hLink, LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kLinkCursor)));
    EXPECT_EQ(FALSE, DestroyCursor(kMadeUpCursor));
    ICONINFO ii{};
    EXPECT_EQ(FALSE, GetIconInfo(kMadeUpCursor, &ii));
}

TEST(SystemClasses, HaveTheSystemsCursors)
{
    struct
    {
        const char* pszClass;
        LPCSTR pszCursor;
    } const cases[] = {{"Static", IDC_ARROW}, {"Button", IDC_ARROW}, {"Edit", IDC_IBEAM}, {"ListBox", IDC_ARROW}};
    for (const auto& c : cases)
    {
        WNDCLASSA wc{};
        // A null instance asks for the classes that the system itself defines.
        ASSERT_NE(0, GetClassInfoA(nullptr, c.pszClass, &wc)) << c.pszClass;
        // Handles can be compared directly because system cursors are shared.
        EXPECT_EQ(LoadCursorA(nullptr, c.pszCursor), wc.hCursor) << c.pszClass;
    }
}

// WM_SETCURSOR through DefWindowProcA: a child under the mouse asks its
// parent (a recording window) first. The thread's cursor starts as the
// hourglass, which a case that sets none leaves.
class SetCursorMessage : public CursorTest
{
protected:
    // The members are built before this body runs, so clearing the log here drops the messages of
    // the parent's own creation, and m_hWait is already loaded. CursorTest has by then saved the
    // cursor that was set before the hourglass.
    SetCursorMessage()
    {
        wintest::Log().clear();
        SetCursor(m_hWait);
    }
    // The hook is global and would outlast the test. This body runs before m_parent is destroyed,
    // so the hook sees none of that window's last messages.
    ~SetCursorMessage() override { wintest::SetHook(nullptr); }

    // A class of children that has the cursor (or none).
    static const char* ChildClass(bool bWithCursor)
    {
        // Function statics register each class just once per process, since a class name can't be
        // registered twice for one module. The first call registers both, whichever it asks for.
        static const char* s_pszWith = Register("WinStandLinkChild", true);
        static const char* s_pszWithout = Register("WinStandPlainChild", false);
        return bWithCursor ? s_pszWith : s_pszWithout;
    }

    // The cursor DefWindowProcA sets for the child over its client area.
    LRESULT SendOverClient(HWND hChild)
    {
        // The message's form: wParam is the window under the mouse, the low word of lParam the hit
        // test and the high word the mouse message behind it.
        return SendMessageA(hChild, WM_SETCURSOR, reinterpret_cast<WPARAM>(hChild), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }

    const HCURSOR m_hWait = LoadCursorA(nullptr, IDC_WAIT);
    Window m_parent{wintest::MakeTopLevel("parent")};

private:
    // Returns the name it was given, so that the statics in ChildClass can be initialised by the
    // registration itself.
    static const char* Register(const char* pszName, bool bWithCursor)
    {
        WNDCLASSA wc{};
        // The default procedure is the whole window procedure, so WM_SETCURSOR sent to a child
        // goes straight into the code under test.
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = ThisProgram();
        wc.hCursor = bWithCursor ? LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kLinkCursor)) : nullptr;
        wc.lpszClassName = pszName;
        RegisterClassA(&wc);
        return pszName;
    }
};

TEST_F(SetCursorMessage, TheParentSetsTheClassCursorOfTheWindowUnderTheMouse)
{
    const Window child(CreateWindowExA(0, ChildClass(true), "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, m_parent, nullptr,
                                       ThisProgram(), nullptr));
    const LRESULT lResult = SendOverClient(child);
    WX_STANDIN_DIFFERS("Wine's DefWindowProcA answers 0 after it has set the cursor; the stand-in says TRUE")
    {
        EXPECT_EQ(TRUE, lResult);
    }
    EXPECT_EQ(LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(kLinkCursor)), GetCursor());
    // Only the parent shows up: the child's procedure is DefWindowProcA, which records nothing.
    // The log was cleared in the constructor, so the entry comes from this test.
    ASSERT_EQ(std::vector<HWND>{m_parent.Get()}, wintest::WindowsThatGot(WM_SETCURSOR));
    // The message is passed up with its wParam unchanged, so the parent can tell which child the
    // mouse is over.
    EXPECT_EQ(reinterpret_cast<WPARAM>(child.Get()), wintest::Log().back().wParam);
}

TEST_F(SetCursorMessage, AParentThatAnswersTrueHasTheLastWord)
{
    // Only WM_SETCURSOR is claimed by returning true. The parent's other messages take their usual
    // course, and lResult doesn't count for them.
    wintest::SetHook([](HWND, UINT uMsg, WPARAM, LPARAM, LRESULT& lResult) {
        lResult = TRUE;
        return uMsg == WM_SETCURSOR;
    });
    const Window child(CreateWindowExA(0, ChildClass(true), "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, m_parent, nullptr,
                                       ThisProgram(), nullptr));
    EXPECT_EQ(TRUE, SendOverClient(child));
    // The child's class does have a cursor, so the hourglass still being there shows that the
    // parent's TRUE stopped the child from setting it.
    EXPECT_EQ(m_hWait, GetCursor());
}

TEST_F(SetCursorMessage, AClassWithoutACursorSetsNone)
{
    const Window child(CreateWindowExA(0, ChildClass(false), "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, m_parent, nullptr,
                                       ThisProgram(), nullptr));
    // FALSE from both the parent and the child means that nobody set a cursor, and the hourglass
    // stays.
    EXPECT_EQ(FALSE, SendOverClient(child));
    EXPECT_EQ(m_hWait, GetCursor());
}

TEST_F(SetCursorMessage, AStaticGetsTheArrow)
{
    const Window child(wintest::MakeChild(m_parent, "Static", "text", 7, WS_VISIBLE));
    // The answer is not compared here, since it differs between systems as the first of these
    // tests notes. The cursor alone is checked.
    SendOverClient(child);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), GetCursor());
}

}  // namespace
