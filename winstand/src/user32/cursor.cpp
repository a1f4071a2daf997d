// Cursors: loaded from a module's cursor groups or from the system's set,
// the calling thread's current cursor, and the hot spot. Every cursor is
// shared (LoadCursor's rule): it lives as long as the process, and loading
// the same resource again gives the same handle. The stand-in models no
// bitmaps, so a cursor is its hot spot and size.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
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

// The process's cursors. Shared cursors are found again by the module and
// the address of their group's bytes, so that every name of one resource
// (a number, "#number") gives the same cursor.
class CursorTable
{
public:
    static CursorTable& Get()
    {
        // Never destroyed: cursors may be used while the process ends.
        static CursorTable* s_pTable = new CursorTable();
        return *s_pTable;
    }

    // The shared cursor of that key, made with make() the first time.
    template <class Make>
    HCURSOR Shared(HMODULE hModule, const void* pKey, Make&& make)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto key = std::make_pair(hModule, pKey);
        if (auto it = m_shared.find(key); it != m_shared.end())
            return it->second;
        try
        {
            const HCURSOR hCursor = reinterpret_cast<HCURSOR>(kFirstHandle + 4 * m_cursors.size());
            m_cursors.push_back(make());
            m_shared.emplace(key, hCursor);
            return hCursor;
        }
        catch (const std::bad_alloc&)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }

    // The cursor of the handle; false (ERROR_INVALID_CURSOR_HANDLE) for any
    // other value.
    bool Find(HCURSOR hCursor, Cursor& cursor)
    {
        const auto uValue = reinterpret_cast<uintptr_t>(hCursor);
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (uValue >= kFirstHandle && (uValue - kFirstHandle) % 4 == 0 &&
            (uValue - kFirstHandle) / 4 < m_cursors.size())
        {
            cursor = m_cursors[(uValue - kFirstHandle) / 4];
            return true;
        }
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return false;
    }

private:
    CursorTable() = default;

    std::mutex m_mutex;
    std::vector<Cursor> m_cursors;
    std::map<std::pair<HMODULE, const void*>, HCURSOR> m_shared;
};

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

// The group's entry whose image is nearest to the size LoadCursor looks for
// (the first of equally near ones); null for a malformed group.
const GroupEntry* NearestEntry(const BYTE* pb, DWORD cb)
{
    GroupHeader header{};
    if (cb < sizeof(header))
        return nullptr;
    std::memcpy(&header, pb, sizeof(header));
    if (header.wType != 2 || header.wCount == 0 || cb < sizeof(header) + header.wCount * sizeof(GroupEntry))
        return nullptr;
    const auto* pEntries = reinterpret_cast<const GroupEntry*>(pb + sizeof(header));
    const GroupEntry* pBest = nullptr;
    LONG lBestDistance = 0;
    for (WORD i = 0; i < header.wCount; ++i)
    {
        const LONG lDistance =
            std::abs(pEntries[i].wWidth - kCursorSize) + std::abs(pEntries[i].wHeight / 2 - kCursorSize);
        if (pBest == nullptr || lDistance < lBestDistance)
        {
            pBest = &pEntries[i];
            lBestDistance = lDistance;
        }
    }
    return pBest;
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

HCURSOR LoadSystemCursor(LPCSTR pszName)
{
    if (IS_INTRESOURCE(pszName))
    {
        const WORD wId = LOWORD(reinterpret_cast<ULONG_PTR>(pszName));
        for (const SystemCursor& sys : kSystemCursors)
            if (sys.wId == wId)
                return CursorTable::Get().Shared(nullptr, &sys, [&] {
                    return Cursor{sys.hot, SIZE{kCursorSize, kCursorSize}};
                });
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR LoadModuleCursor(HINSTANCE hInstance, LPCSTR pszName)
{
    const BYTE* pbGroup = nullptr;
    DWORD cbGroup = 0;
    if (!ResourceBytes(hInstance, pszName, RT_GROUP_CURSOR, pbGroup, cbGroup))
        return nullptr;
    const GroupEntry* pEntry = NearestEntry(pbGroup, cbGroup);
    const BYTE* pbImage = nullptr;
    DWORD cbImage = 0;
    Cursor cursor{};
    if (pEntry == nullptr)
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (!ResourceBytes(hInstance, MAKEINTRESOURCEA(pEntry->wCursorId), RT_CURSOR, pbImage, cbImage))
        return nullptr;
    if (!ReadImage(pbImage, cbImage, cursor))
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return CursorTable::Get().Shared(hInstance, pbGroup, [&] { return cursor; });
}

// The calling thread's cursor.
thread_local HCURSOR t_hCursor = nullptr;
}  // namespace

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    if (lpCursorName == nullptr)
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return hInstance == nullptr ? LoadSystemCursor(lpCursorName) : LoadModuleCursor(hInstance, lpCursorName);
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
    Cursor cursor{};
    return CursorTable::Get().Find(hCursor, cursor) ? TRUE : FALSE;
}
