// The interfaces of one of the module's MP3 targets that the host drives.
#pragma once

#include <string>

#include <wexa/wexa.h>

#include <wexa/comptr.h>

struct STarget
{
    TComPtr<IUnknown> pUnknown;
    TComPtr<IURLHolderW> pLocation;
    TComPtr<IAudioRawWriter> pWriter;
    TComPtr<IProcess> pProcess;
    TComPtr<IInfoWriterW> pInfo;
    TComPtr<ICommentW> pComment;
    TComPtr<ITrackNumber> pTrack;
    TComPtr<IGetMp3EncSet> pSettings;

    // Asks pUnknown for the others. Empty, or the name of the first interface
    // the target lacks.
    std::string Query();
};

// " (module status 0x80000003: text)" for a status the module handed out.
std::string StatusSuffix(IStatus* pStatus);
