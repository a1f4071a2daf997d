// The encoder library's functions that a target calls, as one table, so that
// the exact call sequence can be observed by a recording stand-in in tests.
#pragma once

#include <cstddef>

#include <lame/lame.h>

struct SLameApi
{
    lame_t (*pfnInit)();
    int (*pfnSetInSamplerate)(lame_t, int);
    int (*pfnSetNumChannels)(lame_t, int);
    int (*pfnSetQuality)(lame_t, int);
    int (*pfnSetMode)(lame_t, MPEG_mode);
    int (*pfnSetBrate)(lame_t, int);
    int (*pfnSetVBR)(lame_t, vbr_mode);
    int (*pfnSetVBRq)(lame_t, int);
    int (*pfnSetOriginal)(lame_t, int);
    int (*pfnSetExtension)(lame_t, int);
    int (*pfnSetCopyright)(lame_t, int);
    int (*pfnSetErrorProtection)(lame_t, int);
    int (*pfnInitParams)(lame_t);
    int (*pfnEncodeBufferInterleaved)(lame_t, short int pcm[], int nFrames, unsigned char* pOut, int cbOut);
    int (*pfnEncodeFlush)(lame_t, unsigned char* pOut, int cbOut);
    size_t (*pfnGetLametagFrame)(const lame_global_flags*, unsigned char* pOut, size_t cbOut);
    int (*pfnClose)(lame_t);
};

// libmp3lame itself.
const SLameApi& RealLameApi();
