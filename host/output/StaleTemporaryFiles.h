// Temporary files that an earlier run left behind when it was killed before
// it could remove them: the ".NAME.XXXXXX.part" files beside outputs
// (SafeOutput.h) and the standard-input spools "di3vud-host-stdin.N.part" in
// the temporary folder (StdinSpool.h). Those older than a day are removed;
// a fresher one may be a running run's, so it is only named.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct SStaleTemporaryFiles
{
    std::vector<std::filesystem::path> aRemoved;
    std::vector<std::filesystem::path> aLeft;  // fresher (or they could not be removed)
};

// True for the names that this program gives its temporary files, and only
// those: a near miss may be a user's file.
bool IsTemporaryFileName(const std::string& sName);

// Looks in each folder (not below it) for regular files of those names that
// belong to the user; symbolic links and folders are never touched. Folders that cannot be read
// are passed over.
SStaleTemporaryFiles TidyStaleTemporaryFiles(const std::vector<std::filesystem::path>& aFolders);
