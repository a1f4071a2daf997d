// The objects of the stand-in's gdi32 (fonts, brushes, pens and device
// contexts) in one process-wide handle table.
//
// State and threads
// - One mutex guards the table; any thread may use any object, as on Windows.
//   The lock is held only while a record is read or changed, and no record
//   pointer outlives one locked section.
// - Handle values are never reused: a deleted or made-up handle is always
//   recognised and refused with ERROR_INVALID_HANDLE. (Windows gives a freed
//   value to a later object.)
// - Stock objects come first and live as long as the process; so do the
//   brushes of the system colours (user32 makes them with MakePermanentBrush).
#pragma once

#include <windows.h>

#include <array>
#include <mutex>
#include <unordered_map>
#include <variant>

namespace winstand::gdi
{

// A device context: the objects selected into it, its colours and mode.
struct DcState
{
    bool bMemory = false;  // made by CreateCompatibleDC, else a window's context
    HWND hWnd = nullptr;   // a window's context: its window
    HGDIOBJ hFont = nullptr;
    HGDIOBJ hBrush = nullptr;
    HGDIOBJ hPen = nullptr;
    COLORREF crText = RGB(0, 0, 0);
    COLORREF crBk = RGB(255, 255, 255);
    int iBkMode = OPAQUE;
};

using Description = std::variant<LOGFONTA, LOGBRUSH, LOGPEN, DcState>;

struct GdiObject
{
    Description desc;
    bool bPermanent = false;      // DeleteObject leaves it alone (stock and system-colour objects)
    int nSelected = 0;            // the device contexts that have it selected
    bool bDeletePending = false;  // DeleteObject came while it was selected
};

// The OBJ_ value of an object.
DWORD TypeOf(const GdiObject& obj);

class ObjectTable
{
public:
    static ObjectTable& Get();

    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }

    // Every member below requires the lock.

    // The object's record, or null (and ERROR_INVALID_HANDLE).
    GdiObject* Find(HGDIOBJ h);
    // A new object's handle; null and ERROR_NOT_ENOUGH_MEMORY when there is no room.
    HGDIOBJ Insert(GdiObject obj);
    // Frees the object now.
    void Erase(HGDIOBJ h);
    // The stock object of GetStockObject's index, or null.
    HGDIOBJ Stock(int i) const;

    // A device context takes the object, or lets it go: the last context to
    // let go of an object whose deletion is pending frees it.
    void Take(HGDIOBJ h);
    void LetGo(HGDIOBJ h);

private:
    ObjectTable();

    std::mutex m_mutex;
    std::unordered_map<uintptr_t, GdiObject> m_objects;
    uintptr_t m_uNext;
    std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> m_aStock{};
};

// Runs fn(T&, GdiObject&) under the lock when h names an object described by
// a T; false otherwise (ERROR_INVALID_HANDLE).
template <class T, class Fn>
bool WithObject(HGDIOBJ h, Fn&& fn)
{
    ObjectTable& table = ObjectTable::Get();
    auto lock = table.Lock();
    GdiObject* pObj = table.Find(h);
    if (pObj == nullptr)
        return false;
    T* pDesc = std::get_if<T>(&pObj->desc);
    if (pDesc == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    fn(*pDesc, *pObj);
    return true;
}

// A new object of that description; null and the last error on failure.
HGDIOBJ MakeObject(Description desc, bool bPermanent = false);

}  // namespace winstand::gdi
