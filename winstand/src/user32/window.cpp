// Creating and destroying windows, their relations, texts and data.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "class.h"
#include "queue.h"
#include "winpos.h"
#include "wndtable.h"

using namespace winstand::user;

namespace
{
// Position and size of a top-level window made with CW_USEDEFAULT.
constexpr int kDefaultX = 32;
constexpr int kDefaultY = 32;
constexpr int kDefaultWidth = 400;
constexpr int kDefaultHeight = 300;

// A window's record under the lock, looked up without touching the last error.
template <class Fn>
bool WithWndQuiet(HWND hWnd, Fn&& fn)
{
    // The lock is held while fn runs, so fn should only read or change the record. Messages must
    // be sent after this returns, since no window procedure may run under the lock.
    auto lock = WindowTable::Get().Lock();
    Wnd* pWnd = WindowTable::Get().Peek(hWnd);
    if (pWnd == nullptr)
        return false;
    fn(*pWnd);
    return true;
}

// Returns a copy, because the callers send messages while they walk it and a handler may make or
// destroy children meanwhile. A window that is gone gives an empty list.
std::vector<HWND> ChildrenOf(HWND hWnd)
{
    std::vector<HWND> children;
    WithWndQuiet(hWnd, [&](Wnd& wnd) { children = wnd.children; });
    return children;
}

// WM_DESTROY goes to the window first and then to its children, so that a
// window's handler still sees all its children.
void SendDestroy(HWND hWnd)
{
    bool bSend = false;
    // bDestroySent makes a second call harmless: DestroyWindow walks the tree once and FreeTree
    // calls this again for each child, yet a window gets WM_DESTROY only once. bDestroying makes a
    // DestroyWindow call from a handler return at once.
    WithWndQuiet(hWnd, [&](Wnd& wnd) {
        wnd.bDestroying = true;
        bSend = !wnd.bDestroySent;
        wnd.bDestroySent = true;
    });
    if (bSend)
        SendMessageA(hWnd, WM_DESTROY, 0, 0);
    // Read after the handler has run, so a child that it made is included and one that it
    // destroyed is not.
    for (HWND hChild : ChildrenOf(hWnd))
        SendDestroy(hChild);
}

// WM_NCDESTROY goes to the children first; then the window's record is freed.
void FreeTree(HWND hWnd)
{
    for (HWND hChild : ChildrenOf(hWnd))
    {
        // Reaches children made since the first walk, which have not had WM_DESTROY yet; for the
        // others nothing is sent again.
        SendDestroy(hChild);
        FreeTree(hChild);
    }
    // The record must still exist here, since the window's procedure is looked up through it. This
    // is the last message sent before the record goes.
    SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
    const DWORD dwThreadId = WindowThread(hWnd);
    // Must come before the window table is locked below: the queue lock may be held while that
    // lock is taken, but not the other way round. The thread id is read from the record, so that
    // has to happen before Discard too.
    ForgetWindowInQueues(hWnd, dwThreadId);
    auto lock = WindowTable::Get().Lock();
    WindowTable::Get().Discard(hWnd);
}

}  // namespace

