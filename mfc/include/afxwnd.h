// CWnd: a C++ object that stands for a window, on plain Win32 calls.
//
// Objects and handles
// - An object is attached to a window (Attach, and later the dialog classes'
//   subclassing) and is then the window's permanent object: FromHandle gives
//   it back, and the object destroys its window when it goes first.
// - FromHandle on a window that has no permanent object gives a temporary
//   object, of the control class that matches the window's class (CButton,
//   CStatic, CComboBox, CListBox, else CWnd), so that the usual cast to the
//   control class names an object of that class. The library owns temporary
//   objects: a pointer stays good while its window lives; objects of
//   destroyed windows are freed by a later FromHandle, by DeleteTempMap, and
//   at the latest when the thread ends.
// - Both maps belong to the calling thread, like the windows themselves.
//
// Message dispatch (a window procedure that routes messages to virtual
// handlers and message maps) comes with the dialog classes; it hooks into
// Attach/Detach and the permanent map.
#pragma once

#include "afx.h"

class CWnd
{
public:
    CWnd() = default;
    // Destroys an attached window that still exists.
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The window's object: its permanent one, or a temporary one owned by
    // the library. Null for a null handle.
    static CWnd* FromHandle(HWND hWnd);
    // The window's permanent object on this thread, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Frees this thread's temporary objects.
    static void DeleteTempMap();

    // Makes this object the window's permanent object; false when either is
    // attached already.
    BOOL Attach(HWND hWndNew);
    // Ends the attachment; the window stays. Returns its handle.
    HWND Detach();
    // Destroys the window and detaches it.
    virtual BOOL DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Removes, then adds style bits; true when the style changed. With
    // nFlags, SetWindowPos applies them (SWP_FRAMECHANGED and the like).
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    int GetWindowTextLength() const;
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    // The whole text, of any length.
    void GetWindowText(CString& rString) const;
    void SetWindowText(LPCSTR lpszString);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetParent() const;

    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;

    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;

    HWND m_hWnd = nullptr;
};
