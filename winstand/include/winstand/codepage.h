// Stand-in extension: the ANSI code page that a locale name (such as
// "de_DE.UTF-8") selects, the way GetACP derives it from the environment.
#pragma once

#include "../windef.h"

WINSTAND_API UINT WinstandCodePageFromLocale(const char* pszLocale);