// Builds the record under the lock, then sends the creation messages without it: WM_NCCREATE,
// WM_CREATE, WM_SIZE, WM_MOVE and, for a child, WM_PARENTNOTIFY; showing comes last. WM_NCCREATE
// answered with FALSE or WM_CREATE answered with -1 takes the window down again and gives null.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    WatchCurrentThread();
    // Takes the queue lock, so it has to be done before the window table is locked.
    MakeCurrentQueue();
    WindowTable& table = WindowTable::Get();
    HWND hWnd = nullptr;
    HWND hParent = nullptr;
    LONG_PTR id = 0;
    const bool bChild = (dwStyle & WS_CHILD) != 0;
    try
    {
        auto lock = table.Lock();
        std::shared_ptr<WndClass> pClass = FindClass(table, lpClassName, hInstance);
        if (pClass == nullptr)
        {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        HWND hOwner = nullptr;
        if (bChild)
        {
            if (hWndParent == nullptr)
            {
                SetLastError(ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
            if (table.Find(hWndParent) == nullptr)
                return nullptr;
            hParent = hWndParent;
            // For a child the hMenu argument carries the control's id, which later goes out in
            // WM_PARENTNOTIFY.
            id = reinterpret_cast<LONG_PTR>(hMenu);
        }
        else
        {
            if (hWndParent != nullptr)
            {
                // The owner of a top-level window is the top-level window that
                // contains the given one.
                Wnd* pOwner = table.Find(hWndParent);
                if (pOwner == nullptr)
                    return nullptr;
                // A popup made with a button in a dialog as hWndParent is thus owned by the
                // dialog, not by the button.
                while ((pOwner->dwStyle & WS_CHILD) != 0)
                {
                    Wnd* pUp = table.Peek(pOwner->hParent);
                    if (pUp == nullptr)
                        break;
                    pOwner = pUp;
                }
                // Giving the desktop as the parent means having no owner.
                hOwner = pOwner->hWnd != table.Desktop() ? pOwner->hWnd : nullptr;
            }
            if (hMenu != nullptr)
            {
                // The stand-in has no menus.
                SetLastError(ERROR_INVALID_MENU_HANDLE);
                return nullptr;
            }
            // Top-level windows are stored as children of the desktop. DestroyWindow, GetWindow
            // and EnumThreadWindows rely on this when they walk the desktop's list.
            hParent = table.Desktop();
            // Top-level windows clip their siblings; an overlapped one always has a caption.
            dwStyle |= WS_CLIPSIBLINGS;
            if ((dwStyle & WS_POPUP) == 0)
                dwStyle |= WS_CAPTION;
        }

        // Only X is tested: CW_USEDEFAULT there replaces Y as well, whatever Y holds.
        if (X == CW_USEDEFAULT)
        {
            X = bChild ? 0 : kDefaultX;
            Y = bChild ? 0 : kDefaultY;
        }
        // nWidth decides for both sizes in the same way: a top-level window becomes 400 by 300 and
        // a child 0 by 0.
        if (nWidth == CW_USEDEFAULT)
        {
            nWidth = bChild ? 0 : kDefaultWidth;
            nHeight = bChild ? 0 : kDefaultHeight;
        }
        // A negative size counts as 0, and WM_CREATE's structure reports the adjusted value too.
        nWidth = std::max(nWidth, 0);
        nHeight = std::max(nHeight, 0);

        auto pWnd = std::make_unique<Wnd>();
        pWnd->pClass = pClass;
        pWnd->dwThreadId = CurrentThreadId();
        pWnd->pfnWndProc = pClass->pfnWndProc;
        pWnd->hInstance = hInstance;
        // The record starts hidden even when WS_VISIBLE is asked for, so nothing is painted while
        // the creation messages run. The local dwStyle keeps the bit for the CREATESTRUCTA and for
        // the ShowWindow call at the end.
        pWnd->dwStyle = dwStyle & ~static_cast<DWORD>(WS_VISIBLE);
        pWnd->dwExStyle = dwExStyle;
        pWnd->id = id;
        pWnd->hParent = hParent;
        pWnd->hOwner = hOwner;
        // The sums are made in 64 bits, because X plus nWidth may exceed an int and signed
        // overflow is undefined. With the defaults, 32 plus 400 gives a right edge of 432.
        pWnd->rcWindow = RECT{X, Y, static_cast<LONG>(static_cast<int64_t>(X) + nWidth),
                              static_cast<LONG>(static_cast<int64_t>(Y) + nHeight)};
        pWnd->rcInsets = NonClientInsets(dwStyle, dwExStyle, false);
        pWnd->abExtra.assign(static_cast<size_t>(pClass->cbWndExtra), 0);
        // The table owns the record from here on; pWnd is empty and the window is reached through
        // its handle.
        hWnd = table.Insert(std::move(pWnd));
        if (hWnd == nullptr)
            return nullptr;
        // Counted only after the insertion has worked, so a failed creation leaves the class's
        // count alone.
        pClass->nWindows++;
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    // Holds the position and size after defaults, and the style with the bits added above. The
    // window's name is not put in the record here; it travels only in this structure, which lives
    // on the stack and so is good only while the messages run.
    CREATESTRUCTA cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cy = nHeight;
    cs.cx = nWidth;
    cs.y = Y;
    cs.x = X;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;
    if (SendMessageA(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == FALSE)
    {
        // The window never saw WM_CREATE, so it gets only WM_NCDESTROY, not WM_DESTROY. The mark
        // keeps a DestroyWindow call in that handler from starting a second teardown.
        WithWndQuiet(hWnd, [](Wnd& wnd) { wnd.bDestroying = true; });
        FreeTree(hWnd);
        return nullptr;
    }
    CalcClientArea(hWnd, false);
    if (SendMessageA(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
    {
        // Takes the full path with WM_DESTROY, because the procedure has seen WM_CREATE and may
        // have things to release.
        DestroyWindow(hWnd);
        return nullptr;
    }

    RECT rcClient{};
    // The WM_CREATE handler may have destroyed the window and still not answered -1; then there is
    // no record left to measure.
    if (!WithWndQuiet(hWnd, [&](Wnd& wnd) { rcClient = ClientRectInParent(wnd); }))
        return nullptr;
    SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(rcClient.right - rcClient.left, rcClient.bottom - rcClient.top));
    SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(rcClient.left, rcClient.top));
    if (bChild && (dwExStyle & WS_EX_NOPARENTNOTIFY) == 0)
        SendMessageA(hParent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(id)),
                     reinterpret_cast<LPARAM>(hWnd));
    if ((dwStyle & WS_VISIBLE) != 0)
        ShowWindow(hWnd, SW_SHOW);
    // The handlers that ran since may have destroyed the window, so the handle is checked before
    // it is handed out.
    return IsWindow(hWnd) ? hWnd : nullptr;
}

// Marks the window under the lock, then works without it: the parent is told, owned windows go,
// WM_DESTROY runs down the tree, and FreeTree sends WM_NCDESTROY from the children up and frees
// the records.
BOOL WINAPI DestroyWindow(HWND hWnd)
{
    WindowTable& table = WindowTable::Get();
    HWND hParent = nullptr;
    bool bNotifyParent = false;
    LONG_PTR id = 0;
    std::vector<HWND> owned;
    {
        auto lock = table.Lock();
        Wnd* pWnd = table.Find(hWnd);
        if (pWnd == nullptr)
            return FALSE;
        // Only the thread that made a window may destroy it, and nobody may destroy the desktop.
        if (hWnd == table.Desktop() || pWnd->dwThreadId != CurrentThreadId())
        {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A call from one of the handlers that run during destruction ends here with success; the
        // outer call finishes the work.
        if (pWnd->bDestroying)
            return TRUE;
        pWnd->bDestroying = true;
        // Hidden before any message goes out, so FindWindowToPaint skips the window and its
        // children from now on.
        pWnd->dwStyle &= ~static_cast<DWORD>(WS_VISIBLE);
        hParent = pWnd->hParent;
        id = pWnd->id;
        bNotifyParent = (pWnd->dwStyle & WS_CHILD) != 0 && (pWnd->dwExStyle & WS_EX_NOPARENTNOTIFY) == 0;
        // The handles are collected first, since destroying them sends messages and changes the
        // desktop's list, neither of which can happen during this loop.
        if (Wnd* pDesktop = table.Peek(table.Desktop()))
            for (HWND hTop : pDesktop->children)
                if (Wnd* pTop = table.Peek(hTop); pTop != nullptr && pTop->hOwner == hWnd)
                    owned.push_back(hTop);
    }
    if (bNotifyParent)
        SendMessageA(hParent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(id)),
                     reinterpret_cast<LPARAM>(hWnd));
    // Each call handles its own owned windows in turn: if A owns B and B owns C, destroying A
    // frees C, then B, then A.
    for (HWND hOwned : owned)
        DestroyWindow(hOwned);
    SendDestroy(hWnd);
    FreeTree(hWnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    auto lock = WindowTable::Get().Lock();
    return WindowTable::Get().Peek(hWnd) != nullptr;
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    // Climbs the parents, so indirect children count too. It stops at the first window without
    // WS_CHILD, so a top-level window is not a child of the desktop, and no window is its own
    // child.
    for (Wnd* pWnd = table.Peek(hWnd); pWnd != nullptr && (pWnd->dwStyle & WS_CHILD) != 0;
         pWnd = table.Peek(pWnd->hParent))
    {
        if (pWnd->hParent == hWndParent)
            return TRUE;
    }
    return FALSE;
}

// A child gives its parent and a popup its owner. Any other top-level window gives null even when
// it has an owner; GWLP_HWNDPARENT does report that one.
HWND WINAPI GetParent(HWND hWnd)
{
    HWND hResult = nullptr;
    WithWnd(hWnd, [&](Wnd& wnd) {
        if ((wnd.dwStyle & WS_CHILD) != 0)
            hResult = wnd.hParent;
        else if ((wnd.dwStyle & WS_POPUP) != 0)
            hResult = wnd.hOwner;
    });
    return hResult;
}

HWND WINAPI GetDesktopWindow(void)
{
    auto lock = WindowTable::Get().Lock();
    return WindowTable::Get().Desktop();
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    Wnd* pWnd = table.Find(hWnd);
    if (pWnd == nullptr)
        return nullptr;
    switch (uCmd)
    {
    // Child lists are kept in z-order from the top, so the first entry is the topmost child.
    case GW_CHILD: return pWnd->children.empty() ? nullptr : pWnd->children.front();
    case GW_OWNER: return (pWnd->dwStyle & WS_CHILD) != 0 ? nullptr : pWnd->hOwner;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV:
    {
        // Siblings are read from the parent's record; for a top-level window that is the desktop,
        // so they are the other top-level windows.
        Wnd* pParent = table.Peek(pWnd->hParent);
        if (pParent == nullptr)
            return nullptr;
        const std::vector<HWND>& siblings = pParent->children;
        if (uCmd == GW_HWNDFIRST)
            return siblings.empty() ? nullptr : siblings.front();
        if (uCmd == GW_HWNDLAST)
            return siblings.empty() ? nullptr : siblings.back();
        auto it = std::find(siblings.begin(), siblings.end(), hWnd);
        if (it == siblings.end())
            return nullptr;
        if (uCmd == GW_HWNDNEXT)
            return std::next(it) == siblings.end() ? nullptr : *std::next(it);
        return it == siblings.begin() ? nullptr : *std::prev(it);
    }
    case GW_ENABLEDPOPUP:
    {
        // Takes the first owned window from the top that is visible and not disabled: the mask
        // keeps both bits, and only WS_VISIBLE may be left set.
        Wnd* pDesktop = table.Peek(table.Desktop());
        if (pDesktop != nullptr)
            for (HWND hTop : pDesktop->children)
                if (Wnd* pTop = table.Peek(hTop); pTop != nullptr && pTop->hOwner == hWnd &&
                                                  (pTop->dwStyle & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE)
                    return hTop;
        return nullptr;
    }
    default: SetLastError(ERROR_INVALID_GW_COMMAND); return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND hWnd)
{
    // Null stands for the desktop, which gives the topmost top-level window.
    return GetWindow(hWnd != nullptr ? hWnd : GetDesktopWindow(), GW_CHILD);
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    // Done before any check, so the caller has an empty string even when the call fails.
    if (lpString != nullptr && nMaxCount > 0)
        lpString[0] = '\0';
    if (!IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (lpString == nullptr || nMaxCount <= 0)
        return 0;
    // The text is asked for by message, so a window procedure can answer with a text of its own.
    const LRESULT lResult =
        SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString));
    if (lResult < 0)
    {
        lpString[0] = '\0';
        return 0;
    }
    // The procedure's answer may be more than fits: with nMaxCount 10 and an answer of 50 the
    // result is 9, as one place belongs to the terminator.
    return static_cast<int>(std::min<LRESULT>(lResult, nMaxCount - 1));
}

int WINAPI GetWindowTextLengthA(HWND hWnd)
{
    if (!IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const LRESULT lResult = SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0);
    // LRESULT can be wider than int, so a large answer is cut to INT_MAX instead of wrapping, and
    // a negative one counts as 0.
    return lResult < 0 ? 0 : static_cast<int>(std::min<LRESULT>(lResult, INT_MAX));
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (!IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0 ? TRUE : FALSE;
}

namespace
{
// GetWindowLong(Ptr): cbValue is 4 for the LONG forms and 8 for the pointer-sized ones.
LONG_PTR GetLong(HWND hWnd, int nIndex, size_t cbValue)
{
    // Stays 0 on every failure. As 0 can also be a stored value, a caller tells the two apart by
    // the last error.
    LONG_PTR value = 0;
    WithWnd(hWnd, [&](Wnd& wnd) {
        if (nIndex >= 0)
        {
            // The whole value must lie within the extra bytes: with 8 of them, index 4 is good for
            // a LONG (4 + 4 = 8) but not for a pointer-sized value (4 + 8 = 12).
            if (static_cast<size_t>(nIndex) + cbValue > wnd.abExtra.size())
            {
                SetLastError(ERROR_INVALID_INDEX);
                return;
            }
            if (cbValue == sizeof(LONG))
            {
                LONG l = 0;
                // Copied bytewise, because the index may be any offset and need not be aligned.
                std::memcpy(&l, wnd.abExtra.data() + nIndex, sizeof(l));
                value = l;
            }
            else
            {
                std::memcpy(&value, wnd.abExtra.data() + nIndex, sizeof(value));
            }
            return;
        }
        const bool bPointerSized = cbValue == sizeof(LONG_PTR);
        switch (nIndex)
        {
        // Going through LONG extends the sign, so a style with WS_POPUP, the top bit, comes out
        // negative in the pointer-sized form as well.
        case GWL_STYLE: value = static_cast<LONG>(wnd.dwStyle); return;
        case GWL_EXSTYLE: value = static_cast<LONG>(wnd.dwExStyle); return;
        case GWLP_ID: value = wnd.id; break;
        case GWLP_USERDATA: value = wnd.userData; break;
        case GWLP_WNDPROC:
            // A pointer or handle does not fit in 4 bytes, so the LONG form refuses this index and
            // the next two instead of cutting the value.
            if (bPointerSized)
            {
                value = reinterpret_cast<LONG_PTR>(wnd.pfnWndProc);
                return;
            }
            SetLastError(ERROR_INVALID_INDEX);
            return;
        case GWLP_HINSTANCE:
            if (bPointerSized)
            {
                value = reinterpret_cast<LONG_PTR>(wnd.hInstance);
                return;
            }
            SetLastError(ERROR_INVALID_INDEX);
            return;
        case GWLP_HWNDPARENT:
            if (bPointerSized)
            {
                value = reinterpret_cast<LONG_PTR>((wnd.dwStyle & WS_CHILD) != 0 ? wnd.hParent : wnd.hOwner);
                return;
            }
            SetLastError(ERROR_INVALID_INDEX);
            return;
        default: SetLastError(ERROR_INVALID_INDEX); return;
        }
        // Only the id and the user data get here. The LONG form gives their low 32 bits:
        // 0x100000005 is read as 5.
        if (!bPointerSized)
            value = static_cast<LONG>(value);
    });
    return value;
}

// A style change goes through WM_STYLECHANGING, which may adjust the new
// style, and is confirmed by WM_STYLECHANGED.
LONG_PTR SetStyle(HWND hWnd, int nIndex, DWORD dwNew)
{
    STYLESTRUCT ss{};
    if (!WithWnd(hWnd, [&](Wnd& wnd) { ss.styleOld = nIndex == GWL_STYLE ? wnd.dwStyle : wnd.dwExStyle; }))
        return 0;
    ss.styleNew = dwNew;
    SendMessageA(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&ss));
    // The window is looked up anew, because the lock was free while WM_STYLECHANGING ran and the
    // handler may have destroyed it. What the handler left in styleNew is what gets stored.
    if (!WithWnd(hWnd, [&](Wnd& wnd) { (nIndex == GWL_STYLE ? wnd.dwStyle : wnd.dwExStyle) = ss.styleNew; }))
        return 0;
    SendMessageA(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&ss));
    return static_cast<LONG>(ss.styleOld);
}

LONG_PTR SetLong(HWND hWnd, int nIndex, LONG_PTR newValue, size_t cbValue)
{
    // Handled before the lock is taken, since SetStyle sends messages. Everything below sends none
    // and keeps the lock to the end, so reading the old value and storing the new one are a single
    // step.
    if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE)
        return SetStyle(hWnd, nIndex, static_cast<DWORD>(newValue));
    const bool bPointerSized = cbValue == sizeof(LONG_PTR);
    LONG_PTR oldValue = 0;
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    Wnd* pWnd = table.Find(hWnd);
    if (pWnd == nullptr)
        return 0;
    Wnd& wnd = *pWnd;
    if (nIndex >= 0)
    {
        if (static_cast<size_t>(nIndex) + cbValue > wnd.abExtra.size())
        {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        if (!bPointerSized)
        {
            // The LONG form replaces just these 4 bytes; the extra bytes next to them keep their
            // content.
            LONG l = 0;
            std::memcpy(&l, wnd.abExtra.data() + nIndex, sizeof(l));
            oldValue = l;
            l = static_cast<LONG>(newValue);
            std::memcpy(wnd.abExtra.data() + nIndex, &l, sizeof(l));
        }
        else
        {
            std::memcpy(&oldValue, wnd.abExtra.data() + nIndex, sizeof(oldValue));
            std::memcpy(wnd.abExtra.data() + nIndex, &newValue, sizeof(newValue));
        }
        return oldValue;
    }
    switch (nIndex)
    {
    // From the LONG form newValue arrives with its sign extended, so -1 is stored as -1 in the
    // full width.
    case GWLP_ID: oldValue = std::exchange(wnd.id, newValue); break;
    case GWLP_USERDATA: oldValue = std::exchange(wnd.userData, newValue); break;
    case GWLP_WNDPROC:
    case GWLP_HINSTANCE:
    case GWLP_HWNDPARENT:
        if (!bPointerSized)
        {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        // Takes effect with the next message, as the procedure is looked up for each one. The old
        // procedure is returned so that the new one can pass messages on to it.
        if (nIndex == GWLP_WNDPROC)
            return reinterpret_cast<LONG_PTR>(std::exchange(wnd.pfnWndProc, reinterpret_cast<WNDPROC>(newValue)));
        if (nIndex == GWLP_HINSTANCE)
            return reinterpret_cast<LONG_PTR>(std::exchange(wnd.hInstance, reinterpret_cast<HINSTANCE>(newValue)));
        // For a top-level window this sets the owner; a child keeps its parent.
        if ((wnd.dwStyle & WS_CHILD) != 0)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        {
            const HWND hNewOwner = reinterpret_cast<HWND>(newValue);
            // Null is allowed and removes the owner; any other handle must name an existing
            // window.
            if (hNewOwner != nullptr && table.Find(hNewOwner) == nullptr)
                return 0;
            return reinterpret_cast<LONG_PTR>(std::exchange(wnd.hOwner, hNewOwner));
        }
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
    return bPointerSized ? oldValue : static_cast<LONG>(oldValue);
}
}  // namespace

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    return static_cast<LONG>(GetLong(hWnd, nIndex, sizeof(LONG)));
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    return static_cast<LONG>(SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG)));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    return GetLong(hWnd, nIndex, sizeof(LONG_PTR));
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    return SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    DWORD dwThreadId = 0;
    if (!WithWnd(hWnd, [&](Wnd& wnd) { dwThreadId = wnd.dwThreadId; }))
        return 0;
    // The windows in the table belong to this process, so its own id is the answer. On failure the
    // caller's variable is left untouched.
    if (lpdwProcessId != nullptr)
        *lpdwProcessId = GetCurrentProcessId();
    return dwThreadId;
}

BOOL WINAPI EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam)
{
    if (lpfn == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The thread's top-level windows, from the top of the z-order down; the
    // list is taken first, so the callback may make or destroy windows.
    std::vector<HWND> windows;
    {
        WindowTable& table = WindowTable::Get();
        auto lock = table.Lock();
        if (Wnd* pDesktop = table.Peek(table.Desktop()))
            for (HWND hTop : pDesktop->children)
                if (Wnd* pTop = table.Peek(hTop); pTop != nullptr && pTop->dwThreadId == dwThreadId)
                    windows.push_back(hTop);
    }
    // An earlier callback may have destroyed a window further down the list, so each is checked
    // just before its turn. Windows made meanwhile are not visited.
    for (HWND hWnd : windows)
        if (IsWindow(hWnd) && !lpfn(hWnd, lParam))
            return FALSE;
    // FALSE thus has two meanings: the callback stopped the walk, or the thread has no top-level
    // window.
    return windows.empty() ? FALSE : TRUE;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    Wnd* pWnd = table.Find(hwnd);
    if (pWnd == nullptr || hwnd == table.Desktop())
        return nullptr;
    switch (gaFlags)
    {
    // Gives the desktop for a top-level window, where GetParent gives the owner or null.
    case GA_PARENT: return pWnd->hParent;
    case GA_ROOT:
    case GA_ROOTOWNER:
        // The climb ends at a window without WS_CHILD or just below the desktop. For a button in a
        // dialog that a main window owns, GA_ROOT gives the dialog, and GA_ROOTOWNER goes on to
        // the main window.
        while ((pWnd->dwStyle & WS_CHILD) != 0)
            if (Wnd* pUp = table.Peek(pWnd->hParent); pUp != nullptr && pUp->hWnd != table.Desktop())
                pWnd = pUp;
            else
                break;
        if (gaFlags == GA_ROOTOWNER)
            while (Wnd* pOwner = table.Peek(pWnd->hOwner))
                pWnd = pOwner;
        return pWnd->hWnd;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}
