// The framework's state for one module (a DLL that links this library), its
// application object, and the switch to the module's state around every call
// that shows a dialog or loads a resource.
#pragma once

#include "afx.h"

class CWinApp;

class AFX_MODULE_STATE
{
public:
    // The module's state is one static object of the module, built before its
    // application object; it registers itself as this module's state.
    AFX_MODULE_STATE();
    ~AFX_MODULE_STATE();
    AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
    AFX_MODULE_STATE& operator=(const AFX_MODULE_STATE&) = delete;

    CWinApp* m_pCurrentWinApp = nullptr;
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
};

// The state of the module that this copy of the library is linked into.
AFX_MODULE_STATE* AfxGetStaticModuleState();
// The state that the calling thread has switched to (the module's own when none).
AFX_MODULE_STATE* AfxGetModuleState();
CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// Switches the calling thread to a module state for the lifetime of the object.
class AFX_MAINTAIN_STATE2
{
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevState = nullptr;
    bool m_bSwitched = false;
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

class CWinApp
{
public:
    explicit CWinApp(LPCSTR pszAppName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();

    CString m_sAppName;
};

// Built as the last static object of a module: once every other static object
// exists, runs the application object's InitInstance, as a DLL's start-up does.
class CAfxDllStartup
{
public:
    explicit CAfxDllStartup(CWinApp& app);
    BOOL m_bInitialised;
};
