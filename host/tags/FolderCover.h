// The cover beside an album's files: the first of cover, folder and front
// (.jpg, .jpeg or .png, in any case of letters) in the input's folder that
// is a JPEG or PNG image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tags/TagSet.h"

// The names the folder's cover may have, in the order they are tried
// (small letters; the folder's names are compared without case).
const std::vector<std::string>& FolderCoverNames();

// The folder's cover as the front cover; nothing when there is none. A
// candidate that cannot be read, is no JPEG or PNG image or is larger than
// nMaxPictureBytes is passed over with a warning.
std::optional<SPicture> FolderCover(const std::filesystem::path& folder, uint64_t nMaxPictureBytes,
                                    std::vector<std::string>& aWarnings);
