// The module's application object.
#pragma once

#include <afxwin.h>

class CMp3LameApp : public CWinApp
{
public:
    CMp3LameApp();
    BOOL InitInstance() override;
};
