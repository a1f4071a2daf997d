#include "output/SafeOutputPlan.h"

#include <map>
#include <system_error>

#include "platform/Platform.h"
#include "output/OutputName.h"
#include "output/SafeOutputSignals.h"
#include "output/UpdateCheck.h"
#include "tags/TagReader.h"
#include "platform/Text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace
{

namespace fs = std::filesystem;

constexpr const char* k_pszStandardInputName = "standard input";
constexpr const char* k_pszStandardOutputName = "standard output";

std::string Quoted(const std::string& s)
{
    return "'" + s + "'";
}

// The absolute path of an output, with the symbolic links of its folder and
// of itself resolved: the rename then replaces the file a link points at,
// not the link.
fs::path PhysicalPath(const fs::path& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec).lexically_normal();
    const fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute : resolved;
}

// Sorts the output into file or stream; a folder gives a reason instead.
void Classify(SOutputPlan& plan, const fs::path& shown, std::string& sRefusal)
{
    std::error_code ec;
    if (IsDeviceOrPipe(shown))
    {
        // Written into, never renamed over, by the name the user gave.
        plan.eKind = EOutputKind::stream;
        plan.path = shown;
        return;
    }
    plan.path = PhysicalPath(shown);
    if (fs::is_directory(shown, ec))
        sRefusal = "cannot create output file " + Quoted(plan.sName) + ": it is a folder";
}

bool IsReadOnly(const fs::path& path)
{
#ifdef _WIN32
    const DWORD dwAttributes = GetFileAttributesW(path.wstring().c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0;
#else
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
#endif
}

// The path as shown to the user: without "." steps and doubled separators
// ("./a.mp3", "out//./b.mp3"), each separator as the user wrote it. ".."
// stays: past a symbolic link it is not the folder that the path before it
// names.
fs::path ShownPath(const fs::path& path)
{
    const std::string s = Utf8FromPath(path);
#ifdef _WIN32
    const auto IsSeparator = [](char c) { return c == '/' || c == '\\'; };
#else
    const auto IsSeparator = [](char c) { return c == '/'; };
#endif
    std::string sShown;
    size_t i = 0;
    // The root as written: "/", or the two backslashes before a server's name.
    while (i < s.size() && IsSeparator(s[i]))
        sShown += s[i++];
    const size_t nRoot = sShown.size();
    while (i < s.size())
    {
        size_t iEnd = i;
        while (iEnd < s.size() && !IsSeparator(s[iEnd]))
            ++iEnd;
        size_t iNext = iEnd;
        while (iNext < s.size() && IsSeparator(s[iNext]))
            ++iNext;
        if (s.compare(i, iEnd - i, ".") != 0)
        {
            sShown.append(s, i, iEnd - i);
            if (iEnd < s.size())
                sShown += s[iEnd];
        }
        i = iNext;
    }
    if (sShown.size() > nRoot && IsSeparator(sShown.back()) && !IsSeparator(s.back()))
        sShown.pop_back();
    return sShown.empty() ? path : PathFromUtf8(sShown);
}

// The output's file name: the input's name with .mp3, or the --name pattern
// filled from the tags of the file the input is read from (readFrom) under
// the tag options, with the folders the pattern names before it
// (bNamesFolders). A device or pipe is never read for its tags.
bool OutputFileName(const SOutputRequest& options, const STagSet& givenTags, const fs::path& input,
                    const fs::path& readFrom, fs::path& name, bool& bNamesFolders, std::string& sError)
{
    const std::string sStem = Utf8FromPath(input.stem());
    bNamesFolders = false;
    if (!options.sNamePattern)
    {
        name = PathFromUtf8(sStem + ".mp3");
        return true;
    }
    STagSet tags = IsDeviceOrPipe(readFrom) ? STagSet() : ReadFileTags(readFrom);
    tags.Override(givenTags);
    std::vector<std::string> aNames;
    if (!ExpandNamePath(*options.sNamePattern, tags, sStem, aNames, sError))
        return false;
    // Each name is safe on its own: no separator, no "." or "..", not empty.
    name.clear();
    for (size_t i = 0; i < aNames.size(); ++i)
        name /= PathFromUtf8(i + 1 == aNames.size() ? aNames[i] + ".mp3" : aNames[i]);
    bNamesFolders = aNames.size() > 1;
    if (name.is_absolute() || name.has_root_path() || name.lexically_normal() != name)
    {
        sError = "--name gives '" + Utf8FromPath(name) + "', which is no path under the output folder";
        return false;
    }
    return true;
}

}  // namespace

