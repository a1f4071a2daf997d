// The module's two exports, for a host that looks them up by name.
#pragma once

#include "base.h"

#define WX_EXPORT_GET_PRIMARY_AUDIO_OBJECT "WEXA_PLUGIN_GetPrimaryAudioObject"
#define WX_EXPORT_READY_TO_FINISH "WEXA_PLUGIN_ReadyToFinish"

// Stores the primary object with one reference; false for a null out-pointer.
typedef bool(WXCALL* PFN_WEXA_PLUGIN_GetPrimaryAudioObject)(IUnknown** ppPrimary);
// 1 when the module may be unloaded, else 0.
typedef int32_t(WXCALL* PFN_WEXA_PLUGIN_ReadyToFinish)();

// The exports themselves, as the module defines them (a host that loads the
// module at run time uses the pointer types above). Any thread; the primary
// object lives until the module is unloaded.
extern "C" bool WXCALL WEXA_PLUGIN_GetPrimaryAudioObject(IUnknown** ppPrimary);
extern "C" int32_t WXCALL WEXA_PLUGIN_ReadyToFinish();

// Module file name without folder.
#ifdef _WIN32
#define WX_MODULE_FILE_NAME "di3vud.dll"
#else
#define WX_MODULE_FILE_NAME "di3vud.so"
#endif
