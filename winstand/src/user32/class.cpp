// Window classes: the system classes, registration by applications, and
// lookup by name (ignoring case) or atom.
#include <algorithm>
#include <new>

#include <commctrl.h>

#include "controls.h"
#include "wnd.h"

namespace winstand::user
{
namespace
{
struct SystemClass
{
    ATOM atom;  // 0: one from the registration range
    const char* pszName;
    WNDPROC pfnWndProc;
    UINT style;
    int cbWndExtra = 0;  // the dialog class, for one, keeps its data there
};

// Names as Windows reports them through GetClassName. A built-in class comes
// with a row here and its window procedure.
const SystemClass kSystemClasses[] = {
    {0x0080, "Button", ButtonWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW},
    {0x0081, "Edit", TextControlWndProc, CS_DBLCLKS | CS_PARENTDC},
    {0x0082, "Static", TextControlWndProc, CS_DBLCLKS | CS_PARENTDC},
    {0x0083, "ListBox", ListBoxWndProc, CS_DBLCLKS | CS_PARENTDC},
    {0x0085, "ComboBox", ComboBoxWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW},
    {0x8001, "#32769", DefWindowProcA, CS_DBLCLKS},
    {0, WC_TABCONTROLA, winstand::comctl::TabWndProc, CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW},
    {0, WC_HEADERA, winstand::comctl::HeaderWndProc, CS_GLOBALCLASS | CS_DBLCLKS},
    {0, WC_LISTVIEWA, winstand::comctl::ListViewWndProc, CS_GLOBALCLASS | CS_DBLCLKS},
};

bool NameMatches(const WndClass& cls, LPCSTR pszName)
{
    if (IS_INTRESOURCE(pszName))
        return cls.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(pszName));
    return EqualsNoCase(cls.sName.c_str(), pszName);
}

bool ValidName(LPCSTR pszName)
{
    return pszName != nullptr && (IS_INTRESOURCE(pszName) || pszName[0] != '\0');
}
}  // namespace

void WindowTable::RegisterSystemClasses()
{
    for (const SystemClass& sys : kSystemClasses)
    {
        auto pClass = std::make_shared<WndClass>();
        pClass->sName = sys.pszName;
        pClass->pfnWndProc = sys.pfnWndProc;
        pClass->style = sys.style;
        pClass->cbWndExtra = sys.cbWndExtra;
        pClass->bSystem = true;
        pClass->atom = sys.atom;
        AddClass(std::move(pClass));
    }
}

ATOM WindowTable::AddClass(std::shared_ptr<WndClass> pClass)
{
    if (pClass->atom == 0)
    {
        // String atoms are shared by every class of the same name.
        for (const auto& pOther : m_classes)
            if (pOther->atom >= 0xC000 && EqualsNoCase(pOther->sName.c_str(), pClass->sName.c_str()))
                pClass->atom = pOther->atom;
        if (pClass->atom == 0)
            pClass->atom = m_nextAtom == 0 ? 0 : m_nextAtom++;
    }
    const ATOM atom = pClass->atom;
    m_classes.push_back(std::move(pClass));
    return atom;
}

std::shared_ptr<WndClass> WindowTable::FindLocalClass(LPCSTR pszName, HINSTANCE hInstance)
{
    for (const auto& pClass : m_classes)
        if (!pClass->bSystem && pClass->hInstance == hInstance && NameMatches(*pClass, pszName))
            return pClass;
    return nullptr;
}

std::shared_ptr<WndClass> WindowTable::FindClass(LPCSTR pszName, HINSTANCE hInstance)
{
    if (!ValidName(pszName))
        return nullptr;
    if (auto pLocal = FindLocalClass(pszName, hInstance))
        return pLocal;
    for (const auto& pClass : m_classes)
        if (!pClass->bSystem && (pClass->style & CS_GLOBALCLASS) != 0 && NameMatches(*pClass, pszName))
            return pClass;
    for (const auto& pClass : m_classes)
        if (pClass->bSystem && NameMatches(*pClass, pszName))
            return pClass;
    return nullptr;
}

void WindowTable::RemoveClass(const std::shared_ptr<WndClass>& pClass)
{
    std::erase(m_classes, pClass);
}

}  // namespace winstand::user

using namespace winstand::user;

namespace
{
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
        if (table.FindLocalClass(wc.lpszClassName, wc.hInstance) != nullptr)
        {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
        const ATOM atom = table.AddClass(std::move(pClass));
        if (atom == 0)
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return atom;
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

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

ATOM LookupClassInfo(HINSTANCE hInstance, LPCSTR pszName, WNDCLASSEXA& wc)
{
    WindowTable& table = WindowTable::Get();
    auto lock = table.Lock();
    std::shared_ptr<WndClass> pClass = table.FindClass(pszName, hInstance);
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
    std::shared_ptr<WndClass> pClass = lpClassName != nullptr ? table.FindLocalClass(lpClassName, hInstance) : nullptr;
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
    table.RemoveClass(pClass);
    return TRUE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx)
{
    if (lpwcx == nullptr || lpszClass == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WNDCLASSEXA wc{};
    const ATOM atom = LookupClassInfo(hInstance, lpszClass, wc);
    if (atom == 0)
        return FALSE;
    wc.cbSize = lpwcx->cbSize;
    *lpwcx = wc;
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
    if (lpClassName == nullptr || nMaxCount <= 0)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return CopyTruncated(pWnd->pClass->sName, lpClassName, nMaxCount);
}
