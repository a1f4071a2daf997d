// The about box: the encoder's name and version, the encoder library it is
// based on, and that library's web address as a link. Not localised.
#pragma once

#include <afxwin.h>

#include "HyperLink.h"

class CMp3EncAboutDlg : public CDialog
{
public:
    CMp3EncAboutDlg();

protected:
    // Makes the template's address text the link.
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    CHyperLink m_link;
};
