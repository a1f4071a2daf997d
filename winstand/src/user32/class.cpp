// Window classes: registration, by the system and by applications, and
// lookup by name (ignoring case) or atom.
#include "class.h"

#include <algorithm>
#include <new>

#include "ansitext.h"

namespace winstand::user
{
namespace
{
// An atom arrives as a small integer in the pointer, so this test must come before anything reads
// pszName as a string.
bool NameMatches(const WndClass& cls, LPCSTR pszName)
{
    if (IS_INTRESOURCE(pszName))
        return cls.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(pszName));
    return EqualsNoCase(cls.sName.c_str(), pszName);
}

// Null passes IS_INTRESOURCE as well, so without its own test it would be looked up as atom 0.
bool ValidName(LPCSTR pszName)
{
    return pszName != nullptr && (IS_INTRESOURCE(pszName) || pszName[0] != '\0');
}

// Requires the table's lock. A class that brings its own atom keeps it; one with atom 0 takes the
// atom of a class with the same name, or else the next free one. If two instances register "Foo"
// and "FOO", both classes get the same atom, so an atom alone does not identify a class.
ATOM AddClass(ClassList& list, std::shared_ptr<WndClass> pClass)
{
    if (pClass->atom == 0)
    {
        // String atoms are shared by every class of the same name.
        for (const auto& pOther : list.classes)
            if (pOther->atom >= 0xC000 && EqualsNoCase(pOther->sName.c_str(), pClass->sName.c_str()))
                pClass->atom = pOther->atom;
        if (pClass->atom == 0)
            pClass->atom = list.nextAtom == 0 ? 0 : list.nextAtom++;
    }
    // Read before the move below, which leaves pClass null.
    const ATOM atom = pClass->atom;
    list.classes.push_back(std::move(pClass));
    return atom;
}

// Requires the table's lock. The instance must match exactly and system classes are passed over,
// so an application can register a class under a system class's name, and that class is then found
// first for its instance.
std::shared_ptr<WndClass> FindLocalClass(const ClassList& list, LPCSTR pszName, HINSTANCE hInstance)
{
    for (const auto& pClass : list.classes)
        if (!pClass->bSystem && pClass->hInstance == hInstance && NameMatches(*pClass, pszName))
            return pClass;
    return nullptr;
}
}  // namespace

void RegisterSystemClass(const SystemClass& sys)
{
    auto pClass = std::make_shared<WndClass>();
    pClass->sName = sys.pszName;
    pClass->pfnWndProc = sys.pfnWndProc;
    pClass->style = sys.style;
    pClass->cbWndExtra = sys.cbWndExtra;
    pClass->hCursor = sys.pszCursor != nullptr ? LoadCursorA(nullptr, sys.pszCursor) : nullptr;
    pClass->bSystem = true;
    pClass->atom = sys.atom;
    // The lock is taken only now, so the cursor is loaded and the record built without holding it.
    auto lock = WindowTable::Get().Lock();
    AddClass(WindowTable::Get().Classes(), std::move(pClass));
}

std::shared_ptr<WndClass> FindClass(WindowTable& table, LPCSTR pszName, HINSTANCE hInstance)
{
    if (!ValidName(pszName))
        return nullptr;
    const ClassList& list = table.Classes();
    if (auto pLocal = FindLocalClass(list, pszName, hInstance))
        return pLocal;
    // A global class matches whatever instance registered it; when several share the name, the one
    // registered first wins.
    for (const auto& pClass : list.classes)
        if (!pClass->bSystem && (pClass->style & CS_GLOBALCLASS) != 0 && NameMatches(*pClass, pszName))
            return pClass;
    for (const auto& pClass : list.classes)
        if (pClass->bSystem && NameMatches(*pClass, pszName))
            return pClass;
    return nullptr;
}

}  // namespace winstand::user

using namespace winstand::user;

