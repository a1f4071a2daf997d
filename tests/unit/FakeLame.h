// A recording stand-in for the encoder library: every call is logged as text,
// encoding produces one output byte per 16 input frames, and the results of
// initialisation and of the summary frame can be steered.
#pragma once

#include <string>
#include <vector>

#include "target/LameApi.h"

struct SFakeLameState
{
    std::vector<std::string> calls;
    std::vector<short> samples;  // every sample handed to the encoder, in order
    int iInitParamsResult = 0;
    bool bInitFails = false;
    int iEncodeResult = 0;  // when not 0, returned instead of a byte count
    std::string summaryFrame = "SUMF";
    int iFlushBytes = 10;
};

// The one recording state (tests run one at a time).
SFakeLameState& FakeLame();
void ResetFakeLame();
const SLameApi& FakeLameApi();
// Calls whose text begins with the prefix.
std::vector<std::string> FakeLameCalls(const std::string& sPrefix);
