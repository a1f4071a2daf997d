// Folder inputs: with -r, a folder given as input stands for the audio files
// in it and its subfolders, in name order, each with its place in the tree
// (so that its output can sit at the same place under -o DIR). Files of other
// kinds are skipped and counted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SInputFile
{
    std::string sName;                  // as given, or the folder's name joined with its place
    std::filesystem::path relativeDir;  // the file's folder under the folder given; empty for a file given
};

// True for the names of audio files the host reads (.wav, .flac, .ogg, ...).
bool IsAudioFileName(const std::filesystem::path& path);
// True for the names of the formats that FFmpeg's libraries read and
// libsndfile does not (or, for MP3, reads worse: its reader refuses some
// files and prints notes of its own): .mp3, .m4a, .wv, ...
bool IsMediaFileName(const std::filesystem::path& path);

// The inputs with each folder replaced by its audio files when bRecursive;
// nSkipped counts the files that are no audio. The folder leftOut (the output
// folder), known by its identity whatever its spelling, is not entered when
// it lies in a folder given, nor is anything under it. Each folder, or link
// among the audio files, that cannot be read gives one line in aProblems
// ("cannot read the folder 'in/b': no permission"); the rest is still taken.
void ExpandInputs(const std::vector<std::string>& aInputs, bool bRecursive,
                  const std::optional<std::filesystem::path>& leftOut, std::vector<SInputFile>& aFiles,
                  size_t& nSkipped, std::vector<std::string>& aProblems);
