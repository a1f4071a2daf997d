// GDI objects and device contexts.
//
// A CGdiObject owns the object it holds (Attach, CreateXxx) and deletes it
// in DeleteObject and when it goes; Detach hands the object back unowned.
// An attached object is its handle's permanent object on the thread:
// FromHandle gives it back. For other handles FromHandle gives a temporary
// object of the class asked for, which the library owns and which never
// deletes its handle: a pointer stays good until the thread's temporaries
// are freed (DeleteTempMap, the end of a modal dialog, the end of the
// thread), so callers use it only while handling the message that gave it.
//
// The library makes no device contexts of its own: a CDC lends its handle
// and never deletes it; CClientDC releases the one it got from GetDC,
// CPaintDC ends the painting that it began.
#pragma once

#include "afxwnd.h"

class CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)

public:
    CGdiObject() = default;
    // Deletes the object it owns.
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    static CGdiObject* FromHandle(HGDIOBJ hObject);
    // Frees this thread's temporary GDI objects and device contexts.
    static void DeleteTempMap();

    // Takes ownership; false when either holds an object already or the
    // handle is another object's.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // Deletes the owned object; false when there is none or GDI refuses.
    BOOL DeleteObject();
    // GetObjectA on the object: the bytes copied (or needed, for a null
    // lpObject); 0 on failure.
    int GetObject(int nCount, LPVOID lpObject) const;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }

    HGDIOBJ m_hObject = nullptr;
};

class CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)

public:
    static CFont* FromHandle(HFONT hFont);

    BOOL CreateFontIndirect(const LOGFONTA* lpLogFont);
    int GetLogFont(LOGFONTA* pLogFont) const;
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)

public:
    CBrush() = default;
    // A solid brush of that colour; holds nothing when GDI refuses.
    explicit CBrush(COLORREF crColor);

    static CBrush* FromHandle(HBRUSH hBrush);

    BOOL CreateSolidBrush(COLORREF crColor);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)

public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    static CDC* FromHandle(HDC hDC);
    static void DeleteTempMap();

    BOOL Attach(HDC hDC);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    // Each returns the object that was selected before, as a temporary
    // object unless it is a permanent one; null on failure.
    CFont* SelectObject(CFont* pFont);
    CBrush* SelectObject(CBrush* pBrush);
    CGdiObject* SelectStockObject(int nIndex);

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    void FillRect(LPCRECT lpRect, CBrush* pBrush);

    HDC m_hDC = nullptr;
};

// The client area's device context of a window, for the object's lifetime.
class CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)

public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

// The painting of a window in its WM_PAINT handler, for the object's
// lifetime: BeginPaint, then EndPaint.
class CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)

public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps = {};

protected:
    HWND m_hWnd = nullptr;
};
