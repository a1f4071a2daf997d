// The handle table of the window manager, the desktop window, and the
// discarding of a thread's windows when the thread ends.
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "wnd.h"

namespace winstand::user
{
namespace
{
constexpr size_t kMaxSlots = 0xFFFF;
constexpr LONG kScreenWidth = 1024;
constexpr LONG kScreenHeight = 768;

HWND MakeHandle(size_t iSlot, WORD wGeneration)
{
    const uintptr_t value = (static_cast<uintptr_t>(wGeneration) << 16) | static_cast<uintptr_t>(iSlot + 1);
    return reinterpret_cast<HWND>(value);
}

// Discards the thread's windows when a thread that made windows ends: a
// thread key whose value marks a thread that made one. The key goes when the
// library is unloaded, so no thread's end calls into it afterwards; a
// thread_local object with a destructor instead would keep the library (and
// so the module above it) mapped until every such thread had ended.
class ThreadEndWatch
{
public:
    ThreadEndWatch() { m_bHaveKey = pthread_key_create(&m_key, &OnThreadEnd) == 0; }
    ~ThreadEndWatch()
    {
        if (m_bHaveKey)
            pthread_key_delete(m_key);
        m_bHaveKey = false;
    }
    ThreadEndWatch(const ThreadEndWatch&) = delete;
    ThreadEndWatch& operator=(const ThreadEndWatch&) = delete;

    void Watch()
    {
        static int s_iMark = 0;
        if (m_bHaveKey && pthread_getspecific(m_key) == nullptr)
            pthread_setspecific(m_key, &s_iMark);
    }

private:
    static void OnThreadEnd(void* /*pMark*/)
    {
        auto lock = WindowTable::Get().Lock();
        WindowTable::Get().DiscardThread(CurrentThreadId());
    }

    pthread_key_t m_key{};
    bool m_bHaveKey = false;
};

ThreadEndWatch g_threadEndWatch;
}  // namespace

DWORD CurrentThreadId()
{
    static thread_local const DWORD t_dwId = static_cast<DWORD>(syscall(SYS_gettid));
    return t_dwId;
}

void WatchCurrentThread()
{
    g_threadEndWatch.Watch();
}

WindowTable& WindowTable::Get()
{
    // Never destroyed: windows may still be looked up while the process ends.
    static WindowTable* s_pTable = new WindowTable();
    return *s_pTable;
}

WindowTable::WindowTable()
{
    RegisterSystemClasses();
    auto pDesktop = std::make_unique<Wnd>();
    pDesktop->pClass = FindClass(MAKEINTATOM(0x8001), nullptr);
    if (pDesktop->pClass)
    {
        pDesktop->pfnWndProc = pDesktop->pClass->pfnWndProc;
        pDesktop->pClass->nWindows++;
    }
    pDesktop->dwStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    pDesktop->rcWindow = RECT{0, 0, kScreenWidth, kScreenHeight};
    m_hDesktop = Insert(std::move(pDesktop));
}

Wnd* WindowTable::Peek(HWND hWnd)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(hWnd);
    if (value == 0 || value > 0xFFFFFFFFu)
        return nullptr;
    const size_t iSlot = (value & 0xFFFF);
    const WORD wGeneration = static_cast<WORD>(value >> 16);
    if (iSlot == 0 || iSlot > m_slots.size())
        return nullptr;
    Slot& slot = m_slots[iSlot - 1];
    if (slot.pWnd == nullptr || slot.wGeneration != wGeneration)
        return nullptr;
    return slot.pWnd.get();
}

