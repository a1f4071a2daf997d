// Running programs in tests, the one way: no shell, the arguments as given,
// the environment with some variables added, standard output and error
// kept apart. Linux only; the Windows test programs run nothing of Linux's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wxtest
{

namespace fs = std::filesystem;

struct SRun
{
    int iExit = -1;
    std::string sOut;
    std::string sErr;
    long nPeakKb = -1;  // the program's peak resident memory (ru_maxrss), in kB
};

using TEnvironment = std::vector<std::pair<std::string, std::string>>;

// The whole file as bytes; empty when it cannot be read.
std::string ReadText(const fs::path& path);

// Runs a program (searched on PATH when the name has no slash) with the
// given variables added to the environment; waits for it.
SRun RunProgram(const std::vector<std::string>& argv, const TEnvironment& env = {});

// A program running in the background, with standard input from /dev/null
// and its output going to files; stopped and waited for at the end.
class CRunningProgram
{
public:
    CRunningProgram() = default;
    ~CRunningProgram();
    CRunningProgram(const CRunningProgram&) = delete;
    CRunningProgram& operator=(const CRunningProgram&) = delete;

    // False with the reason in sError.
    bool Start(const std::vector<std::string>& argv, const TEnvironment& env, std::string& sError);
    void Signal(int iSignal) const;
    // Waits for the end; iExit is 128 + the signal for a program a signal ended.
    SRun Wait();

private:
    int m_pid = -1;
    fs::path m_dir;
};

// Runs a program on a terminal of its own (a pseudo-terminal for its
// standard input, output and error). Each time the terminal shows sPrompt,
// the next of aAnswers is typed; with none left, the terminal is closed for
// input (end of file). An empty sPrompt answers nothing. sOut is all the
// terminal showed.
SRun RunOnTerminal(const std::vector<std::string>& argv, const TEnvironment& env, const std::string& sPrompt,
                   const std::vector<std::string>& aAnswers);

// The full path of a program on PATH, or nothing.
std::optional<std::string> FindProgram(const std::string& sName);

}  // namespace wxtest
