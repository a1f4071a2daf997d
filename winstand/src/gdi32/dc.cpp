// Device contexts: the objects selected into them, their colours and
// background mode. The stand-in draws nothing, so a context is only its state.
#include <utility>

#include "gdi_internal.h"
#include "gdiobj.h"

namespace winstand::gdi
{
namespace
{
// A context as every one starts, holding the stock objects Windows selects.
DcState NewDc(ObjectTable& table, bool bMemory, HWND hWnd)
{
    DcState dc;
    dc.bMemory = bMemory;
    dc.hWnd = hWnd;
    dc.hFont = table.Stock(SYSTEM_FONT);
    dc.hBrush = table.Stock(WHITE_BRUSH);
    dc.hPen = table.Stock(BLACK_PEN);
    // Each count taken here is given back by SelectObject when it replaces the object, or by
    // FreeDc at the end.
    for (HGDIOBJ h : {dc.hFont, dc.hBrush, dc.hPen})
        table.Take(h);
    return dc;
}

// One lock spans building and storing the context, because Stock, Take and Insert all require it.
HDC InsertDc(bool bMemory, HWND hWnd)
{
    ObjectTable& table = ObjectTable::Get();
    auto lock = table.Lock();
    return static_cast<HDC>(table.Insert(GdiObject{NewDc(table, bMemory, hWnd)}));
}

// Frees a context of the kind asked for (memory or window); false otherwise.
bool FreeDc(HDC hdc, bool bMemory)
{
    ObjectTable& table = ObjectTable::Get();
    auto lock = table.Lock();
    GdiObject* pObj = table.Find(hdc);
    DcState* pDc = pObj != nullptr ? std::get_if<DcState>(&pObj->desc) : nullptr;
    // The kind must match: DeleteDC refuses a window's context, and CloseWindowDC refuses a memory
    // context.
    if (pDc == nullptr || pDc->bMemory != bMemory)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // A copy is needed because Erase destroys the record pDc points into, while the handles are
    // still used below. LetGo may then free an object whose deletion was waiting for this context.
    const DcState dc = *pDc;
    table.Erase(hdc);
    for (HGDIOBJ h : {dc.hFont, dc.hBrush, dc.hPen})
        table.LetGo(h);
    return true;
}

// Runs fn(DcState&) under the lock for a device context; false otherwise.
template <class Fn>
bool WithDc(HDC hdc, Fn&& fn)
{
    return WithObject<DcState>(hdc, [&](DcState& dc, GdiObject&) { fn(dc); });
}
}  // namespace

HDC OpenWindowDC(HWND hWnd)
{
    return InsertDc(false, hWnd);
}

bool CloseWindowDC(HDC hdc)
{
    return FreeDc(hdc, false);
}

// The empty callable turns WithDc into a plain type test; a failed test leaves
// ERROR_INVALID_HANDLE as the last error.
bool IsDC(HDC hdc)
{
    return WithDc(hdc, [](DcState&) {});
}

HBRUSH MakePermanentBrush(COLORREF color)
{
    return static_cast<HBRUSH>(MakeObject(LOGBRUSH{BS_SOLID, color, 0}, true));
}

bool IsBrush(HBRUSH hbr)
{
    return WithObject<LOGBRUSH>(hbr, [](LOGBRUSH&, GdiObject&) {});
}

}  // namespace winstand::gdi

using namespace winstand::gdi;

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    // The given context is only checked: null is accepted, and nothing is copied from a valid one
    // into the new context.
    if (hdc != nullptr && !IsDC(hdc))
        return nullptr;
    return InsertDc(true, nullptr);
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    return FreeDc(hdc, true) ? TRUE : FALSE;
}

// Both records are looked up under one lock that is held to the end, so neither object can be
// deleted between the checks and the swap. The type of the object picks the slot, and the handle
// that was in that slot is returned.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    ObjectTable& table = ObjectTable::Get();
    auto lock = table.Lock();
    GdiObject* pDcObj = table.Find(hdc);
    DcState* pDc = pDcObj != nullptr ? std::get_if<DcState>(&pDcObj->desc) : nullptr;
    GdiObject* pObj = pDc != nullptr ? table.Find(h) : nullptr;
    if (pDc == nullptr || pObj == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HGDIOBJ* pSlot = nullptr;
    switch (TypeOf(*pObj))
    {
    case OBJ_FONT: pSlot = &pDc->hFont; break;
    case OBJ_BRUSH: pSlot = &pDc->hBrush; break;
    case OBJ_PEN: pSlot = &pDc->hPen; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
    const HGDIOBJ hOld = *pSlot;
    *pSlot = h;
    // Take must come before LetGo for the case where h is already selected. With a deletion
    // pending and a count of 1, the count goes to 2 and back to 1; in the other order it would
    // reach 0 and the object would be freed while selected.
    table.Take(h);
    // The table may free the old object here; pDc and pObj are not used after.
    table.LetGo(hOld);
    return hOld;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type)
{
    HGDIOBJ h = nullptr;
    WithDc(hdc, [&](DcState& dc) {
        switch (type)
        {
        case OBJ_FONT: h = dc.hFont; break;
        case OBJ_BRUSH: h = dc.hBrush; break;
        case OBJ_PEN: h = dc.hPen; break;
        default: SetLastError(ERROR_INVALID_PARAMETER); break;
        }
    });
    return h;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
{
    // This value is the answer when WithDc refuses the handle and the lambda does not run; the
    // other colour functions work the same way.
    COLORREF old = CLR_INVALID;
    WithDc(hdc, [&](DcState& dc) { old = std::exchange(dc.crText, color); });
    return old;
}

COLORREF WINAPI GetTextColor(HDC hdc)
{
    COLORREF cr = CLR_INVALID;
    WithDc(hdc, [&](DcState& dc) { cr = dc.crText; });
    return cr;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color)
{
    COLORREF old = CLR_INVALID;
    WithDc(hdc, [&](DcState& dc) { old = std::exchange(dc.crBk, color); });
    return old;
}

COLORREF WINAPI GetBkColor(HDC hdc)
{
    COLORREF cr = CLR_INVALID;
    WithDc(hdc, [&](DcState& dc) { cr = dc.crBk; });
    return cr;
}

int WINAPI SetBkMode(HDC hdc, int mode)
{
    int old = 0;
    WithDc(hdc, [&](DcState& dc) {
        // The mode is checked inside the lambda, so a bad handle is reported before a bad mode.
        // Either failure returns 0, which is neither TRANSPARENT (1) nor OPAQUE (2).
        if (mode != TRANSPARENT && mode != OPAQUE)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return;
        }
        old = std::exchange(dc.iBkMode, mode);
    });
    return old;
}

int WINAPI GetBkMode(HDC hdc)
{
    int mode = 0;
    WithDc(hdc, [&](DcState& dc) { mode = dc.iBkMode; });
    return mode;
}
