// Hands a settings record to an encoder handle, in the one order the encoder
// is always configured in.
#pragma once

#include <wexa/mp3encset.h>

#include "LameApi.h"

// Sets the record's parameters on the handle and initialises the encoder.
// Every value goes to the encoder unchanged; false when the encoder rejects
// its parameters. Initialisations are serialised: the encoder library
// rewrites process-wide tables there.
bool ApplyMp3EncSet(const SLameApi& lame, lame_t hEncoder, const SMp3EncSet& settings);
