/*
 * Binds the link member to the template's control; the first exchange subclasses it, which
 * triggers the link's setup.
 */
#include "Mp3EncAboutDlg.h"

#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CMp3EncAboutDlg, CDialog)
END_MESSAGE_MAP()

CMp3EncAboutDlg::CMp3EncAboutDlg() : CDialog(IDD_MP3ENC_ABOUT, nullptr) {}

void CMp3EncAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINK, m_link);
}
