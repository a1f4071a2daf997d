// --update: whether an output that exists still stands for its input, by
// make's rule on modification times. Only the two files' times are read; no
// file is opened, so a run over an unchanged library costs a stat per file.
// An output that a tagger touched later stays (it is newer); an input that was
// edited, its tags too, or copied anew is newer and encoded again.
#pragma once

#include <filesystem>

// True when the output's modification time is not older than the input's
// (links followed); false when either cannot be read, so that the input is
// encoded again.
bool IsOutputUpToDate(const std::filesystem::path& input, const std::filesystem::path& output);
