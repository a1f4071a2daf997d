// The reference host's commands. Each returns the process exit code and
// prints a one-line message for every failure.
#pragma once

#include <string>
#include <vector>

int RunInfoCommand(const std::vector<std::string>& args);
int RunEncodeCommand(const std::vector<std::string>& args);
int RunConfigureCommand(const std::vector<std::string>& args);
int RunAboutCommand(const std::vector<std::string>& args);

// One-line error on stderr, prefixed with the program name; returns exit code 1.
int Fail(const std::string& sMessage);
