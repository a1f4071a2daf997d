// The module's composition root: its static objects, in the order in which
// they are built at load (unload destroys them in reverse order, whatever
// their reference counts), and the components its primary object lists.
#include <afxwin.h>

#include "frame/MainEnum.h"
#include "frame/ModuleComponents.h"
#include "frame/Mp3LameApp.h"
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

int32_t ModuleComponentCount()
{
    return 1;
}

IAudioComponent* ModuleComponent(int32_t iIndex)
{
    return iIndex == 0 ? g_mp3TgtFactory.AsAudioComponent() : nullptr;
}
