// The fixture of the file function tests: a scratch folder of the test's own and the
// calls that the cases share.
#pragma once

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestSupport.h"

namespace winstand_test
{

// Opens, reads, writes and looks up files by two names for one place: a Unix path for lstat and a
// DOS path for CreateFileA. A case turns a short name into either form with Unix or Dos, then
// passes the handle from Open to Write or ReadRest. Closing that handle is left to the case.
constexpr DWORD k_dwShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class FileTest : public ::testing::Test
{
protected:
    std::string Unix(const std::string& sName) const { return m_scratch / sName; }
    std::string Dos(const std::string& sName) const { return DosPath(Unix(sName)); }

    static HANDLE Open(const std::string& sDos, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition)
    {
        return CreateFileA(sDos.c_str(), dwAccess, dwShare, nullptr, dwDisposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // lstat does not follow a symbolic link, so a link whose target is gone still counts as
    // existing.
    static bool Exists(const std::string& sUnix)
    {
        struct stat st = {};
        return lstat(sUnix.c_str(), &st) == 0;
    }

    static std::string ReadRest(HANDLE hFile)
    {
        std::string sText;
        char buffer[256];
        DWORD cbRead = 0;
        // At the end of a file ReadFile succeeds with a count of zero, so the count has to end the
        // loop as well as a failure.
        while (ReadFile(hFile, buffer, sizeof buffer, &cbRead, nullptr) && cbRead > 0)
            sText.append(buffer, cbRead);
        return sText;
    }

    static bool Write(HANDLE hFile, const std::string& sText)
    {
        DWORD cbWritten = 0;
        return WriteFile(hFile, sText.data(), static_cast<DWORD>(sText.size()), &cbWritten, nullptr) &&
               cbWritten == sText.size();
    }

    CScratchFolder m_scratch;
};

}  // namespace winstand_test
