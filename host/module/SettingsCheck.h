// The encoder settings of a target in words, and the stored values that are
// out of range, each with what the encoder used in its place.
#pragma once

#include <string>
#include <vector>

#include <wexa/mp3encset.h>

#include "report/Mp3Header.h"

// One text per value out of range, such as "the stored constant bitrate 999
// kbit/s is out of range; the encoder used 320 kbit/s". pFile, the written
// file, tells what the encoder made of the bitrate and channel mode.
std::vector<std::string> OutOfRangeSettings(const SMp3EncSet& settings, const SMp3Facts* pFile);

// The settings in words: "quality 5 (good/fast), constant 128 kbit/s, joint
// stereo, original off, private off, copyright off, CRC off, padding no".
std::string DescribeSettings(const SMp3EncSet& settings);

// True for the bitrates of MPEG-1 layer III (32 ... 320 kbit/s).
bool IsMp3Bitrate(int iKbps);
// The MPEG-1 layer III bitrate nearest to iKbps (the higher one of two as near).
int NearestMp3Bitrate(int iKbps);
