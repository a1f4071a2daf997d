// The handle table of the window manager and the discarding of a thread's
// windows when the thread ends.
#include <pthread.h>

#include <algorithm>

#include "wndtable.h"

namespace winstand::user
{
namespace
{
constexpr size_t kMaxSlots = 0xFFFF;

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
    return GetCurrentThreadId();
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

HWND WindowTable::InsertDesktop(std::unique_ptr<Wnd> pDesktop)
{
    pDesktop->hParent = nullptr;
    m_hDesktop = Insert(std::move(pDesktop));
    return m_hDesktop;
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

}  // namespace winstand::user
