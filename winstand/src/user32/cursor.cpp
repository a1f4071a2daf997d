// Cursors: loaded from a module's cursor groups or from the system's set
// (LoadCursorA, LoadImageA), the calling thread's current cursor, and the
// hot spot. A shared cursor (LoadCursor's, LR_SHARED) lives as long as the
// process, and loading the same resource in the same size again gives the
// same handle. The stand-in models no bitmaps, so a cursor is its hot spot
// and size.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include <windows.h>

namespace
{
// The size of cursor that LoadCursor looks for (Windows' SM_CXCURSOR).
constexpr LONG kCursorSize = 32;
// Cursor handles: kFirstHandle + 4 * the cursor's index.
constexpr uintptr_t kFirstHandle = 0x00200000;

struct Cursor
{
    POINT hot;
    SIZE size;
};

struct SystemCursor
{
    WORD wId;
    POINT hot;
};

// The system's cursors with the hot spots of Wine's.
constexpr SystemCursor kSystemCursors[] = {
    {32512, {0, 0}},    // IDC_ARROW
    {32513, {3, 9}},    // IDC_IBEAM
    {32514, {15, 15}},  // IDC_WAIT
    {32515, {15, 15}},  // IDC_CROSS
    {32516, {6, 0}},    // IDC_UPARROW
    {32642, {7, 7}},    // IDC_SIZENWSE
    {32643, {7, 7}},    // IDC_SIZENESW
    {32644, {10, 6}},   // IDC_SIZEWE
    {32645, {6, 9}},    // IDC_SIZENS
    {32646, {10, 10}},  // IDC_SIZEALL
    {32648, {8, 8}},    // IDC_NO
    {32649, {7, 0}},    // IDC_HAND
    {32650, {0, 0}},    // IDC_APPSTARTING
    {32651, {0, 0}},    // IDC_HELP
};

// A cursor group (RT_GROUP_CURSOR): a header and one entry per image. The
// height of an entry counts both masks, so it is twice the image's.
#pragma pack(push, 2)
struct GroupHeader
{
    WORD wReserved;
    WORD wType;  // 2 for cursors
    WORD wCount;
};
struct GroupEntry
{
    WORD wWidth;
    WORD wHeight;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    WORD wCursorId;
};
#pragma pack(pop)
static_assert(sizeof(GroupHeader) == 6 && sizeof(GroupEntry) == 14);

// One image (RT_CURSOR): the hot spot, then the image's BITMAPINFOHEADER,
// whose height counts both masks.
constexpr size_t kImageHeaderSize = 4 + 40;

// The process's cursors. A shared cursor is found again by its module, the
// address of its group's bytes (so that every name of one resource, a
// number or "#number", gives the same cursor) and its size; it lives as long
// as the process. Other cursors live until DestroyCursor. Handle values are
// never given twice.
class CursorTable
{
public:
    using Key = std::tuple<HMODULE, const void*, LONG, LONG>;

    static CursorTable& Get()
    {
        // Never destroyed: cursors may be used while the process ends.
        static CursorTable* s_pTable = new CursorTable();
        return *s_pTable;
    }

    // The shared cursor of that key, made the first time.
    HCURSOR Shared(const Key& key, const Cursor& cursor)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (auto it = m_shared.find(key); it != m_shared.end())
            return it->second;
        const HCURSOR hCursor = Insert(cursor, true);
        if (hCursor != nullptr)
            m_shared.emplace(key, hCursor);
        return hCursor;
    }

    // A cursor of its own, which DestroyCursor frees.
    HCURSOR Add(const Cursor& cursor)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return Insert(cursor, false);
    }

    // The cursor of the handle; false (ERROR_INVALID_CURSOR_HANDLE) for any
    // other value.
    bool Find(HCURSOR hCursor, Cursor& cursor)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const Record* pRecord = Lookup(hCursor);
        if (pRecord == nullptr)
            return false;
        cursor = pRecord->cursor;
        return true;
    }

    // Frees a cursor that is not shared; a shared one stays. False for a
    // handle that names no cursor.
    bool Destroy(HCURSOR hCursor)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        Record* pRecord = Lookup(hCursor);
        if (pRecord == nullptr)
            return false;
        if (!pRecord->bShared)
            pRecord->bDestroyed = true;
        return true;
    }

