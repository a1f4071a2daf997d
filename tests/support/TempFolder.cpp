/*
 * Makes a randomly named folder under the system's temporary folder, builds native and drive paths
 * for names in it, and deletes it with its contents at the end.
 */
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#ifdef _WIN32
#include <windows.h>
#endif

CTempFolder::CTempFolder()
{
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;)
    {
        const std::filesystem::path candidate = base / ("di3vud-test-" + std::to_string(random()));
        // False means that the folder already exists, perhaps from another test run, so another
        // number is tried; other errors throw.
        if (std::filesystem::create_directory(candidate))
        {
            m_sNative = candidate.string();
            break;
        }
    }
}

CTempFolder::~CTempFolder()
{
    std::error_code error;
    std::filesystem::remove_all(m_sNative, error);
}

std::string CTempFolder::NativePath(const std::string& sName) const
{
    return (std::filesystem::path(m_sNative) / sName).string();
}

std::string CTempFolder::Location(const std::string& sName) const
{
#ifdef _WIN32
    std::string s = NativePath(sName);
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
#else
    // Wine maps Z: to the root by default: /tmp/di3vud-test-7/a.mp3 becomes
    // Z:\tmp\di3vud-test-7\a.mp3.
    std::string s = "Z:" + NativePath(sName);
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
#endif
}

std::string CTempFolder::ReadFile(const std::string& sName) const
{
    std::ifstream in(NativePath(sName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
