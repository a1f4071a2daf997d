#include "input/InputTree.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace
{

// Why a folder or file could not be read, as a user reads it.
std::string Cause(const std::error_code& ec)
{
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return "no permission";
    if (ec == std::errc::no_such_file_or_directory)
        return "no such file or folder";
    return ec.message();
}

// The audio files under one folder given, found folder by folder; the
// symbolic links among the folders are not followed (they could lead in
// circles), those among the files are.
class CFolderWalk
{
public:
    CFolderWalk(const std::optional<std::string>& sLeftOut, size_t& nSkipped, std::vector<std::string>& aProblems)
        : m_sLeftOut(sLeftOut), m_nSkipped(nSkipped), m_aProblems(aProblems)
    {
    }

    std::vector<fs::path> Walk(const fs::path& root)
    {
        std::vector<fs::path> aFound;
        std::vector<fs::path> aFolders = {root};
        while (!aFolders.empty())
        {
            const fs::path folder = std::move(aFolders.back());
            aFolders.pop_back();
            ReadFolder(folder, aFound, aFolders);
        }
        std::sort(aFound.begin(), aFound.end());
        return aFound;
    }

private:
    // Takes the audio files of one folder and puts its subfolders on the
    // stack, the first by name on top: problems are told in name order.
    void ReadFolder(const fs::path& folder, std::vector<fs::path>& aFound, std::vector<fs::path>& aFolders)
    {
        std::error_code ec;
        std::vector<fs::directory_entry> aEntries;
        fs::directory_iterator it(folder, ec);
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec))
            aEntries.push_back(*it);
        if (ec)
        {
            m_aProblems.push_back("cannot read the folder '" + Utf8FromPath(folder) + "': " + Cause(ec));
            return;
        }
        std::sort(aEntries.begin(), aEntries.end());
        std::vector<fs::path> aSubfolders;
        for (const fs::directory_entry& entry : aEntries)
        {
            const fs::path& path = entry.path();
            std::error_code ecEntry;
            const fs::file_status own = entry.symlink_status(ecEntry);
            if (fs::is_directory(own))
            {
                if (!m_sLeftOut || FileIdentity(path) != *m_sLeftOut)
                    aSubfolders.push_back(path);
                continue;
            }
            if (fs::is_symlink(own))
            {
                const fs::file_status target = fs::status(path, ecEntry);
                if (fs::is_directory(target))
                    continue;
                if (!fs::is_regular_file(target))
                {
                    // A link to an audio file that cannot be reached is named;
                    // links to anything else are left like other files.
                    if (ecEntry && IsAudioFileName(path))
                        m_aProblems.push_back(
                            "cannot read '" + Utf8FromPath(path) + "': " +
                            (target.type() == fs::file_type::not_found ? "the link leads nowhere" : Cause(ecEntry)));
                    else if (!ecEntry)
                        ++m_nSkipped;
                    continue;
                }
            }
            else if (!fs::is_regular_file(own))
            {
                continue;
            }
            if (IsAudioFileName(path))
                aFound.push_back(path);
            else
                ++m_nSkipped;
        }
        aFolders.insert(aFolders.end(), aSubfolders.rbegin(), aSubfolders.rend());
    }

    const std::optional<std::string>& m_sLeftOut;
    size_t& m_nSkipped;
    std::vector<std::string>& m_aProblems;
};

// The folder as given without its "." steps and doubled separators, so that
// the names of the files found in it read as paths are written
// ("lib/./A/1.wav" is "lib/A/1.wav"); ".." stays, past a link it leads
// elsewhere than the name before it.
fs::path WithoutDotSteps(const fs::path& folder)
{
    fs::path clean;
    for (const fs::path& part : folder)
        if (part != "." && !part.empty())
            clean /= part;
    return clean.empty() ? folder : clean;
}

}  // namespace

namespace
{

// The name's extension in lower case (".wav").
std::string LowerExtension(const fs::path& path)
{
    std::string sExtension = Utf8FromPath(path.extension());
    for (char& c : sExtension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return sExtension;
}

template <size_t N>
bool HasExtensionOf(const fs::path& path, const std::array<const char*, N>& aExtensions)
{
    const std::string sExtension = LowerExtension(path);
    return std::find(aExtensions.begin(), aExtensions.end(), sExtension) != aExtensions.end();
}

}  // namespace

bool IsMediaFileName(const fs::path& path)
{
    static constexpr std::array k_apszExtensions = {".mp3", ".mp2", ".m4a", ".m4b", ".mp4", ".wv",
                                                    ".ape", ".mpc", ".tta", ".wma", ".spx"};
    return HasExtensionOf(path, k_apszExtensions);
}

bool IsAudioFileName(const fs::path& path)
{
    // libsndfile's formats, then those that FFmpeg's libraries read (the
    // Windows build, without them, refuses those files one by one).
    static constexpr std::array k_apszSoundFileExtensions = {".wav",  ".wave", ".flac", ".ogg", ".oga", ".opus", ".aif",
                                                             ".aiff", ".aifc", ".w64",  ".caf", ".au",  ".snd"};
    return HasExtensionOf(path, k_apszSoundFileExtensions) || IsMediaFileName(path);
}

void ExpandInputs(const std::vector<std::string>& aInputs, bool bRecursive, const std::optional<fs::path>& leftOut,
                  std::vector<SInputFile>& aFiles, size_t& nSkipped, std::vector<std::string>& aProblems)
{
    nSkipped = 0;
    std::optional<std::string> sLeftOut;
    std::error_code ec;
    if (leftOut && fs::is_directory(*leftOut, ec))
        sLeftOut = FileIdentity(*leftOut);
    CFolderWalk walk(sLeftOut, nSkipped, aProblems);
    for (const std::string& sInput : aInputs)
    {
        const fs::path given = PathFromUtf8(sInput);
        if (!bRecursive || sInput == "-" || !fs::is_directory(given, ec))
        {
            aFiles.push_back({sInput, {}});
            continue;
        }
        const fs::path root = WithoutDotSteps(given);
        for (const fs::path& path : walk.Walk(root))
            aFiles.push_back({Utf8FromPath(path), path.parent_path().lexically_relative(root)});
    }
}
