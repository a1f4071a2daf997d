// Where the module keeps its settings for this host, and what the host can
// tell of that place when they cannot be read or stored there: the module's
// store reports no failure, by design.
#pragma once

#include <string>

// Where the module's registry calls land for this host's key names: the key
// in the stand-in's registry file on Linux, in the registry on Windows.
std::string SettingsPlace();
// The same, shorter, for messages: the file on Linux, the key on Windows.
std::string SettingsStoreName();

#ifndef _WIN32
// The stand-in's registry file, as the stand-in itself names it, with its
// symbolic links followed to the file at their end (which need not exist).
std::string SettingsFilePath();
#endif

// Why the settings file exists but cannot be read ("it is a folder", "no
// permission to read it", ...); empty when it can be read or does not exist,
// and on Windows.
std::string SettingsReadProblem();

// Why nothing can be stored there, as far as the host can tell ("no
// permission to write in its folder DIR", "the file system is read-only",
// "the disk is full", ...); empty when it cannot tell.
std::string SettingsWriteProblem();
