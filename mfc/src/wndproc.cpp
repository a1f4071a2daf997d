// Message dispatch: AfxWndProc, the message maps' search through the base
// classes, reflection to the controls' objects, and the default procedure.
#include <afxtls.h>
#include <afxwin.h>

namespace
{
// The message that the calling thread's innermost AfxWndProc handles, for
// Default(). Each AfxWndProc keeps the one it interrupts on its stack.
struct SMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
struct SCurrentMessage
{
    // Points into the stack frame of the running AfxWndProc; null when the thread is handling no
    // message.
    const SMessage* pMsg = nullptr;
};
constexpr CThreadLocal<SCurrentMessage> k_threadMessage;

// The first entry of the map or its bases' maps for the message, code and id.
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID)
{
    // Goes from the derived class towards the base, so a derived entry hides a base entry for the
    // same message.
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr)
    {
        // An entry with a null pfnCall ends each table; a table without one would be read past its
        // end.
        for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->pfnCall != nullptr; ++p)
        {
            // The id range includes both ends: 100 to 105 accepts 103. Messages without an id are
            // searched with 0, so their entries must cover 0.
            if (p->nMessage == nMessage && p->nCode == nCode && p->nID <= nID && nID <= p->nLastID)
                return p;
        }
    }
    return nullptr;
}

bool IsCtlColor(UINT message)
{
    // Relies on the seven colour messages having consecutive numbers, 0x0132 to 0x0138.
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}
}  // namespace

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    // The root map holds only the end entry and names no base, so every search that reaches it
    // stops here.
    static constexpr AFX_MSGMAP_ENTRY s_messageEntries[] = {{0, 0, 0, 0, nullptr}};
    static constexpr AFX_MSGMAP s_messageMap = {nullptr, &s_messageEntries[0]};
    return &s_messageMap;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Temporary objects never receive messages; only attached ones are looked up.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    const SMessage msg = {message, wParam, lParam};
    SCurrentMessage* pState = k_threadMessage.GetData();
    // A handler may send further messages that re-enter this function, so the outer message is
    // kept and put back afterwards.
    const SMessage* pPrevious = pState != nullptr ? pState->pMsg : nullptr;
    if (pState != nullptr)
        pState->pMsg = &msg;
    // The object isn't used after this call, since a PostNcDestroy override may have deleted it.
    const LRESULT lResult = pWnd->WindowProc(message, wParam, lParam);
    // The state is looked up again: the thread's record may have been
    // rebuilt while the message ran.
    if (SCurrentMessage* pAfter = k_threadMessage.GetDataNA())
        pAfter->pMsg = pPrevious;
    return lResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // FALSE means unhandled: the default procedure runs and its result replaces whatever the
    // handler stored.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = 0;
    if (message == WM_COMMAND)
        return OnCommand(wParam, lParam);
    if (message == WM_NCDESTROY)
    {
        // Handled ahead of the message map, so an entry for WM_NCDESTROY is not consulted. The
        // object may be gone on return.
        OnNcDestroy();
        return TRUE;
    }
    UINT nEntryMessage = message;
    if (IsCtlColor(message))
    {
        // For the colour messages lParam is the control's handle; its object gets the first chance
        // to answer.
        CWnd* pChild = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        if (pChild != nullptr && pChild != this && pChild->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
        // All seven messages share one map entry for the parent, while the handler still receives
        // the original message number.
        nEntryMessage = WM_CTLCOLOR;
    }
    const AFX_MSGMAP_ENTRY* pEntry = FindEntry(GetMessageMap(), nEntryMessage, 0, 0);
    return pEntry != nullptr && pEntry->pfnCall(this, message, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND hCtl = reinterpret_cast<HWND>(lParam);
    // Commands from menus and accelerators carry no control handle and go straight to the map.
    if (hCtl != nullptr)
    {
        CWnd* pChild = FromHandlePermanent(hCtl);
        LRESULT lResult = 0;
        if (pChild != nullptr && pChild != this && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, &lResult))
            return TRUE;
    }
    // The high word is the notification code and the low word the id: 0x000103E8 is code 1 from id
    // 1000.
    const AFX_MSGMAP_ENTRY* pEntry = FindEntry(GetMessageMap(), WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
    LRESULT lResult = 0;
    return pEntry != nullptr && pEntry->pfnCall(this, WM_COMMAND, wParam, lParam, &lResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND)
    {
        // The added base keeps reflected notifications apart from commands sent to the control
        // itself. The id is 0 because the control is already known.
        const AFX_MSGMAP_ENTRY* pEntry = FindEntry(GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
        return pEntry != nullptr && pEntry->pfnCall(this, message, wParam, lParam, pResult);
    }
    if (IsCtlColor(message))
    {
        const AFX_MSGMAP_ENTRY* pEntry = FindEntry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
        // The handler gets the control type in place of the handle: WM_CTLCOLORSTATIC gives 0x0138
        // - 0x0132 = 6.
        return pEntry != nullptr &&
               pEntry->pfnCall(this, message, wParam, static_cast<LPARAM>(message - WM_CTLCOLORMSGBOX), pResult);
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window falls back on its former procedure, which keeps a standard control's
    // behaviour.
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Repeats the current message with the parameters it arrived with, whatever the handler was
    // passed. Outside a message it returns 0.
    const SCurrentMessage* pState = k_threadMessage.GetDataNA();
    if (pState == nullptr || pState->pMsg == nullptr)
        return 0;
    const SMessage& msg = *pState->pMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

void CWnd::OnNcDestroy()
{
    // The window's own procedure runs first; then the window gets it back
    // unless someone replaced AfxWndProc meanwhile.
    const LONG_PTR lProc = ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC);
    // Must run while m_pfnSuper and m_hWnd are still set, as DefWindowProc needs both.
    Default();
    if (m_pfnSuper != nullptr && ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == lProc)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    // Comes last because an override may delete the object.
    PostNcDestroy();
}

void CWnd::PostNcDestroy() {}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}