Wnd* WindowTable::Find(HWND hWnd)
{
    Wnd* pWnd = Peek(hWnd);
    if (pWnd == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return pWnd;
}

HWND WindowTable::Insert(std::unique_ptr<Wnd> pWnd)
{
    size_t iSlot;
    if (m_slots.size() < kMaxSlots)
    {
        m_slots.emplace_back();
        iSlot = m_slots.size() - 1;
    }
    else if (m_iNextFree < m_freeSlots.size())
    {
        iSlot = m_freeSlots[m_iNextFree++];
        if (m_iNextFree > 1024 && m_iNextFree * 2 > m_freeSlots.size())
        {
            m_freeSlots.erase(m_freeSlots.begin(), m_freeSlots.begin() + static_cast<ptrdiff_t>(m_iNextFree));
            m_iNextFree = 0;
        }
    }
    else
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Slot& slot = m_slots[iSlot];
    slot.wGeneration = static_cast<WORD>(slot.wGeneration + 1);
    if (slot.wGeneration == 0)
        slot.wGeneration = 1;
    const HWND hWnd = MakeHandle(iSlot, slot.wGeneration);
    pWnd->hWnd = hWnd;
    Wnd* pParent = Peek(pWnd->hParent);
    slot.pWnd = std::move(pWnd);
    if (pParent != nullptr)
    {
        if (pParent->hWnd == m_hDesktop)
            pParent->children.insert(pParent->children.begin(), hWnd);
        else
            pParent->children.push_back(hWnd);
    }
    return hWnd;
}

void WindowTable::Erase(HWND hWnd)
{
    Wnd* pWnd = Peek(hWnd);
    if (pWnd == nullptr)
        return;
    if (Wnd* pParent = Peek(pWnd->hParent))
        std::erase(pParent->children, hWnd);
    if (pWnd->pClass)
        pWnd->pClass->nWindows--;
    // Windows that this one owned lose their owner.
    if (Wnd* pDesktop = Peek(m_hDesktop))
    {
        for (HWND hTop : pDesktop->children)
            if (Wnd* pTop = Peek(hTop); pTop != nullptr && pTop->hOwner == hWnd)
                pTop->hOwner = nullptr;
    }
    const size_t iSlot = (reinterpret_cast<uintptr_t>(hWnd) & 0xFFFF) - 1;
    std::unique_ptr<Wnd> pDoomed = std::move(m_slots[iSlot].pWnd);
    m_freeSlots.push_back(static_cast<WORD>(iSlot));
}

void WindowTable::Discard(HWND hWnd)
{
    Wnd* pWnd = Peek(hWnd);
    if (pWnd == nullptr)
        return;
    const std::vector<HWND> children = pWnd->children;
    for (HWND hChild : children)
        Discard(hChild);
    Erase(hWnd);
}

void WindowTable::DiscardThread(DWORD dwThreadId)
{
    std::vector<HWND> roots;
    for (Slot& slot : m_slots)
    {
        Wnd* pWnd = slot.pWnd.get();
        if (pWnd == nullptr || pWnd->dwThreadId != dwThreadId)
            continue;
        Wnd* pParent = Peek(pWnd->hParent);
        if (pParent == nullptr || pParent->dwThreadId != dwThreadId)
            roots.push_back(pWnd->hWnd);
    }
    for (HWND hRoot : roots)
        Discard(hRoot);
}

void AttachControl(HWND hWnd, std::unique_ptr<ControlData> pData)
{
    WithWnd(hWnd, [&](Wnd& wnd) {
        if (wnd.pControl == nullptr)
            wnd.pControl = std::move(pData);
    });
}

int CopyTruncated(const std::string& s, LPSTR pszDest, int cchMax)
{
    if (pszDest == nullptr || cchMax <= 0)
        return 0;
    const size_t n = std::min(s.size(), static_cast<size_t>(cchMax) - 1);
    std::copy_n(s.data(), n, pszDest);
    pszDest[n] = '\0';
    return static_cast<int>(n);
}

namespace
{
unsigned FoldAscii(char c)
{
    const unsigned u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
}
}  // namespace

int CompareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned ca = FoldAscii(a[i]);
        const unsigned cb = FoldAscii(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualsNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        if (FoldAscii(*a) != FoldAscii(*b))
            return false;
        if (*a == '\0')
            return true;
    }
}

bool HandleControlFont(HWND hWnd, UINT uMsg, WPARAM wParam, LRESULT& lResult)
{
    if (uMsg != WM_SETFONT && uMsg != WM_GETFONT)
        return false;
    lResult = 0;
    return WithControl<ControlData>(hWnd, [&](Wnd&, ControlData& data) {
        if (uMsg == WM_SETFONT)
            data.hFont = reinterpret_cast<HFONT>(wParam);
        else
            lResult = reinterpret_cast<LRESULT>(data.hFont);
    });
}

}  // namespace winstand::user
