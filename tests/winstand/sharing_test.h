// The fixture of the share mode tests: one file with known content in a scratch folder.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestSupport.h"

namespace winstand_test
{

constexpr DWORD R = FILE_SHARE_READ;
constexpr DWORD W = FILE_SHARE_WRITE;
constexpr DWORD D = FILE_SHARE_DELETE;

class SharingTest : public ::testing::Test
{
protected:
    SharingTest() : m_sUnix(m_scratch / "song.mp3"), m_sDos(DosPath(m_sUnix)) { WriteAll(m_sUnix, "keep me"); }

    HANDLE Open(DWORD dwAccess, DWORD dwShare, DWORD dwDisposition = OPEN_EXISTING) const
    {
        return CreateFileA(m_sDos.c_str(), dwAccess, dwShare, nullptr, dwDisposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    CScratchFolder m_scratch;
    const std::string m_sUnix;
    const std::string m_sDos;
};

}  // namespace winstand_test
