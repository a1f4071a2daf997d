// The module's two exports.
#include <wexa/exports.h>

#include "MainEnum.h"

extern "C" bool WXCALL WEXA_PLUGIN_GetPrimaryAudioObject(IUnknown** ppPrimary)
{
    if (ppPrimary == nullptr)
        return false;
    IAudioComponentW* pPrimary = &TheMainEnum();
    pPrimary->AddRef();
    *ppPrimary = pPrimary;
    return true;
}

extern "C" int32_t WXCALL WEXA_PLUGIN_ReadyToFinish()
{
    // A count of 1, such as the reference handed out above, gives 1; a count of 2 gives 0.
    return TheMainEnum().GetRefCount() < 2 ? 1 : 0;
}