private:
    struct Record
    {
        Cursor cursor;
        bool bShared;
        bool bDestroyed = false;
    };

    CursorTable() = default;

    // Requires the lock.
    HCURSOR Insert(const Cursor& cursor, bool bShared)
    {
        try
        {
            const HCURSOR hCursor = reinterpret_cast<HCURSOR>(kFirstHandle + 4 * m_records.size());
            m_records.push_back(Record{cursor, bShared});
            return hCursor;
        }
        catch (const std::bad_alloc&)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }

    // Requires the lock.
    Record* Lookup(HCURSOR hCursor)
    {
        const auto uValue = reinterpret_cast<uintptr_t>(hCursor);
        if (uValue >= kFirstHandle && (uValue - kFirstHandle) % 4 == 0 &&
            (uValue - kFirstHandle) / 4 < m_records.size())
        {
            Record& record = m_records[(uValue - kFirstHandle) / 4];
            if (!record.bDestroyed)
                return &record;
        }
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }

    std::mutex m_mutex;
    std::vector<Record> m_records;
    std::map<Key, HCURSOR> m_shared;
};

// A cursor loaded as LoadImageA's flags say: shared or of its own.
HCURSOR Keep(const CursorTable::Key& key, const Cursor& cursor, UINT fuLoad)
{
    return (fuLoad & LR_SHARED) != 0 ? CursorTable::Get().Shared(key, cursor) : CursorTable::Get().Add(cursor);
}

// The size asked for: cx and cy, where 0 means the default size with
// LR_DEFAULTSIZE, else the size of the cursor's first image.
SIZE WantedSize(int cx, int cy, UINT fuLoad, SIZE first)
{
    const bool bDefault = (fuLoad & LR_DEFAULTSIZE) != 0;
    return SIZE{cx > 0 ? cx : (bDefault ? kCursorSize : first.cx), cy > 0 ? cy : (bDefault ? kCursorSize : first.cy)};
}

