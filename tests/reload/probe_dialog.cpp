// The probe module's modal dialog: shown on the calling thread and ended by
// itself once it is on screen, after its controls were subclassed, filled
// and painted through the class library, so that the thread holds the
// library's window, GDI and message records when the module is unloaded.
#include <afxwin.h>

#include "probe_dialog.h"

#ifdef _WIN32
#define WX_PROBE_EXPORT extern "C" __declspec(dllexport)
#else
#define WX_PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace
{
// A static in an underlined copy of its font.
class CProbeLink : public CStatic
{
protected:
    void PreSubclassWindow() override
    {
        CStatic::PreSubclassWindow();
        LOGFONTA lf = {};
        CFont* pFont = GetFont();
        if (pFont != nullptr && pFont->GetLogFont(&lf) != 0)
        {
            lf.lfUnderline = TRUE;
            m_fontUnderline.CreateFontIndirect(&lf);
        }
    }
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT)
    {
        if (m_fontUnderline.m_hObject != nullptr)
            pDC->SelectObject(&m_fontUnderline);
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    DECLARE_MESSAGE_MAP()

    CFont m_fontUnderline;
};
BEGIN_MESSAGE_MAP(CProbeLink, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CProbeDlg : public CDialog
{
public:
    CProbeDlg() : CDialog(IDD_PROBE) {}

    // Ends the dialog once it is on screen, after the link asked for its
    // colours as its painting does.
    void FinishWhenShown()
    {
        if (m_hWnd == nullptr || !IsWindowVisible())
            return;
        CClientDC dc(&m_link);
        SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC), reinterpret_cast<LPARAM>(m_link.m_hWnd));
        OnOK();
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_PROBE_LINK, m_link);
        DDX_CBIndex(pDX, IDC_PROBE_RATE, m_iRate);
    }

    int m_iRate = 1;
    CProbeLink m_link;
};

BOOL CALLBACK FinishProbeDialog(HWND hWnd, LPARAM)
{
    if (auto* pDlg = dynamic_cast<CProbeDlg*>(CWnd::FromHandlePermanent(hWnd)))
        pDlg->FinishWhenShown();
    return TRUE;
}

// The thread's timer: looks for the thread's probe dialog while its loop
// waits.
void CALLBACK OnProbeTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), &FinishProbeDialog, 0);
}
}  // namespace

// Shows the dialog until it has been on screen; returns DoModal's result.
WX_PROBE_EXPORT int WxProbeShowDialog()
{
    const UINT_PTR uTimer = ::SetTimer(nullptr, 0, 10, &OnProbeTimer);
    CProbeDlg dlg;
    const int nResult = static_cast<int>(dlg.DoModal());
    ::KillTimer(nullptr, uTimer);
    return nResult;
}
