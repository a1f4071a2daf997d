// Core of the MFC-shaped class library: run-time classes, rectangles,
// strings and collections.
#pragma once

#include <windows.h>

#include "afxobject.h"
#include "afxrect.h"
#include "afxstr.h"

// The type of the dialog init data that the resource compiler writes beside
// a dialog template (the records that fill its combo and list boxes).
#ifndef RT_DLGINIT
#define RT_DLGINIT MAKEINTRESOURCEA(240)
#endif

// The module (of the current module state, then the instance, then the
// process) whose resources hold the named resource; null when none does.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
