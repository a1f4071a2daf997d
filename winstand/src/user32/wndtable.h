// The records of the stand-in's headless window manager, windows and their
// classes, and the process-wide table that owns them.
//
// State and threads
// - One table per process holds every window and every registered class. One
//   mutex guards it. Any thread may look windows up (IsWindow, GetParent,
//   GetWindowRect, ...), as on Windows.
// - The mutex is held only while records are read or changed, never while a
//   window procedure runs, so a procedure may call back into every function.
//   Code that runs a procedure looks the window up again by its handle after
//   the call: a record pointer never outlives one locked section.
// - A window belongs to the thread that created it. DestroyWindow from another
//   thread fails with ERROR_ACCESS_DENIED. When a thread ends, the windows it
//   still owns are discarded without messages, as Windows does.
// - A window's procedure runs on its owner thread: SendMessage to another
//   thread's window hands the message to that thread's queue (queue.h).
// - A handle is a slot index (low 16 bits) and a generation (high 16 bits).
//   Freed slots are reused last and with a new generation, so a stale or
//   made-up handle is recognised and fails with ERROR_INVALID_WINDOW_HANDLE;
//   a handle is never dereferenced.
//
// Not modelled: menus, scroll bars, pixels (painting is its messages and the
// update region, kept as its bounding rectangle), multiple-selection list
// boxes.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace winstand::user
{

struct WndClass
{
    ATOM atom = 0;
    std::string sName;
    UINT style = 0;
    WNDPROC pfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    std::string sMenuName;
    bool bHasMenuName = false;
    HICON hIconSm = nullptr;
    bool bSystem = false;
    int nWindows = 0;
};

// The registered classes, system classes first, in the order of registration.
struct ClassList
{
    std::vector<std::shared_ptr<WndClass>> classes;
    ATOM nextAtom = 0xC000;  // the next string atom; 0 once they are used up
};

// State that a built-in control keeps with its window; freed with the window
// (control.h has the functions that reach it).
struct ControlData
{
    virtual ~ControlData() = default;
    HFONT hFont = nullptr;
};

struct Wnd
{
    HWND hWnd = nullptr;
    std::shared_ptr<WndClass> pClass;
    DWORD dwThreadId = 0;  // 0 for the desktop, which no thread owns
    WNDPROC pfnWndProc = nullptr;
    HINSTANCE hInstance = nullptr;
    std::string sText;
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    LONG_PTR id = 0;  // a child's id (the hMenu of CreateWindowEx)
    LONG_PTR userData = 0;
    HWND hParent = nullptr;      // the desktop for top-level windows
    HWND hOwner = nullptr;       // top-level windows only
    std::vector<HWND> children;  // first is the top of the z-order
    RECT rcWindow{};             // in the parent's client coordinates
    RECT rcInsets{};             // the frame around the client area, as WM_NCCALCSIZE answered
    std::vector<BYTE> abExtra;   // the class's window extra bytes
    std::unique_ptr<ControlData> pControl;
    RECT rcUpdate{};             // the update region's bounding rectangle, in client coordinates
    bool bErasePending = false;  // WM_ERASEBKGND is due before the next painting
    bool bDestroying = false;    // DestroyWindow has begun
    bool bDestroySent = false;   // WM_DESTROY was sent
};

// The process-wide table. Every member requires the lock unless noted.
class WindowTable
{
public:
    static WindowTable& Get();

    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }

    // The window's record, or null (and ERROR_INVALID_WINDOW_HANDLE) for a
    // handle that names no window.
    Wnd* Find(HWND hWnd);
    // The same without touching the last error.
    Wnd* Peek(HWND hWnd);
    // The root of the top-level windows; null until user32's start-up made it.
    HWND Desktop() const { return m_hDesktop; }

    // Takes the record, gives it a handle and links it into its parent's
    // children (at the end for child windows, at the top for top-level ones).
    HWND Insert(std::unique_ptr<Wnd> pWnd);
    // Takes the desktop's record, which has no parent.
    HWND InsertDesktop(std::unique_ptr<Wnd> pDesktop);
    // Unlinks and frees one record; its children must be gone already.
    void Erase(HWND hWnd);
    // Frees a window and all its descendants without any message.
    void Discard(HWND hWnd);
    // Frees, without messages, every window that the thread still owns.
    void DiscardThread(DWORD dwThreadId);

    // The classes (class.h looks them up and adds to them).
    ClassList& Classes() { return m_classes; }

private:
    WindowTable() = default;

    struct Slot
    {
        WORD wGeneration = 0;
        std::unique_ptr<Wnd> pWnd;
    };

    std::mutex m_mutex;
    std::vector<Slot> m_slots;
    std::vector<WORD> m_freeSlots;  // used as a queue: oldest free slot first
    size_t m_iNextFree = 0;
    HWND m_hDesktop = nullptr;
    ClassList m_classes;
};

// The calling thread's id, as the window records keep it.
DWORD CurrentThreadId();
// Makes sure the calling thread's windows are discarded when it ends.
void WatchCurrentThread();

// Runs fn(Wnd&) under the lock; returns false for a bad handle.
template <class Fn>
bool WithWnd(HWND hWnd, Fn&& fn)
{
    auto lock = WindowTable::Get().Lock();
    Wnd* pWnd = WindowTable::Get().Find(hWnd);
    if (pWnd == nullptr)
        return false;
    fn(*pWnd);
    return true;
}

}  // namespace winstand::user
