// The loadable part with FFmpeg's decoders (MediaDecoder.h), loaded the first
// time an input needs it and kept for the rest of the run: a run whose inputs
// libsndfile reads loads none of FFmpeg's libraries.
#pragma once

#include <memory>
#include <string>

#include "input/MediaDecoder.h"

// Where the program finds the part: installed, in the module's folder under
// lib; in a build tree beside the program.
std::string MediaPartPath();

// A new decoder of the part, which the first call loads (once, whichever of
// the encoding threads comes first). Null with one line when the part cannot
// be loaded: "needs FFmpeg's decoders, which this installation lacks
// (di3vud-host-media.so: " and the loader's reason ")".
std::unique_ptr<IMediaDecoder> NewMediaDecoder(std::string& sError);
