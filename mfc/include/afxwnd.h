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
// Message dispatch
// - SubclassWindow makes the object the window's permanent object and puts
//   AfxWndProc in place of the window's procedure, which it keeps
//   (m_pfnSuper). AfxWndProc finds the window's permanent object on the
//   calling thread and calls WindowProc: OnWndMsg searches the message maps
//   (afxmsg.h) of the object's class and its bases, and what they leave goes
//   to DefWindowProc, the kept procedure. Default() passes the message being
//   handled on to it, as the base handlers (OnSize, OnDestroy, ...) do.
// - WM_COMMAND from a control and WM_CTLCOLOR* go first to the control's
//   permanent object (OnChildNotify), then to the window's own entries.
// - At WM_NCDESTROY the object gives the window its procedure back, lets
//   go of the window and calls PostNcDestroy.
#pragma once

#include "afx.h"
#include "afxmsg.h"

#define afx_msg

class CDataExchange;
class CFont;

class CWnd : public CObject
{
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd() = default;
    // Destroys an attached window that still exists (after giving a
    // subclassed window its procedure back).
    ~CWnd() override;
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

    // Attaches the object and routes the window's messages through it; false
    // when either is attached already or the procedure cannot be replaced.
    // Calls PreSubclassWindow once attached, before the procedure changes.
    BOOL SubclassWindow(HWND hWnd);
    // SubclassWindow on the parent's child of that id.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the window its own procedure back and detaches it.
    HWND UnsubclassWindow();

    // Exchanges the data of the window's controls with the object's members
    // through DoDataExchange: from the controls with bSaveAndValidate, else
    // into them. False when an exchange failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Runs the dialog init data of that name (RT_DLGINIT) on the window's
    // controls: true when there is none or every record was taken.
    BOOL ExecuteDlgInit(LPCSTR lpszResourceName);
    BOOL ExecuteDlgInit(const void* pResource, DWORD cbResource);

    // The window procedure of every subclassed window, for this thread's
    // windows and their permanent objects.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Handles the message through the message maps; false when no entry did.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A WM_COMMAND: the control's reflection, then the command entries.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A parent's message about this control, before the parent handles it:
    // true when the control's reflected entries answered it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The window's kept procedure, else DefWindowProcA.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message being handled, passed to DefWindowProc.
    LRESULT Default();

    // Control and window operations on the dialog's items.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void SetDlgItemText(int nID, LPCSTR lpszString);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // The window's font as a temporary object; null when it has the
    // system's font.
    CFont* GetFont() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);

    // The window to own a dialog: the parent's top-level window, else the
    // calling thread's active window's; null when there is none. pWndTop
    // (when given) gets the same top-level window.
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);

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

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    virtual void DoDataExchange(CDataExchange* pDX);
    // Called by SubclassWindow once the object is attached.
    virtual void PreSubclassWindow();
    // Called once the window is gone and the object detached.
    virtual void PostNcDestroy();

    // The base handlers: the window's default for the message.
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    // The procedure the window had before SubclassWindow.
    WNDPROC m_pfnSuper = nullptr;

    friend LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The window procedure of subclassed windows.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace afx
{
template <auto pmf>
requires HandlerOf<pmf, BOOL(CWnd*, UINT, UINT)> BOOL Call_b_W_uu(CWnd* pWnd, UINT, WPARAM wParam, LPARAM lParam,
                                                                  LRESULT* pResult)
{
    *pResult =
        (Target<pmf>(pWnd)->*pmf)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    return TRUE;
}

template <auto pmf>
requires HandlerOf<pmf, HBRUSH(CDC*, CWnd*, UINT)> BOOL Call_h_DWu(CWnd* pWnd, UINT message, WPARAM wParam,
                                                                   LPARAM lParam, LRESULT* pResult)
{
    *pResult = reinterpret_cast<LRESULT>((Target<pmf>(pWnd)->*pmf)(AfxDCFromHandle(reinterpret_cast<HDC>(wParam)),
                                                                   CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                                                                   message - WM_CTLCOLORMSGBOX));
    return TRUE;
}
}  // namespace afx