namespace
{
// Both public registration functions end here. The checks run in order, so the name's first byte
// is read only once the pointer is known to be neither null nor an atom.
ATOM Register(const WNDCLASSEXA& wc)
{
    if (wc.lpfnWndProc == nullptr || wc.lpszClassName == nullptr || IS_INTRESOURCE(wc.lpszClassName) ||
        wc.lpszClassName[0] == '\0' || wc.cbClsExtra < 0 || wc.cbWndExtra < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    try
    {
        auto pClass = std::make_shared<WndClass>();
        // The name is copied into the record, so the caller's buffer need not outlive the call.
        pClass->sName = wc.lpszClassName;
        pClass->style = wc.style;
        pClass->pfnWndProc = wc.lpfnWndProc;
        pClass->cbClsExtra = wc.cbClsExtra;
        pClass->cbWndExtra = wc.cbWndExtra;
        pClass->hInstance = wc.hInstance;
        pClass->hIcon = wc.hIcon;
        pClass->hCursor = wc.hCursor;
        pClass->hbrBackground = wc.hbrBackground;
        pClass->bHasMenuName = wc.lpszMenuName != nullptr;
        if (wc.lpszMenuName != nullptr && !IS_INTRESOURCE(wc.lpszMenuName))
            pClass->sMenuName = wc.lpszMenuName;
        pClass->hIconSm = wc.hIconSm;

        WindowTable& table = WindowTable::Get();
        auto lock = table.Lock();
        // The search and the insertion happen under one hold of the lock; otherwise two threads
        // could both find the name free and add it twice. Only this instance's own classes count
        // as duplicates, and case is ignored: "FOO" is refused after "Foo".
        if (FindLocalClass(table.Classes(), wc.lpszClassName, wc.hInstance) != nullptr)
        {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
        const ATOM atom = AddClass(table.Classes(), std::move(pClass));
        if (atom == 0)
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return atom;
    }
    catch (const std::bad_alloc&)
    {
        // Caught here so that no C++ exception leaves through the WINAPI functions.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

// Leaves cbSize to the caller. The class name is handed back as it was asked for, so a lookup by
// atom returns the atom, while a menu name points into the class record and lasts no longer than
// that record.
void FillClassInfo(const WndClass& cls, LPCSTR pszAskedName, WNDCLASSEXA& wc)
{
    wc.style = cls.style;
    wc.lpfnWndProc = cls.pfnWndProc;
    wc.cbClsExtra = cls.cbClsExtra;
    wc.cbWndExtra = cls.cbWndExtra;
    wc.hInstance = cls.bSystem ? nullptr : cls.hInstance;
    wc.hIcon = cls.hIcon;
    wc.hCursor = cls.hCursor;
    wc.hbrBackground = cls.hbrBackground;
    wc.lpszMenuName = cls.bHasMenuName ? cls.sMenuName.c_str() : nullptr;
    wc.lpszClassName = pszAskedName;
    wc.hIconSm = cls.hIconSm;
}

// Takes the lock that FindClass requires and fills wc before releasing it. On failure it sets the
// last error, returns 0 and leaves wc untouched.
ATOM LookupClassInfo(HINSTANCE hInstance, LPCSTR pszName, WNDCLASSEXA& wc)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    std::shared_ptr<WndClass> pClass = FindClass(table, pszName, hInstance);
    if (pClass == nullptr)
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return 0;
    }
    FillClassInfo(*pClass, pszName, wc);
    return pClass->atom;
}
}  // namespace

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass)
{
    if (lpWndClass == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // WNDCLASSA has no small icon; zeroing the structure leaves hIconSm null for Register.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = lpWndClass->style;
    wc.lpfnWndProc = lpWndClass->lpfnWndProc;
    wc.cbClsExtra = lpWndClass->cbClsExtra;
    wc.cbWndExtra = lpWndClass->cbWndExtra;
    wc.hInstance = lpWndClass->hInstance;
    wc.hIcon = lpWndClass->hIcon;
    wc.hCursor = lpWndClass->hCursor;
    wc.hbrBackground = lpWndClass->hbrBackground;
    wc.lpszMenuName = lpWndClass->lpszMenuName;
    wc.lpszClassName = lpWndClass->lpszClassName;
    return Register(wc);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass)
{
    if (lpWndClass == nullptr || lpWndClass->cbSize != sizeof(WNDCLASSEXA))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*lpWndClass);
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    // Only the instance's own classes are searched, so a system class or another instance's global
    // class is reported as not existing.
    std::shared_ptr<WndClass> pClass =
        lpClassName != nullptr ? FindLocalClass(table.Classes(), lpClassName, hInstance) : nullptr;
    if (pClass == nullptr)
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (pClass->nWindows > 0)
    {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // Compares pointers, so only this record goes, even if others share its name or atom. The
    // local pClass keeps the record alive until the function returns.
    std::erase(table.Classes().classes, pClass);
    return TRUE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx)
{
    if (lpwcx == nullptr || lpszClass == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Filled locally first, so a failed lookup leaves the caller's structure as it was.
    WNDCLASSEXA wc{};
    const ATOM atom = LookupClassInfo(hInstance, lpszClass, wc);
    if (atom == 0)
        return FALSE;
    // Carries the caller's cbSize over, since the assignment of the whole structure would
    // otherwise overwrite it with 0.
    wc.cbSize = lpwcx->cbSize;
    *lpwcx = wc;
    // The atom is nonzero here, so it also serves as TRUE.
    return atom;
}

BOOL WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass)
{
    if (lpWndClass == nullptr || lpClassName == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WNDCLASSEXA wc{};
    const ATOM atom = LookupClassInfo(hInstance, lpClassName, wc);
    if (atom == 0)
        return FALSE;
    // Copied field by field because WNDCLASSA lacks cbSize and hIconSm.
    lpWndClass->style = wc.style;
    lpWndClass->lpfnWndProc = wc.lpfnWndProc;
    lpWndClass->cbClsExtra = wc.cbClsExtra;
    lpWndClass->cbWndExtra = wc.cbWndExtra;
    lpWndClass->hInstance = wc.hInstance;
    lpWndClass->hIcon = wc.hIcon;
    lpWndClass->hCursor = wc.hCursor;
    lpWndClass->hbrBackground = wc.hbrBackground;
    lpWndClass->lpszMenuName = wc.lpszMenuName;
    lpWndClass->lpszClassName = wc.lpszClassName;
    return atom;
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    Wnd* pWnd = table.Find(hWnd);
    if (pWnd == nullptr)
        return 0;
    // Checked after the window, so an unknown handle returns 0 without this error being set.
    if (lpClassName == nullptr || nMaxCount <= 0)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Gives the name as the class was registered, whatever case or atom the window was created
    // with. The copy is made under the lock, while the window's record cannot change.
    return CopyTruncated(pWnd->pClass->sName, lpClassName, nMaxCount);
}
