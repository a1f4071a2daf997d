// The stand-in's configuration folder: ${XDG_CONFIG_HOME:-~/.config}/wexa.
#pragma once

#include <string>

namespace winstand
{

// Looked up anew at every call, so a change of the environment takes effect at once.
// An XDG_CONFIG_HOME that is not an absolute path is ignored, as the XDG rules say.
std::string ConfigFolder();

// Makes the folder and the folders above it that are missing (mode 0700). False with errno.
bool MakeFolders(const std::string& sPath);

}  // namespace winstand
