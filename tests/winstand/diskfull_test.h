// What the tests of writes that the system refuses share.
#pragma once

#include <string>

#include <windows.h>

namespace winstand_test
{

inline HANDLE CreateForWriting(const std::string& sDos, DWORD dwDisposition = CREATE_ALWAYS)
{
    return CreateFileA(sDos.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, dwDisposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace winstand_test
