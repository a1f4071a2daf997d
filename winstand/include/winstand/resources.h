// Stand-in extension: a module's build embeds the standard .res file of its
// resource script (see winstand_embed_resources in winstand/CMakeLists.txt),
// and a static object in the module registers those bytes under the module's
// instance handle while it is loaded. The resource functions read the
// resource directory from them.
#pragma once

#include <stddef.h>

#include "../windef.h"

// Adds the resources of a module: pResFile holds a .res file of cbResFile
// bytes, which must stay valid until WinstandUnregisterResources. FALSE with
// ERROR_INVALID_DATA when the bytes are no well-formed .res file, with
// ERROR_ALREADY_EXISTS when the module has its resources already.
// Thread-safe.
WINSTAND_API BOOL WinstandRegisterResources(HMODULE hModule, const void* pResFile, size_t cbResFile);
// Removes the module's resources.
WINSTAND_API void WinstandUnregisterResources(HMODULE hModule);
