// The road of MsvcCaller.cpp, compiled under Microsoft's calling rules, as
// the GCC-built test program calls it.
#pragma once

#include <cstdint>

#include <wexa/wexa.h>

// Creates a target of the component's factory with the proposed format, sets
// its location, reads its format (stored in *pFormat) and checks the record
// and the object, opens it, writes the PCM in one piece, closes it and gives
// back every reference. Null when every step went as a host expects, else a
// text that names the first step that did not.
extern "C" const char* WxMsvcTargetRoad(IUnknown* pComponent, const SAudioFormat* pProposed, const WXCHAR* pszLocation,
                                        const void* pPcm, int32_t cbPcm, SAudioFormat* pFormat);
