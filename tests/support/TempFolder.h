// A fresh folder for the files a test writes, removed with everything in it
// at the end; hands out names in the Windows form the module takes.
#pragma once

#include <string>

class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // The file's path as the operating system names it.
    std::string NativePath(const std::string& sName) const;
    // The file's path as a drive path ("Z:\tmp\...\name" on Linux).
    std::string Location(const std::string& sName) const;
    std::string ReadFile(const std::string& sName) const;

private:
    std::string m_sNative;
};
