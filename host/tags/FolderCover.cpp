/*
 * Finds a cover picture in a folder in two passes. The first walks the directory and puts matching
 * entries into slots by the rank of their names; the second tries the slots in that order and
 * returns the first picture that passes the checks. So the order of the names decides, not the
 * order in which the folder lists its files.
 */
#include "tags/FolderCover.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "tags/Id3v2Writer.h"
#include "platform/Platform.h"

namespace
{

namespace fs = std::filesystem;

std::string Lowercase(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

const std::vector<std::string>& FolderCoverNames()
{
    static const std::vector<std::string> k_aNames = {"cover.jpg",  "cover.jpeg",  "cover.png",
                                                      "folder.jpg", "folder.jpeg", "folder.png",
                                                      "front.jpg",  "front.jpeg",  "front.png"};
    return k_aNames;
}

std::optional<SPicture> FolderCover(const fs::path& folder, uint64_t nMaxPictureBytes,
                                    std::vector<std::string>& aWarnings)
{
    // Each name's rank among the cover names; one look through the folder.
    const std::vector<std::string>& aNames = FolderCoverNames();
    // Slot i belongs to aNames[i]: cover.png goes to slot 2 and folder.jpg to slot 3, so cover.png
    // is tried first.
    std::vector<fs::path> aFound(aNames.size());
    std::error_code ec;
    // With the error code, a folder that is missing or fails midway ends the loop instead of
    // throwing, and what was found until then is still tried.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec))
    {
        const auto itName = std::find(aNames.begin(), aNames.end(), Lowercase(Utf8FromPath(it->path().filename())));
        // Of names that differ only in case, the first the folder lists.
        if (itName != aNames.end() && aFound[static_cast<size_t>(itName - aNames.begin())].empty())
            aFound[static_cast<size_t>(itName - aNames.begin())] = it->path();
    }
    for (const fs::path& path : aFound)
    {
        if (path.empty() || !fs::is_regular_file(path, ec))
            continue;
        SPicture picture;
        picture.sOrigin = "the cover '" + Utf8FromPath(path) + "'";
        // The size is asked before the file is read, so that an oversized one is not loaded into
        // memory.
        const uintmax_t nSize = fs::file_size(path, ec);
        if (!ec && nSize > nMaxPictureBytes)
        {
            aWarnings.push_back(PictureOverLimitWarning(picture.sOrigin, nSize, nMaxPictureBytes));
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        picture.aData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (ec || in.bad())
        {
            aWarnings.push_back("cannot read " + picture.sOrigin + "; left out");
            continue;
        }
        // The bytes decide, not the extension: a PNG image named cover.jpg gets "image/png".
        picture.sMimeType = PictureMimeType(picture.aData);
        if (picture.sMimeType.empty())
        {
            aWarnings.push_back(picture.sOrigin + " is no JPEG or PNG image; left out");
            continue;
        }
        return picture;
    }
    return std::nullopt;
}
