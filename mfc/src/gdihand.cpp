// The calling thread's maps from GDI handles and device contexts to their
// objects: the permanent ones (Attach) and the library's temporaries, one
// per handle and class asked for.
#include <afxgdi.h>
#include <afxtls.h>

#include <memory>
#include <new>
#include <unordered_map>

namespace
{
// Owns the temporary objects made for handles that have no matching permanent object. Asking twice
// for a handle gives the same object until Clear destroys them all.
template <class TObject, class THandle>
class CTempMap
{
public:
    CTempMap() = default;
    CTempMap(const CTempMap&) = delete;
    CTempMap& operator=(const CTempMap&) = delete;
    ~CTempMap() { Clear(); }

    // The temporary of the handle; null when memory is short.
    TObject* Get(THandle h)
    {
        auto it = m_map.find(h);
        if (it != m_map.end())
            return it->second.get();
        try
        {
            auto pObject = std::make_unique<TObject>();
            Handle(*pObject) = h;
            TObject* p = pObject.get();
            m_map.emplace(h, std::move(pObject));
            return p;
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
    }

    // Temporaries own nothing: their handles are cleared before they go.
    void Clear()
    {
        // The destructor of CGdiObject deletes whatever handle is still set, which would destroy
        // GDI objects that belong to others. With null handles the destructors also stay away from
        // the maps, which may be on their way out themselves.
        for (auto& [h, pObject] : m_map)
            Handle(*pObject) = nullptr;
        m_map.clear();
    }

private:
    static auto& Handle(CGdiObject& o) { return o.m_hObject; }
    static auto& Handle(CDC& o) { return o.m_hDC; }

    std::unordered_map<THandle, std::unique_ptr<TObject>> m_map;
};

// The temporaries are kept apart by class, so one handle can have a CGdiObject and a CFont at the
// same time. The permanent maps hold plain pointers and own nothing.
struct SGdiMaps
{
    std::unordered_map<HGDIOBJ, CGdiObject*> permanent;
    CTempMap<CGdiObject, HGDIOBJ> objects;
    CTempMap<CFont, HGDIOBJ> fonts;
    CTempMap<CBrush, HGDIOBJ> brushes;
    std::unordered_map<HDC, CDC*> permanentDCs;
    CTempMap<CDC, HDC> dcs;
};

// Each thread has its own maps, so an object must be detached on the thread that attached it for
// its entry to be found.
constexpr CThreadLocal<SGdiMaps> k_threadGdiMaps;

// The handle's permanent object when it is of class T, else its temporary T.
template <class T>
T* FromHandleAs(HGDIOBJ hObject, const CRuntimeClass* pClass, CTempMap<T, HGDIOBJ> SGdiMaps::*pTemps)
{
    if (hObject == nullptr)
        return nullptr;
    SGdiMaps* pMaps = k_threadGdiMaps.GetData();
    if (pMaps == nullptr)
        return nullptr;
    auto it = pMaps->permanent.find(hObject);
    // A handle attached to a CBrush and asked for as CGdiObject gives that CBrush. Asked for as
    // CFont it gives a temporary CFont, since the cast would be wrong.
    if (it != pMaps->permanent.end() && it->second->IsKindOf(pClass))
        return static_cast<T*>(it->second);
    return (pMaps->*pTemps).Get(hObject);
}

template <class TMap, class THandle, class TObject>
bool AddPermanent(TMap SGdiMaps::*pMap, THandle h, TObject* pObject)
{
    SGdiMaps* pMaps = k_threadGdiMaps.GetData();
    if (pMaps == nullptr)
        return false;
    try
    {
        // An existing entry is not replaced, so a handle has at most one permanent object per
        // thread and a second Attach fails.
        return (pMaps->*pMap).emplace(h, pObject).second;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

template <class TMap, class THandle, class TObject>
void RemovePermanent(TMap SGdiMaps::*pMap, THandle h, const TObject* pObject)
{
    // Does not create the maps: without them there is nothing to remove, and this also runs from
    // destructors.
    SGdiMaps* pMaps = k_threadGdiMaps.GetDataNA();
    if (pMaps == nullptr)
        return;
    auto it = (pMaps->*pMap).find(h);
    // The entry goes only if it is this object's own, not that of another object registered for
    // the same handle value.
    if (it != (pMaps->*pMap).end() && it->second == pObject)
        (pMaps->*pMap).erase(it);
}
}  // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return FromHandleAs(hObject, RUNTIME_CLASS(CGdiObject), &SGdiMaps::objects);
}

CFont* CFont::FromHandle(HFONT hFont)
{
    return FromHandleAs(static_cast<HGDIOBJ>(hFont), RUNTIME_CLASS(CFont), &SGdiMaps::fonts);
}

CBrush* CBrush::FromHandle(HBRUSH hBrush)
{
    return FromHandleAs(static_cast<HGDIOBJ>(hBrush), RUNTIME_CLASS(CBrush), &SGdiMaps::brushes);
}

void CGdiObject::DeleteTempMap()
{
    // Every temporary pointer that FromHandle gave out on this thread is dangling after this,
    // those to device contexts included.
    if (SGdiMaps* pMaps = k_threadGdiMaps.GetDataNA())
    {
        pMaps->objects.Clear();
        pMaps->fonts.Clear();
        pMaps->brushes.Clear();
        pMaps->dcs.Clear();
    }
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // The map entry is made before the member is set, so a failed Attach leaves the object as it
    // was. An object that already holds a handle refuses a new one.
    if (hObject == nullptr || m_hObject != nullptr || !AddPermanent(&SGdiMaps::permanent, hObject, this))
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    // The handle passes to the caller, who must now delete it; the object is empty and can be
    // attached again.
    HGDIOBJ hObject = m_hObject;
    if (hObject != nullptr)
        RemovePermanent(&SGdiMaps::permanent, hObject, this);
    m_hObject = nullptr;
    return hObject;
}

CDC* CDC::FromHandle(HDC hDC)
{
    if (hDC == nullptr)
        return nullptr;
    SGdiMaps* pMaps = k_threadGdiMaps.GetData();
    if (pMaps == nullptr)
        return nullptr;
    auto it = pMaps->permanentDCs.find(hDC);
    // No class check as for the GDI objects: the map holds CDC pointers and CDC is all that is
    // asked for.
    if (it != pMaps->permanentDCs.end())
        return it->second;
    return pMaps->dcs.Get(hDC);
}

void CDC::DeleteTempMap()
{
    if (SGdiMaps* pMaps = k_threadGdiMaps.GetDataNA())
        pMaps->dcs.Clear();
}

BOOL CDC::Attach(HDC hDC)
{
    if (hDC == nullptr || m_hDC != nullptr || !AddPermanent(&SGdiMaps::permanentDCs, hDC, this))
        return FALSE;
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    if (hDC != nullptr)
        RemovePermanent(&SGdiMaps::permanentDCs, hDC, this);
    m_hDC = nullptr;
    return hDC;
}

CDC* AfxDCFromHandle(HDC hDC)
{
    return CDC::FromHandle(hDC);
}
