// Window classes: lookup by name (ignoring case) or atom, and the classes
// that the system provides.
#pragma once

#include <windows.h>

#include <memory>

#include "wndtable.h"

namespace winstand::user
{

// A class that the system provides: every instance finds it, after its own
// local classes and the global ones of applications.
struct SystemClass
{
    ATOM atom;            // 0: one from the range of string atoms
    const char* pszName;  // as GetClassName reports it
    WNDPROC pfnWndProc;
    UINT style;
    int cbWndExtra = 0;
    LPCSTR pszCursor = IDC_ARROW;  // the class cursor, one of the system's
};

// Adds a system class; user32 and comctl32 add theirs when the stand-in is
// loaded. Takes the table's lock.
void RegisterSystemClass(const SystemClass& sys);

// The class that CreateWindowEx finds for the name or atom and instance:
// the instance's local class, else a global one, else a system class; null
// when there is none. Requires the table's lock.
std::shared_ptr<WndClass> FindClass(WindowTable& table, LPCSTR pszName, HINSTANCE hInstance);

}  // namespace winstand::user
