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
constexpr UINT_PTR k_idEndTimer = 1;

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

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_PROBE_LINK, m_link);
        DDX_CBIndex(pDX, IDC_PROBE_RATE, m_iRate);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Timer messages come once nothing else is waiting: the dialog is
        // on screen by then.
        ::SetTimer(m_hWnd, k_idEndTimer, 10, nullptr);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == k_idEndTimer)
        {
            ::KillTimer(m_hWnd, k_idEndTimer);
            // The child paints (and asks for its colours) before the end.
            ::UpdateWindow(m_hWnd);
            OnOK();
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

    int m_iRate = 1;
    CProbeLink m_link;
};
}  // namespace

// Shows the dialog until it has been on screen; returns DoModal's result.
WX_PROBE_EXPORT int WxProbeShowDialog()
{
    CProbeDlg dlg;
    return static_cast<int>(dlg.DoModal());
}
