// The calling thread's maps from window handles to their objects: the
// permanent objects that callers attached, and the temporary objects that
// FromHandle makes for the other windows.
#include <afxtls.h>
#include <afxwin.h>

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>

namespace
{
enum class EKind
{
    eWnd,
    eButton,
    eStatic,
    eComboBox,
    eListBox,
};

// Folds only ASCII letters, so the result does not depend on the locale: "BUTTON" equals "Button",
// while "Button" and "Buttons" differ at the terminator.
bool EqualsNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; };
        if (fold(*a) != fold(*b))
            return false;
        if (*a == '\0')
            return true;
    }
}

// The control class that matches the window's class.
EKind KindOf(HWND hWnd)
{
    // Holds 31 characters and the terminator. A longer class name is cut off, but still cannot
    // equal one of the short names below.
    char szClass[32];
    if (::GetClassNameA(hWnd, szClass, sizeof(szClass)) <= 0)
        return EKind::eWnd;
    if (EqualsNoCase(szClass, "Button"))
        return EKind::eButton;
    if (EqualsNoCase(szClass, "Static"))
        return EKind::eStatic;
    if (EqualsNoCase(szClass, "ComboBox"))
        return EKind::eComboBox;
    if (EqualsNoCase(szClass, "ListBox"))
        return EKind::eListBox;
    return EKind::eWnd;
}

std::unique_ptr<CWnd> MakeObject(EKind eKind)
{
    switch (eKind)
    {
    case EKind::eButton: return std::make_unique<CButton>();
    case EKind::eStatic: return std::make_unique<CStatic>();
    case EKind::eComboBox: return std::make_unique<CComboBox>();
    case EKind::eListBox: return std::make_unique<CListBox>();
    case EKind::eWnd: break;
    }
    return std::make_unique<CWnd>();
}

// Owns a temporary object and records the kind it was made for, so that a later lookup can tell
// whether it still fits the handle.
struct STempEntry
{
    std::unique_ptr<CWnd> pWnd;
    EKind eKind;
};

// Holds one thread's objects: the permanent ones belong to their callers, the temporary ones to
// the map. A temporary's m_hWnd is cleared before the map drops it, because the destructor of CWnd
// would otherwise destroy a window that the map doesn't own.
class CHandleMap
{
public:
    CHandleMap() = default;
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;
    ~CHandleMap() { DeleteTemporaries(); }

    CWnd* Permanent(HWND hWnd) const
    {
        auto it = m_permanent.find(hWnd);
        return it != m_permanent.end() ? it->second : nullptr;
    }

    CWnd* Temporary(HWND hWnd)
    {
        // The class is read on every call, since Windows may reuse a handle for a window of
        // another class.
        const EKind eKind = KindOf(hWnd);
        auto it = m_temporary.find(hWnd);
        if (it != m_temporary.end())
        {
            // The handle may now name another window: keep the object only
            // while it still fits.
            if (it->second.eKind == eKind && ::IsWindow(hWnd))
                return it->second.pWnd.get();
            // Pointers handed out earlier for this handle become invalid here.
            Free(it);
        }
        // Sweeps before inserting: with the first limit of 64, the 65th object triggers it.
        if (m_temporary.size() >= m_nSweepAt)
            Sweep();
        STempEntry entry{MakeObject(eKind), eKind};
        // The handle is set directly rather than through Attach, which would register the object
        // as permanent.
        entry.pWnd->m_hWnd = hWnd;
        CWnd* pWnd = entry.pWnd.get();
        m_temporary.emplace(hWnd, std::move(entry));
        return pWnd;
    }

    // An existing entry is left alone, so a second object for the same handle gets false.
    bool AddPermanent(HWND hWnd, CWnd* pWnd) { return m_permanent.emplace(hWnd, pWnd).second; }

    void RemovePermanent(HWND hWnd, const CWnd* pWnd)
    {
        auto it = m_permanent.find(hWnd);
        // The comparison keeps an object from removing an entry that belongs to another object
        // with the same handle.
        if (it != m_permanent.end() && it->second == pWnd)
            m_permanent.erase(it);
    }

    void DeleteTemporaries()
    {
        for (auto& [hWnd, entry] : m_temporary)
            entry.pWnd->m_hWnd = nullptr;
        m_temporary.clear();
        m_nSweepAt = kMinSweep;
    }

private:
    static constexpr size_t kMinSweep = 64;

    void Free(std::unordered_map<HWND, STempEntry>::iterator it)
    {
        it->second.pWnd->m_hWnd = nullptr;
        m_temporary.erase(it);
    }

    // Frees the objects of windows that are gone; runs when the map has
    // doubled since the last time, so its cost is spread over the calls.
    void Sweep()
    {
        for (auto it = m_temporary.begin(); it != m_temporary.end();)
        {
            // The next position is taken first because Free invalidates the iterator it erases.
            auto next = std::next(it);
            if (!::IsWindow(it->first))
                Free(it);
            it = next;
        }
        // With 10 survivors the limit stays 64; with 100 it becomes 200.
        m_nSweepAt = std::max(kMinSweep, m_temporary.size() * 2);
    }

    std::unordered_map<HWND, CWnd*> m_permanent;
    std::unordered_map<HWND, STempEntry> m_temporary;
    size_t m_nSweepAt = kMinSweep;
};

constexpr CThreadLocal<CHandleMap> k_threadMaps;

// The calling thread's maps; null when memory is short or the thread ends.
CHandleMap* ThreadMap()
{
    return k_threadMaps.GetData();
}
}  // namespace

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    CHandleMap* pMap = ThreadMap();
    if (pMap == nullptr)
        return nullptr;
    // An attached object takes precedence over a temporary one, so callers get their own derived
    // object back.
    if (CWnd* pWnd = pMap->Permanent(hWnd))
        return pWnd;
    try
    {
        return pMap->Temporary(hWnd);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    // Looks up without creating the thread's maps, and never makes a temporary object.
    CHandleMap* pMap = hWnd != nullptr ? k_threadMaps.GetDataNA() : nullptr;
    return pMap != nullptr ? pMap->Permanent(hWnd) : nullptr;
}

void CWnd::DeleteTempMap()
{
    // Ends the temporary objects that FromHandle gave this thread; pointers to them must not be
    // kept across this call. Attached objects stay.
    if (CHandleMap* pMap = k_threadMaps.GetDataNA())
        pMap->DeleteTemporaries();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // An object holds one window at a time, so it must be detached before it can take another.
    if (hWndNew == nullptr || m_hWnd != nullptr)
        return FALSE;
    try
    {
        CHandleMap* pMap = ThreadMap();
        if (pMap == nullptr || !pMap->AddPermanent(hWndNew, this))
            return FALSE;
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
    // Set only once the map has accepted the entry, so a failed Attach leaves the object
    // unchanged.
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr)
    {
        // Only the calling thread's map is searched, so detach on the thread that attached. The
        // window procedure is left as it is; UnsubclassWindow restores it.
        if (CHandleMap* pMap = k_threadMaps.GetDataNA())
            pMap->RemovePermanent(hWnd, this);
    }
    m_hWnd = nullptr;
    return hWnd;
}