// The bytes of one resource; false with FindResource's error when there is none.
bool ResourceBytes(HMODULE hModule, LPCSTR pszName, LPCSTR pszType, const BYTE*& pb, DWORD& cb)
{
    const HRSRC hRes = FindResourceA(hModule, pszName, pszType);
    if (hRes == nullptr)
        return false;
    pb = static_cast<const BYTE*>(LockResource(LoadResource(hModule, hRes)));
    cb = SizeofResource(hModule, hRes);
    if (pb == nullptr)
    {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    return true;
}

// The entries of a cursor group; false for a malformed group.
bool ReadGroup(const BYTE* pb, DWORD cb, const GroupEntry*& pEntries, WORD& wCount)
{
    GroupHeader header{};
    if (cb < sizeof(header))
        return false;
    std::memcpy(&header, pb, sizeof(header));
    if (header.wType != 2 || header.wCount == 0 || cb < sizeof(header) + header.wCount * sizeof(GroupEntry))
        return false;
    pEntries = reinterpret_cast<const GroupEntry*>(pb + sizeof(header));
    wCount = header.wCount;
    return true;
}

// The entry whose image is nearest to the size (the first of equally near
// ones). An entry's height counts both masks.
const GroupEntry& NearestEntry(const GroupEntry* pEntries, WORD wCount, SIZE wanted)
{
    const GroupEntry* pBest = &pEntries[0];
    LONG lBestDistance = std::numeric_limits<LONG>::max();
    for (WORD i = 0; i < wCount; ++i)
    {
        const LONG lDistance = std::abs(pEntries[i].wWidth - wanted.cx) + std::abs(pEntries[i].wHeight / 2 - wanted.cy);
        if (lDistance < lBestDistance)
        {
            pBest = &pEntries[i];
            lBestDistance = lDistance;
        }
    }
    return *pBest;
}

// The hot spot and size of one RT_CURSOR image; false for a malformed one.
bool ReadImage(const BYTE* pb, DWORD cb, Cursor& cursor)
{
    if (cb < kImageHeaderSize)
        return false;
    WORD awHot[2];
    DWORD dwHeaderSize = 0;
    int32_t aiSize[2];
    std::memcpy(awHot, pb, sizeof(awHot));
    std::memcpy(&dwHeaderSize, pb + 4, sizeof(dwHeaderSize));
    std::memcpy(aiSize, pb + 8, sizeof(aiSize));
    if (dwHeaderSize < 40 || aiSize[0] <= 0 || aiSize[1] <= 0 || aiSize[1] % 2 != 0)
        return false;
    cursor.hot = POINT{awHot[0], awHot[1]};
    cursor.size = SIZE{aiSize[0], aiSize[1] / 2};
    return true;
}

HCURSOR LoadSystemCursor(LPCSTR pszName, int cx, int cy, UINT fuLoad)
{
    if (IS_INTRESOURCE(pszName))
    {
        const WORD wId = LOWORD(reinterpret_cast<ULONG_PTR>(pszName));
        for (const SystemCursor& sys : kSystemCursors)
            if (sys.wId == wId)
            {
                // The system's images are of the default size.
                const SIZE size = WantedSize(cx, cy, fuLoad | LR_DEFAULTSIZE, SIZE{kCursorSize, kCursorSize});
                return Keep(CursorTable::Key{nullptr, &sys, size.cx, size.cy}, Cursor{sys.hot, size}, fuLoad);
            }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR LoadModuleCursor(HINSTANCE hInstance, LPCSTR pszName, int cx, int cy, UINT fuLoad)
{
    const BYTE* pbGroup = nullptr;
    DWORD cbGroup = 0;
    if (!ResourceBytes(hInstance, pszName, RT_GROUP_CURSOR, pbGroup, cbGroup))
        return nullptr;
    const GroupEntry* pEntries = nullptr;
    WORD wCount = 0;
    if (!ReadGroup(pbGroup, cbGroup, pEntries, wCount))
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const SIZE wanted =
        WantedSize(cx, cy, fuLoad, SIZE{pEntries[0].wWidth, static_cast<LONG>(pEntries[0].wHeight / 2)});
    const GroupEntry& entry = NearestEntry(pEntries, wCount, wanted);
    const BYTE* pbImage = nullptr;
    DWORD cbImage = 0;
    if (!ResourceBytes(hInstance, MAKEINTRESOURCEA(entry.wCursorId), RT_CURSOR, pbImage, cbImage))
        return nullptr;
    Cursor cursor{};
    if (!ReadImage(pbImage, cbImage, cursor))
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // An image of another size is stretched to the size asked for; its hot
    // spot stays where it is, as Wine keeps it.
    cursor.size = wanted;
    return Keep(CursorTable::Key{hInstance, pbGroup, wanted.cx, wanted.cy}, cursor, fuLoad);
}

// The calling thread's cursor.
thread_local HCURSOR t_hCursor = nullptr;
}  // namespace

HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    // The stand-in has cursors only, from resources.
    if (type != IMAGE_CURSOR || (fuLoad & ~static_cast<UINT>(LR_DEFAULTSIZE | LR_SHARED)) != 0 || cx < 0 || cy < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (name == nullptr)
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return hInst == nullptr ? LoadSystemCursor(name, cx, cy, fuLoad) : LoadModuleCursor(hInst, name, cx, cy, fuLoad);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    return static_cast<HCURSOR>(LoadImageA(hInstance, lpCursorName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    Cursor cursor{};
    if (hCursor != nullptr && !CursorTable::Get().Find(hCursor, cursor))
        return nullptr;
    return std::exchange(t_hCursor, hCursor);
}

HCURSOR WINAPI GetCursor(void)
{
    return t_hCursor;
}

BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo)
{
    Cursor cursor{};
    if (!CursorTable::Get().Find(hIcon, cursor))
        return FALSE;
    if (piconinfo == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    piconinfo->fIcon = FALSE;
    piconinfo->xHotspot = static_cast<DWORD>(cursor.hot.x);
    piconinfo->yHotspot = static_cast<DWORD>(cursor.hot.y);
    piconinfo->hbmMask = nullptr;
    piconinfo->hbmColor = nullptr;
    return TRUE;
}

BOOL WINAPI DestroyCursor(HCURSOR hCursor)
{
    return CursorTable::Get().Destroy(hCursor) ? TRUE : FALSE;
}
