// The module's static objects, in the order in which they are built at load;
// unload destroys them in reverse order, whatever their reference counts.
#include <afxwin.h>

#include "MainEnum.h"
#include "Mp3LameApp.h"
#include "target/Mp3TgtFactory.h"

namespace
{
AFX_MODULE_STATE g_moduleState;
CMp3LameApp g_theApp;
CMainEnum g_mainEnum;
CMp3TgtFactory g_mp3TgtFactory;
// Last: the framework's start-up once every static object exists.
CAfxDllStartup g_dllStartup(g_theApp);
}  // namespace

CMainEnum& TheMainEnum()
{
    return g_mainEnum;
}

CMp3TgtFactory& TheMp3TgtFactory()
{
    return g_mp3TgtFactory;
}
