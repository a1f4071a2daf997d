// The tag options of one run: the tags given on the command line, the cover,
// and which tags are written.
#pragma once

#include <cstdint>
#include <filesystem>

#include "tags/ReplayGain.h"
#include "tags/TagSet.h"

struct STagOptions
{
    // The tags given on the command line (texts in UTF-8, no pictures); an
    // absent one is taken from the input file's own tags. The date is a year
    // of 0 ... 9999 or a date that begins with one; the track number is the
    // one a player shows, 1 ... 255, or 0 for none.
    STagSet given;
    // A JPEG or PNG image for the front cover, in place of the input's
    // pictures. Without it the input's own pictures go in, else the cover
    // beside the input (cover.jpg, folder.jpg, front.jpg, ...).
    std::filesystem::path cover;
    // No pictures at all.
    bool bNoCover = false;
    // Leaves the module's file as it is: no ID3v2 tag, only its ID3v1.1 block.
    bool bId3v1Only = false;
    // Leaves out the module's ID3v1.1 block at the file's end (the ID3v2 tag
    // holds everything).
    bool bNoId3v1 = false;
    int iId3v2Version = 4;  // or 3
    // The ReplayGain values computed and written into the ID3v2 tag (in
    // place of the input's own).
    EReplayGain eReplayGain = k_bReplayGainBuilt ? EReplayGain::album : EReplayGain::off;
    // Pictures of more bytes are left out of the ID3v2 tag, with a warning.
    uint64_t nMaxPictureBytes = uint64_t{16} << 20;
};
