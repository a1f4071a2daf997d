// The Win32 subset that the stand-in provides.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "guiddef.h"
#include "unknwn.h"
#include "winbase.h"
#include "minwinbase.h"
#include "handleapi.h"
#include "fileapi.h"
#include "winreg.h"
#include "winnls.h"
#include "libloaderapi.h"
#include "wingdi.h"
#include "winuser.h"
#include "shellapi.h"
