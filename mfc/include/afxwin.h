// Window-side part of the MFC-shaped class library.
#pragma once

#include "afx.h"
#include "afxmodule.h"
#include "afxwnd.h"
#include "afxctrl.h"
#include "afxdd.h"
#include "afxdlgs.h"
#include "afxgdi.h"
