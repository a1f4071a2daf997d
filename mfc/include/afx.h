// Core of the MFC-shaped class library: strings and collections.
#pragma once

#include <windows.h>

#include "afxstr.h"
