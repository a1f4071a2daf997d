/*
 * Supplies the MFC application object, whose start-up always reports success.
 */
#include "Mp3LameApp.h"

CMp3LameApp::CMp3LameApp() : CWinApp(nullptr) {}

BOOL CMp3LameApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}
