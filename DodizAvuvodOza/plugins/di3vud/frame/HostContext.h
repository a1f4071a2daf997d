// The module-wide host context: the host's object through which the module
// asks for host services. No reference is held on it.
#pragma once

#include <wexa/base.h>

IUnknown* GetHostContext();
// The primary object's Init: always replaces the host context, null included.
void ReplaceHostContext(IUnknown* pHostContext);
// The factory's Init: stores the host context only while none is stored.
void StoreHostContextIfNone(IUnknown* pHostContext);
