#include "input/InputTree.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/Platform.h"

namespace fs = std::filesystem;

bool IsAudioFileName(const fs::path& path)
{
    // libsndfile's formats, then those that FFmpeg's libraries read (the
    // Windows build, without them, refuses those files one by one).
    static constexpr std::array k_apszExtensions = {".wav",  ".wave", ".flac", ".ogg", ".oga", ".opus", ".aif", ".aiff",
                                                    ".aifc", ".w64",  ".caf",  ".au",  ".snd", ".mp3",  ".m4a", ".m4b",
                                                    ".mp4",  ".wv",   ".ape",  ".mpc", ".tta", ".wma",  ".spx", ".mp2"};
    std::string sExtension = Utf8FromPath(path.extension());
    for (char& c : sExtension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return std::find(k_apszExtensions.begin(), k_apszExtensions.end(), sExtension) != k_apszExtensions.end();
}

bool ExpandInputs(const std::vector<std::string>& aInputs, bool bRecursive, std::vector<SInputFile>& aFiles,
                  size_t& nSkipped, std::string& sError)
{
    nSkipped = 0;
    for (const std::string& sInput : aInputs)
    {
        std::error_code ec;
        const fs::path root = PathFromUtf8(sInput);
        if (!bRecursive || sInput == "-" || !fs::is_directory(root, ec))
        {
            aFiles.push_back({sInput, {}});
            continue;
        }
        std::vector<fs::path> aFound;
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
        {
            if (!it->is_regular_file(ec))
                continue;
            if (IsAudioFileName(it->path()))
                aFound.push_back(it->path());
            else
                ++nSkipped;
        }
        if (ec)
        {
            sError = "cannot read the folder '" + sInput + "': " + ec.message();
            return false;
        }
        std::sort(aFound.begin(), aFound.end());
        for (const fs::path& path : aFound)
            aFiles.push_back({Utf8FromPath(path), path.parent_path().lexically_relative(root)});
    }
    return true;
}