bool PlanOutputs(const SOutputRequest& options, const STagSet& givenTags, std::vector<SPlannedFile>& aJobs,
                 std::string& sError)
{
    std::error_code ec;
    const bool bToStandardOutput = options.sOutput && *options.sOutput == k_pszStandardStream;
    std::optional<fs::path> folder;
    if (options.sOutput && !bToStandardOutput)
    {
        const fs::path out = PathFromUtf8(*options.sOutput);
        const bool bNamedAsFolder =
            !options.sOutput->empty() && (options.sOutput->back() == '/' || options.sOutput->back() == '\\');
        if (options.aInputs.size() > 1 || bNamedAsFolder || options.bRecursive || fs::is_directory(out, ec))
        {
            // A folder that is not there yet is made when the first file
            // is written into it.
            if (fs::exists(out, ec) && !fs::is_directory(out, ec))
            {
                sError = "the output folder '" + *options.sOutput + "' is a file";
                return false;
            }
            folder = out;
        }
    }
    if (bToStandardOutput && options.aInputs.size() > 1)
    {
        sError = "-o - writes one input to standard output, not " + std::to_string(options.aInputs.size());
        return false;
    }
    if (bToStandardOutput && IsTerminal(stdout))
    {
        sError = "standard output is a terminal: the MP3 goes to a file or a pipe (-o - | ...), not onto the screen";
        return false;
    }

    for (size_t iInput = 0; iInput < options.aInputs.size(); ++iInput)
    {
        const std::string& sInput = options.aInputs[iInput];
        SPlannedFile job;
        job.bStandardInput = sInput == k_pszStandardStream;
        job.sInputName = job.bStandardInput ? k_pszStandardInputName : sInput;
        if (job.bStandardInput)
        {
            // Also keeps standard input from being read twice: several
            // inputs need an output folder.
            if (!options.sOutput || folder)
            {
                sError =
                    "the audio from standard input needs a name for its output: -o FILE, or -o - for "
                    "standard output";
                return false;
            }
        }
        else
        {
            job.input = iInput < options.aReadFrom.size() && !options.aReadFrom[iInput].empty()
                            ? options.aReadFrom[iInput]
                            : PathFromUtf8(sInput);
        }
        // Output names come from the name the user gave.
        const fs::path named = job.bStandardInput ? fs::path() : PathFromUtf8(sInput);

        std::string sRefusal;
        if (bToStandardOutput)
        {
            job.output.eKind = EOutputKind::stream;
            job.output.sName = k_pszStandardOutputName;
        }
        else
        {
            fs::path shown;
            fs::path name;
            bool bNamesFolders = false;
            if (!OutputFileName(options, givenTags, named, job.input, name, bNamesFolders, sError))
                return false;
            job.bMakeFolder = bNamesFolders;
            if (folder)
            {
                // A file of a folder given with -r keeps its place in the
                // tree, unless the --name pattern names the folders.
                const fs::path relativeDir = iInput < options.aRelativeDirs.size() && !bNamesFolders
                                                 ? options.aRelativeDirs[iInput]
                                                 : fs::path();
                shown = *folder / relativeDir / name;
                job.bMakeFolder = true;
            }
            else if (options.sOutput)
            {
                shown = PathFromUtf8(*options.sOutput);
            }
            else if (!options.sNamePattern)
            {
                // Beside the input, written the way the user wrote the input.
                shown = fs::path(named).replace_extension(".mp3");
            }
            else
            {
                shown = named.parent_path() / name;
            }
            job.output.sName = Utf8FromPath(ShownPath(shown));
            Classify(job.output, shown, sRefusal);
        }
        if (!sRefusal.empty())
        {
            sError = job.sInputName + ": " + sRefusal;
            return false;
        }
        aJobs.push_back(std::move(job));
    }

    // Every output against every input and every other output, by what the
    // names lead to. Nothing but files can be damaged this way.
    std::map<std::string, size_t> inputs;
    for (size_t i = 0; i < aJobs.size(); ++i)
        if (!aJobs[i].bStandardInput)
            inputs.emplace(FileIdentity(aJobs[i].input), i);
    std::map<std::string, size_t> outputs;
    for (size_t i = 0; i < aJobs.size(); ++i)
    {
        const SPlannedFile& job = aJobs[i];
        if (job.output.eKind != EOutputKind::file)
            continue;
        const std::string sIdentity = FileIdentity(job.output.path);
        if (const auto it = inputs.find(sIdentity); it != inputs.end())
        {
            sError = job.sInputName + ": its output " + Quoted(job.output.sName) +
                     (it->second == i ? std::string(" would overwrite the input itself")
                                      : " would overwrite the input " + Quoted(aJobs[it->second].sInputName));
            return false;
        }
        const auto [it, bNew] = outputs.emplace(sIdentity, i);
        if (!bNew)
        {
            sError = job.sInputName + ": its output " + Quoted(job.output.sName) + " is also the output of " +
                     aJobs[it->second].sInputName;
            return false;
        }
    }
    return true;
}

