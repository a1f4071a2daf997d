/*
 * Tracks which module state is in force: the module's own, registered by the AFX_MODULE_STATE
 * constructor, unless the calling thread has switched to another. The getters look at the thread's
 * switch first and then at the module's own state. AFX_MAINTAIN_STATE2 sets the switch for a scope
 * and puts the earlier one back. CWinApp enters itself in the module's own state, so that state
 * must be constructed before the application object.
 */
#include <afxtls.h>
#include <afxwin.h>

namespace
{
// This module's framework state (the library is linked into each module).
AFX_MODULE_STATE* g_pStaticModuleState = nullptr;
// The state a thread has switched to; null means the module's own.
struct SModuleStateSwitch
{
    AFX_MODULE_STATE* pCurrent = nullptr;
};
constexpr CThreadLocal<SModuleStateSwitch> k_threadSwitch;

HINSTANCE InstanceOfThisModule()
{
    HMODULE hModule = nullptr;
    // Looks the module up by an address inside it, so a DLL gets its own handle and not the
    // program's. The reference count stays as it is, so nobody has to free the handle.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&InstanceOfThisModule), &hModule);
    return hModule;
}
}  // namespace

AFX_MODULE_STATE::AFX_MODULE_STATE()
    : m_hCurrentInstanceHandle(InstanceOfThisModule()), m_hCurrentResourceHandle(m_hCurrentInstanceHandle)
{
    g_pStaticModuleState = this;
}

AFX_MODULE_STATE::~AFX_MODULE_STATE()
{
    if (g_pStaticModuleState == this)
        g_pStaticModuleState = nullptr;
}

AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    return g_pStaticModuleState;
}

AFX_MODULE_STATE* AfxGetModuleState()
{
    const SModuleStateSwitch* pSwitch = k_threadSwitch.GetDataNA();
    return pSwitch != nullptr && pSwitch->pCurrent != nullptr ? pSwitch->pCurrent : g_pStaticModuleState;
}

CWinApp* AfxGetApp()
{
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    return pState != nullptr ? pState->m_pCurrentWinApp : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    return pState != nullptr ? pState->m_hCurrentInstanceHandle : InstanceOfThisModule();
}

HINSTANCE AfxGetResourceHandle()
{
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    return pState != nullptr ? pState->m_hCurrentResourceHandle : InstanceOfThisModule();
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState)
{
    // Without memory for the thread's record nothing is switched, and the
    // module's own state stays in force.
    SModuleStateSwitch* pSwitch = k_threadSwitch.GetData();
    if (pSwitch == nullptr)
        return;
    m_bSwitched = true;
    // May be null, meaning no switch. Scopes nest: with A outside and B inside, the end of B
    // brings back A, and the end of A brings back null.
    m_pPrevState = pSwitch->pCurrent;
    pSwitch->pCurrent = pNewState;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2()
{
    if (!m_bSwitched)
        return;
    if (SModuleStateSwitch* pSwitch = k_threadSwitch.GetDataNA())
        pSwitch->pCurrent = m_pPrevState;
}

CWinApp::CWinApp(LPCSTR pszAppName) : m_sAppName(pszAppName)
{
    // The module's own state, not the current one: a switch on this thread must not put the
    // application into another module's state.
    if (AFX_MODULE_STATE* pState = AfxGetStaticModuleState())
        pState->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp()
{
    AFX_MODULE_STATE* pState = AfxGetStaticModuleState();
    if (pState != nullptr && pState->m_pCurrentWinApp == this)
        pState->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

CAfxDllStartup::CAfxDllStartup(CWinApp& app) : m_bInitialised(app.InitInstance()) {}
