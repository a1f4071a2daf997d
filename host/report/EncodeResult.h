// What came of one input: the file written and what it holds, or why
// nothing was written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wexa/wexa.h>

#include "platform/ExitStatus.h"
#include "report/Mp3Header.h"

struct SEncodeResult
{
    bool bSucceeded = false;
    bool bStopped = false;               // ended by a stop request
    std::string sError;                  // one line, without program and input name
    EExitStatus eCause = k_iExitFailed;  // what sError is about
    std::vector<std::string> aWarnings;  // one line each, for a file written all the same
    std::vector<std::string> aNotes;     // one line each, for -v: how a tag was read, a mode left out
    SAudioFormat format{};               // what the target took
    std::optional<SMp3Facts> file;       // what the written file holds
    std::string sTagsWritten;            // "ID3v2.4 tag with 1 picture(s) and ID3v1.1 block", for -v
    SMp3EncSet settings{};               // the settings of the target at Open
    int64_t nFrames = 0;                 // frames written, at format.iSampleRate
    std::optional<uintmax_t> nBytes;     // size of the finished file; none for a stream
};
