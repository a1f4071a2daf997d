// The handle table of gdi32's objects, the stock objects, and the functions
// that every kind of object answers: GetStockObject, GetObjectType,
// GetObjectA, DeleteObject.
#include "gdiobj.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace winstand::gdi
{
namespace
{
// Handle values: multiples of 4 from here on, never given twice.
constexpr uintptr_t kFirstHandle = 0x00100010;

// The LOGFONTA fields that the stock fonts set; FontOf leaves the others zero. iIndex is the index
// callers pass to GetStockObject.
struct StockFont
{
    int iIndex;
    LONG lHeight;
    LONG lWidth;
    LONG lWeight;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    const char* pszFace;
};

// The stock fonts as Wine describes them.
constexpr StockFont kStockFonts[] = {
    {OEM_FIXED_FONT, 12, 0, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, ""},
    {ANSI_FIXED_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
    {ANSI_VAR_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"},
    {SYSTEM_FONT, 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
    {DEVICE_DEFAULT_FONT, 16, 0, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
    {SYSTEM_FIXED_FONT, 16, 0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
    {DEFAULT_GUI_FONT, -11, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"},
};

struct StockBrush
{
    int iIndex;
    UINT uStyle;
    COLORREF cr;
};

// The constructor uses iIndex as a position in m_aStock without a bounds check, so in all three
// stock tables it must lie between 0 and DEFAULT_GUI_FONT.
constexpr StockBrush kStockBrushes[] = {
    {WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255)}, {LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192)},
    {GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128)},  {DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64)},
    {BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0)},       {NULL_BRUSH, BS_NULL, RGB(0, 0, 0)},
};

struct StockPen
{
    int iIndex;
    UINT uStyle;
    LONG lWidth;
    COLORREF cr;
};

constexpr StockPen kStockPens[] = {
    {WHITE_PEN, PS_SOLID, 0, RGB(255, 255, 255)},
    {BLACK_PEN, PS_SOLID, 0, RGB(0, 0, 0)},
    {NULL_PEN, PS_NULL, 1, RGB(0, 0, 0)},
};

LOGFONTA FontOf(const StockFont& stock)
{
    LOGFONTA lf{};
    lf.lfHeight = stock.lHeight;
    lf.lfWidth = stock.lWidth;
    lf.lfWeight = stock.lWeight;
    lf.lfCharSet = stock.bCharSet;
    lf.lfPitchAndFamily = stock.bPitchAndFamily;
    // strncpy adds no terminator to a name that fills the count, but the last byte is never
    // written and stays zero from the initialisation.
    std::strncpy(lf.lfFaceName, stock.pszFace, LF_FACESIZE - 1);
    return lf;
}

// Copies the description: at most c bytes (c is taken as unsigned, so a
// negative count copies all of it, as on Windows); with pv null, the size.
template <class T>
int CopyDescription(const T& desc, int c, LPVOID pv)
{
    if (pv == nullptr)
        return static_cast<int>(sizeof(T));
    // For example, a count of 4 copies the first four bytes and returns 4, while -1 becomes
    // 0xFFFFFFFF and is cut to sizeof(T).
    const size_t cb = std::min(static_cast<size_t>(static_cast<unsigned>(c)), sizeof(T));
    std::memcpy(pv, &desc, cb);
    return static_cast<int>(cb);
}
}  // namespace

DWORD TypeOf(const GdiObject& obj)
{
    // The last branch is the one for DcState. A new alternative in Description needs its own
    // branch here, or it fails to compile unless it too has a bMemory member.
    return std::visit(
        [](const auto& desc) -> DWORD {
            using T = std::decay_t<decltype(desc)>;
            if constexpr (std::is_same_v<T, LOGFONTA>)
                return OBJ_FONT;
            else if constexpr (std::is_same_v<T, LOGBRUSH>)
                return OBJ_BRUSH;
            else if constexpr (std::is_same_v<T, LOGPEN>)
                return OBJ_PEN;
            else
                return desc.bMemory ? OBJ_MEMDC : OBJ_DC;
        },
        obj.desc);
}

ObjectTable& ObjectTable::Get()
{
    // Never destroyed: objects may still be used while the process ends.
    static ObjectTable* s_pTable = new ObjectTable();
    return *s_pTable;
}

// Runs while Get initialises its static pointer, so no other thread can reach the table yet and
// Insert needs no lock. Positions that no stock table names, such as DEFAULT_PALETTE, stay null,
// and Stock returns that null.
ObjectTable::ObjectTable() : m_uNext(kFirstHandle)
{
    for (const StockBrush& stock : kStockBrushes)
        m_aStock[static_cast<size_t>(stock.iIndex)] = Insert(GdiObject{LOGBRUSH{stock.uStyle, stock.cr, 0}, true});
    for (const StockPen& stock : kStockPens)
        m_aStock[static_cast<size_t>(stock.iIndex)] =
            Insert(GdiObject{LOGPEN{stock.uStyle, POINT{stock.lWidth, 0}, stock.cr}, true});
    for (const StockFont& stock : kStockFonts)
        m_aStock[static_cast<size_t>(stock.iIndex)] = Insert(GdiObject{FontOf(stock), true});
}

// The pointer survives later insertions, because an unordered_map does not move its elements when
// it grows. It ends with the erasure of that object and must not be kept once the lock is
// released.
GdiObject* ObjectTable::Find(HGDIOBJ h)
{
    const auto it = m_objects.find(reinterpret_cast<uintptr_t>(h));
    if (it == m_objects.end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &it->second;
}

HGDIOBJ ObjectTable::Insert(GdiObject obj)
{
    try
    {
        const uintptr_t uValue = m_uNext;
        m_objects.emplace(uValue, std::move(obj));
        // Advancing only after emplace has succeeded means a failed insertion uses up no value.
        // The first handles are 0x00100010 and 0x00100014.
        m_uNext += 4;
        return reinterpret_cast<HGDIOBJ>(uValue);
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

// Looks at neither nSelected nor bPermanent, so callers must settle both first. An unknown handle
// is ignored.
void ObjectTable::Erase(HGDIOBJ h)
{
    m_objects.erase(reinterpret_cast<uintptr_t>(h));
}

HGDIOBJ ObjectTable::Stock(int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_aStock.size())
        return nullptr;
    return m_aStock[static_cast<size_t>(i)];
}

// Searches the map directly instead of calling Find, so a null or unknown handle is ignored and
// the last error stays as it was. LetGo does the same.
void ObjectTable::Take(HGDIOBJ h)
{
    if (auto it = m_objects.find(reinterpret_cast<uintptr_t>(h)); it != m_objects.end())
        it->second.nSelected++;
}

// Undoes one Take. If a brush selected into two contexts has been deleted, the first release takes
// the count from 2 to 1 and keeps it; the second reaches 0 and frees it.
void ObjectTable::LetGo(HGDIOBJ h)
{
    auto it = m_objects.find(reinterpret_cast<uintptr_t>(h));
    if (it == m_objects.end())
        return;
    GdiObject& obj = it->second;
    obj.nSelected--;
    if (obj.nSelected <= 0 && obj.bDeletePending)
        m_objects.erase(it);
}

// Takes the lock itself, and std::mutex is not recursive, so code that already holds the lock must
// call Insert directly, as InsertDc does.
HGDIOBJ MakeObject(Description desc, bool bPermanent)
{
    ObjectTable& table = ObjectTable::Get();
    auto lock = table.Lock();
    return table.Insert(GdiObject{std::move(desc), bPermanent});
}

}  // namespace winstand::gdi

using namespace winstand::gdi;

HGDIOBJ WINAPI GetStockObject(int i)
{
    ObjectTable& table = ObjectTable::Get();
    auto lock = table.Lock();
    return table.Stock(i);
}

DWORD WINAPI GetObjectType(HGDIOBJ h)
{
    ObjectTable& table = ObjectTable::Get();
    auto lock = table.Lock();
    const GdiObject* pObj = table.Find(h);
    return pObj != nullptr ? TypeOf(*pObj) : 0;
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv)
{
    ObjectTable& table = ObjectTable::Get();
    auto lock = table.Lock();
    const GdiObject* pObj = table.Find(h);
    if (pObj == nullptr)
        return 0;
    return std::visit(
        [&](const auto& desc) -> int {
            using T = std::decay_t<decltype(desc)>;
            // Decided at compile time, so CopyDescription is never instantiated for DcState and
            // its internal layout cannot reach the caller's buffer.
            if constexpr (std::is_same_v<T, DcState>)
            {
                // A device context has no description.
                SetLastError(ERROR_INVALID_HANDLE);
                return 0;
            }
            else
            {
                return CopyDescription(desc, c, pv);
            }
        },
        pObj->desc);
}

// A permanent object reports success and stays. A selected one is only marked: its handle keeps
// working, and a second call succeeds again, until the last context lets it go. An unselected one
// is removed at once, after which its handle is refused.
BOOL WINAPI DeleteObject(HGDIOBJ ho)
{
    ObjectTable& table = ObjectTable::Get();
    auto lock = table.Lock();
    GdiObject* pObj = table.Find(ho);
    if (pObj == nullptr)
        return FALSE;
    if (std::holds_alternative<DcState>(pObj->desc))
    {
        // Device contexts go through DeleteDC or ReleaseDC.
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (pObj->bPermanent)
        return TRUE;
    if (pObj->nSelected > 0)
        pObj->bDeletePending = true;
    else
        table.Erase(ho);
    return TRUE;
}
