/*
 * Passes a settings record to an encoder through the call table, then initialises it under one
 * lock shared by all handles.
 */
#include "Mp3EncSettings.h"

#include <mutex>

namespace
{
// Variable bitrate always uses this algorithm.
constexpr vbr_mode k_eVbrAlgorithm = vbr_rh;

std::mutex g_initParamsLock;
}  // namespace

bool ApplyMp3EncSet(const SLameApi& lame, lame_t hEncoder, const SMp3EncSet& settings)
{
    lame.pfnSetQuality(hEncoder, settings.iQuality);
    lame.pfnSetMode(hEncoder, static_cast<MPEG_mode>(settings.ChannelMode));
    // Mode 0 sends only iCBR; any other value sends the algorithm and iVBR instead.
    if (settings.eBitrateMode == 0)
    {
        lame.pfnSetBrate(hEncoder, settings.iCBR);
    }
    else
    {
        lame.pfnSetVBR(hEncoder, k_eVbrAlgorithm);
        lame.pfnSetVBRq(hEncoder, settings.iVBR);
    }
    lame.pfnSetOriginal(hEncoder, settings.bOriginal);
    lame.pfnSetExtension(hEncoder, settings.bPrivate);
    lame.pfnSetCopyright(hEncoder, settings.bCopyright);
    lame.pfnSetErrorProtection(hEncoder, settings.bWriteCRC);
    const std::lock_guard<std::mutex> lock(g_initParamsLock);
    // The setters' results are dropped, so only -1 here counts as rejection.
    return lame.pfnInitParams(hEncoder) != -1;
}
