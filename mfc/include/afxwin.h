// Window-side part of the MFC-shaped class library.
#pragma once

#include "afx.h"
#include "afxmodule.h"
#include "afxwnd.h"
#include "afxctrl.h"
#include "afxdd.h"
#include "afxdlgs.h"
// The GDI classes need gdi32; the build says whether the platform has it
// (WX_MFC_GDI, set by mfc/CMakeLists.txt).
#if WX_MFC_GDI
#include "afxgdi.h"
#endif