std::vector<SOutputDecision> DecideOverwrites(std::vector<SPlannedFile>& aJobs, EOverwrite eOverwrite,
                                              const FAskOverwrite& ask)
{
    std::vector<SOutputDecision> aDecisions(aJobs.size());
    for (size_t i = 0; i < aJobs.size() && !StopRequested(); ++i)
    {
        SOutputPlan& plan = aJobs[i].output;
        SOutputDecision& decision = aDecisions[i];
        std::error_code ec;
        // A link that leads nowhere is something of the user's as well.
        if (plan.eKind != EOutputKind::file || !fs::exists(fs::symlink_status(plan.path, ec)))
            continue;
        const std::string sName = Quoted(plan.sName);
        if (eOverwrite == EOverwrite::update && !aJobs[i].bStandardInput && IsOutputUpToDate(aJobs[i].input, plan.path))
        {
            decision = {SOutputDecision::EAction::upToDate, sName + " is up to date"};
            continue;
        }
        if (IsReadOnly(plan.path))
        {
            decision = {SOutputDecision::EAction::refuse, sName + " exists and is read-only; it is left as it is"};
            continue;
        }
        std::optional<bool> bReplace;
        switch (eOverwrite)
        {
        case EOverwrite::always:
        case EOverwrite::update: bReplace = true; break;
        case EOverwrite::never: bReplace = false; break;
        case EOverwrite::ask: bReplace = ask(plan.sName); break;
        }
        if (!bReplace)
            decision = {SOutputDecision::EAction::refuse,
                        sName + " exists; replace it with -y (--overwrite), or skip it with -n (--no-overwrite)"};
        else if (!*bReplace)
            decision = {SOutputDecision::EAction::skip, sName + " exists; it is left as it is"};
        plan.bReplace = bReplace.value_or(false);
    }
    return aDecisions;
}

std::optional<bool> AskOnTerminal(const std::string& sName)
{
    if (!IsTerminal(stdin) || !IsTerminal(stderr))
        return std::nullopt;
    std::fprintf(stderr, "%s exists. Overwrite? [y/N] ", ShownText(sName).c_str());
    std::fflush(stderr);
    // One line, without blanks, in lower case.
    std::string sAnswer;
    bool bLineEnd = false;
    const auto Take = [&](unsigned c) {
        bLineEnd = bLineEnd || c == '\n' || c == '\r';
        if (!bLineEnd && c != ' ' && c != '\t')
            sAnswer += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    while (!bLineEnd && !StopRequested())
    {
#ifdef _WIN32
        // The console hands out the line the user typed as a whole.
        wchar_t aBuffer[256];
        DWORD nRead = 0;
        if (!ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), aBuffer, 256, &nRead, nullptr) || nRead == 0)
            break;
        for (DWORD i = 0; i < nRead; ++i)
            Take(static_cast<unsigned>(aBuffer[i]));
#else
        char c = 0;
        const ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        Take(static_cast<unsigned char>(c));
#endif
    }
    if (StopRequested())
    {
        std::fputc('\n', stderr);
        return false;
    }
    return sAnswer == "y" || sAnswer == "yes";
}
