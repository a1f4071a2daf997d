#include "output/StaleTemporaryFiles.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>

#include "platform/Platform.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

namespace fs = std::filesystem;

bool IsPlain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == '+';
}

bool IsAlphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool EndsWith(const std::string& s, const std::string& sEnd)
{
    return s.size() >= sEnd.size() && s.compare(s.size() - sEnd.size(), sEnd.size(), sEnd) == 0;
}

// ".KEPT.XXXXXX.part": KEPT up to 48 plain characters of the output's name,
// XXXXXX six letters or digits (CSafeOutput::TemporaryName).
bool IsOutputTemporaryName(const std::string& sName)
{
    constexpr size_t k_nRandom = 6;
    constexpr size_t k_nMaxKept = 48;
    const std::string sEnd = ".part";
    if (sName.empty() || sName[0] != '.' || !EndsWith(sName, sEnd))
        return false;
    const size_t nRest = sName.size() - sEnd.size();  // up to the end of the random part
    if (nRest < 1 + 1 + 1 + k_nRandom)
        return false;
    const size_t iRandom = nRest - k_nRandom;
    if (!std::all_of(sName.begin() + static_cast<std::ptrdiff_t>(iRandom),
                     sName.begin() + static_cast<std::ptrdiff_t>(nRest), IsAlphanumeric) ||
        sName[iRandom - 1] != '.')
        return false;
    const size_t nKept = iRandom - 2;
    return nKept >= 1 && nKept <= k_nMaxKept &&
           std::all_of(sName.begin() + 1, sName.begin() + 1 + static_cast<std::ptrdiff_t>(nKept), IsPlain);
}

// "di3vud-host-stdin.N.part": N the decimal digits of a 32-bit random number
// (CStdinSpool).
bool IsSpoolName(const std::string& sName)
{
    const std::string sStart = "di3vud-host-stdin.";
    const std::string sEnd = ".part";
    if (sName.size() <= sStart.size() + sEnd.size() || sName.compare(0, sStart.size(), sStart) != 0 ||
        !EndsWith(sName, sEnd))
        return false;
    const std::string sNumber = sName.substr(sStart.size(), sName.size() - sStart.size() - sEnd.size());
    return sNumber.size() <= 10 &&
           std::all_of(sNumber.begin(), sNumber.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool IsTemporaryFileName(const std::string& sName)
{
    return IsOutputTemporaryName(sName) || IsSpoolName(sName);
}

SStaleTemporaryFiles TidyStaleTemporaryFiles(const std::vector<fs::path>& aFolders)
{
    SStaleTemporaryFiles result;
    const auto oldest = fs::file_time_type::clock::now() - std::chrono::hours(24);
    std::set<fs::path> seen;
    for (const fs::path& folder : aFolders)
    {
        if (!seen.insert(folder).second)
            continue;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        {
            std::error_code ecEntry;
            // The entry itself, never what a symbolic link leads to.
            if (it->symlink_status(ecEntry).type() != fs::file_type::regular || ecEntry ||
                !IsTemporaryFileName(Utf8FromPath(it->path().filename())))
                continue;
#ifndef _WIN32
            // Another user's file (in a shared temporary folder) is theirs to tidy.
            struct stat st = {};
            if (::lstat(it->path().c_str(), &st) != 0 || st.st_uid != ::geteuid())
                continue;
#endif
            const fs::file_time_type written = fs::last_write_time(it->path(), ecEntry);
            if (ecEntry)
                continue;
            // Removing takes the name away, whatever it names by then: a
            // file put there since is removed, never one a link leads to.
            if (written < oldest && fs::remove(it->path(), ecEntry) && !ecEntry)
                result.aRemoved.push_back(it->path());
            else
                result.aLeft.push_back(it->path());
        }
    }
    return result;
}
