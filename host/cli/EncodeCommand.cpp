// di3vud-host encode: audio files to MP3 through the module's target factory.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <list>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include <wexa/wexa.h>

#include <wexa/comptr.h>
#include "cli/AlbumGain.h"
#include "cli/Commands.h"
#include "cli/EncodeJob.h"
#include "cli/EncodeOptions.h"
#include "module/FactorySession.h"
#include "module/HostContext.h"
#include "input/InputTree.h"
#include "module/Language.h"
#include "module/Module.h"
#include "platform/Platform.h"
#include "report/Progress.h"
#include "output/SafeOutputPlan.h"
#include "output/SafeOutputSignals.h"
#include "module/SettingsCheck.h"
#include "input/StdinSpool.h"
#include "report/Summary.h"
#include "output/StaleTemporaryFiles.h"
#include "platform/Text.h"

namespace
{

// Encodes the jobs whose output may be written on iJobs threads; results in
// input order. After a stop request no further job starts.
std::vector<SEncodeResult> RunJobs(IURLAudioTargetFactory& factory, const std::vector<SEncodeJob>& aJobs,
                                   const std::vector<SOutputDecision>& aDecisions, int iJobs,
                                   CProgressDisplay& progress)
{
    std::vector<SEncodeResult> aResults(aJobs.size());
    std::vector<size_t> aToDo;
    for (size_t i = 0; i < aJobs.size(); ++i)
        if (aDecisions[i].eAction == SOutputDecision::EAction::write)
            aToDo.push_back(i);
    std::mutex mutex;
    size_t iNext = 0;
    CAlbumGain albums(aJobs, aDecisions);
    const auto Worker = [&] {
        for (;;)
        {
            size_t i = 0;
            int iLine = 0;
            {
                // Taken together, so that the progress lines keep the input order.
                std::lock_guard lock(mutex);
                if (iNext == aToDo.size())
                    return;
                i = aToDo[iNext++];
                if (StopRequested())
                {
                    aResults[i].bStopped = true;
                    aResults[i].sError = StopReason();
                    continue;
                }
                iLine = progress.Begin(aJobs[i].sInputName);
            }
            // A file of an album may wait for the album's others; its
            // result comes with the album's last.
            bool bEncoded = false;
            try
            {
                for (auto& [iDone, result] : albums.Encode(
                         factory, i, [&](double f, double dSeconds) { progress.Update(iLine, f, dSeconds); }, bEncoded))
                    aResults[iDone] = std::move(result);
            }
            catch (const std::exception& e)
            {
                aResults[i].sError = e.what();
            }
            progress.End(iLine, bEncoded);
        }
    };
    const size_t nThreads = std::min(static_cast<size_t>(std::max(iJobs, 1)), aToDo.size());
    std::vector<std::thread> aThreads;
    for (size_t i = 1; i < nThreads; ++i)
        aThreads.emplace_back(Worker);
    Worker();
    for (std::thread& thread : aThreads)
        thread.join();
    for (auto& [iDone, result] : albums.Finish())
        aResults[iDone] = std::move(result);
    return aResults;
}

// One line per input in input order: its summary, or why it was not written.
// Returns the exit code the results give.
int ReportResults(const std::vector<SEncodeJob>& aJobs, const std::vector<SOutputDecision>& aDecisions,
                  const std::vector<SEncodeResult>& aResults, const SGlobalOptions& global)
{
    std::vector<std::filesystem::path> aOutputs;
    for (const SEncodeJob& job : aJobs)
        aOutputs.push_back(job.output.path);
    std::FILE* pSummaries = SummaryStream(aOutputs);
    int iExit = 0;
    const auto FailWith = [&iExit](const std::string& sMessage, int iStatus) {
        iExit = std::max(iExit, Fail(sMessage, iStatus));
    };
    // The stored settings are the same for every file: told once, with the
    // first file written.
    bool bSettingsChecked = false;
    std::vector<std::string> aStopped;
    for (size_t i = 0; i < aJobs.size(); ++i)
    {
        const std::string sInput = ShownText(aJobs[i].sInputName);
        const SEncodeResult& result = aResults[i];
        switch (aDecisions[i].eAction)
        {
        case SOutputDecision::EAction::skip:
            if (!global.bQuiet)
                std::fprintf(stderr, "di3vud-host: %s: %s\n", sInput.c_str(),
                             ShownText(aDecisions[i].sMessage).c_str());
            break;
        case SOutputDecision::EAction::refuse: FailWith(sInput + ": " + aDecisions[i].sMessage, k_iExitOutput); break;
        case SOutputDecision::EAction::write:
            if (result.bSucceeded)
            {
                if (!bSettingsChecked && !global.bQuiet)
                {
                    bSettingsChecked = true;
                    for (const std::string& sWarning :
                         OutOfRangeSettings(result.settings, result.file ? &*result.file : nullptr))
                        std::fprintf(stderr, "di3vud-host: warning: %s\n", ShownText(sWarning).c_str());
                }
                for (const std::string& sWarning : result.aWarnings)
                    if (!global.bQuiet)
                        std::fprintf(stderr, "di3vud-host: warning: %s: %s\n", sInput.c_str(),
                                     ShownText(sWarning).c_str());
                if (global.iVerbose > 0)
                    for (const std::string& sNote : result.aNotes)
                        std::fprintf(stderr, "di3vud-host: warning: %s: %s\n", sInput.c_str(), sNote.c_str());
                if (global.iVerbose > 0)
                    std::fprintf(stderr, "di3vud-host: %s: %s; %s\n", sInput.c_str(),
                                 ShownText(DescribeSettings(result.settings)).c_str(), result.sTagsWritten.c_str());
                if (!global.bQuiet)
                    std::fprintf(pSummaries, "%s\n", ShownText(FormatSummary(aJobs[i].output.sName, result)).c_str());
            }
            else if (result.bStopped || (StopRequested() && result.sError.empty()))
            {
                // Stopped, or not started because of the stop.
                aStopped.push_back(sInput);
            }
            else
            {
                FailWith(sInput + ": " + result.sError, result.eCause);
            }
            break;
        }
        std::fflush(pSummaries);
        std::fflush(stderr);
    }
    if (StopRequested())
    {
        std::string sNotWritten;
        for (const std::string& sInput : aStopped)
            sNotWritten += (sNotWritten.empty() ? "" : ", ") + sInput;
        Fail(std::string(StopReason()) + (sNotWritten.empty() ? "" : ": not written: " + sNotWritten) +
             "; every file that was there is as it was");
        iExit = StopStatus();
    }
    return iExit;
}

// -r: each folder among the inputs becomes its audio files, each with its
// place in the tree for the output; the output folder, where it lies inside
// one of them, is left out. A folder that cannot be read is named and makes
// the run's status k_iExitInput (iInputExit), the rest is still encoded.
int ExpandFolderInputs(SEncodeOptions& options, const SGlobalOptions& global, int& iInputExit)
{
    std::vector<SInputFile> aFiles;
    size_t nSkipped = 0;
    std::vector<std::string> aProblems;
    std::optional<std::filesystem::path> outputFolder;
    if (options.sOutput && *options.sOutput != k_pszStandardStream)
        outputFolder = PathFromUtf8(*options.sOutput);
    ExpandInputs(options.aInputs, options.bRecursive, outputFolder, aFiles, nSkipped, aProblems);
    for (const std::string& sProblem : aProblems)
        iInputExit = Fail(sProblem, k_iExitInput);
    options.aInputs.clear();
    options.aRelativeDirs.clear();
    for (SInputFile& file : aFiles)
    {
        options.aInputs.push_back(std::move(file.sName));
        options.aRelativeDirs.push_back(std::move(file.relativeDir));
    }
    if (nSkipped > 0 && !global.bQuiet)
        std::fprintf(stderr, "di3vud-host: %zu file(s) in the folders are no audio files and were skipped\n", nSkipped);
    if (options.aInputs.empty())
        return Fail("no audio files in the folders given", k_iExitInput);
    return k_iExitDone;
}

// Each named pipe among the inputs is read into a temporary file, before its
// tags name an output: libsndfile and TagLib each open an input by its name,
// and a pipe gives its bytes only once. A pipe that cannot be read ends the
// run before anything is written, a stop request with its own status.
int SpoolNamedPipes(SEncodeOptions& options, std::list<CStdinSpool>& spools)
{
#ifdef _WIN32
    // Windows reads files only; the open step names what else was given.
    (void)options;
    (void)spools;
#else
    options.aReadFrom.assign(options.aInputs.size(), {});
    for (size_t i = 0; i < options.aInputs.size(); ++i)
    {
        const std::string& sInput = options.aInputs[i];
        const std::filesystem::path path = PathFromUtf8(sInput);
        if (sInput == k_pszStandardStream || !CStdinSpool::IsNamedPipe(path))
            continue;
        CStdinSpool& spool = spools.emplace_back();
        std::string sError;
        if (!spool.FillFromPipe(path, sInput, sError))
            return StopRequested() ? Fail(sError + "; nothing was written", StopStatus()) : Fail(sError, k_iExitInput);
        options.aReadFrom[i] = spool.Path();
    }
#endif
    return k_iExitDone;
}

// --dry-run: each input and what would become of its output; nothing is
// written and the module is not loaded.
int ListPlannedOutputs(const std::vector<SPlannedFile>& aPlanned, EOverwrite eOverwrite)
{
    for (const SPlannedFile& job : aPlanned)
    {
        std::error_code ec;
        const bool bExists = job.output.eKind == EOutputKind::file && std::filesystem::exists(job.output.path, ec);
        const char* pszNote = !bExists                           ? ""
                              : eOverwrite == EOverwrite::always ? " (exists; would be replaced)"
                              : eOverwrite == EOverwrite::never  ? " (exists; would be left and skipped)"
                                                                 : " (exists; would be asked about)";
        std::printf("%s -> %s%s\n", ShownText(job.sInputName).c_str(), ShownText(job.output.sName).c_str(), pszNote);
    }
    std::fflush(stdout);
    return k_iExitDone;
}

// Temporary files that killed runs left in the folders this run writes in
// (its output folders, and the temporary folder for standard input and
// output): a day old they go, fresher ones are named. The temporary folder
// is every run's: there a fresh one is most likely a running run's spool,
// told only under -v.
void TidyTemporaryFolders(const std::vector<SPlannedFile>& aPlanned, const SGlobalOptions& global)
{
    std::vector<std::filesystem::path> aFolders;
    bool bUsesTemporaryFolder = false;
    for (const SPlannedFile& job : aPlanned)
    {
        bUsesTemporaryFolder = bUsesTemporaryFolder || job.bStandardInput || job.output.eKind != EOutputKind::file;
        if (job.output.eKind == EOutputKind::file)
            aFolders.push_back(job.output.path.parent_path());
    }
    std::error_code ec;
    std::filesystem::path temporary;
    if (bUsesTemporaryFolder)
        if (temporary = std::filesystem::temp_directory_path(ec); !ec)
            aFolders.push_back(temporary);
    const SStaleTemporaryFiles tidied = TidyStaleTemporaryFiles(aFolders);
    if (global.bQuiet)
        return;
    for (const std::filesystem::path& path : tidied.aLeft)
        if (global.iVerbose > 0 || temporary.empty() || path.parent_path() != temporary)
            std::fprintf(stderr,
                         "di3vud-host: a temporary file of an earlier or running di3vud-host run is there: '%s'; it is "
                         "left as it is\n",
                         ShownText(Utf8FromPath(path)).c_str());
    if (global.iVerbose > 0)
        for (const std::filesystem::path& path : tidied.aRemoved)
            std::fprintf(stderr, "di3vud-host: removed '%s', a temporary file that a run left more than a day ago\n",
                         ShownText(Utf8FromPath(path)).c_str());
}

}  // namespace

int RunEncodeCommand(SEncodeOptions& options, const SGlobalOptions& global)
{
    std::string sError;
    int iInputExit = k_iExitDone;
    if (const int iExit = ExpandFolderInputs(options, global, iInputExit); iExit != k_iExitDone)
        return iExit;
    InstallStopHandlers();
    // A dry run reads no pipe: what it gave would be gone.
    std::list<CStdinSpool> pipeSpools;
    if (!options.bDryRun)
        if (const int iExit = SpoolNamedPipes(options, pipeSpools); iExit != k_iExitDone)
            return iExit;

    // Nothing is written before every output is known to be safe to write.
    std::vector<SPlannedFile> aPlanned;
    if (!PlanOutputs(options, options.tags.given, aPlanned, sError))
        return Fail(sError, k_iExitOutput);
    if (options.bDryRun)
        return std::max(iInputExit, ListPlannedOutputs(aPlanned, options.eOverwrite));
    TidyTemporaryFolders(aPlanned, global);
    const bool bReadsStandardInput = std::any_of(aPlanned.begin(), aPlanned.end(),
                                                 [](const SPlannedFile& planned) { return planned.bStandardInput; });
    const std::vector<SOutputDecision> aDecisions =
        DecideOverwrites(aPlanned, options.eOverwrite, [&](const std::string& sName) -> std::optional<bool> {
            // Standard input holds audio, not the answer.
            return bReadsStandardInput ? std::nullopt : AskOnTerminal(sName);
        });
    std::vector<SEncodeJob> aJobs;
    for (SPlannedFile& planned : aPlanned)
        aJobs.push_back({std::move(planned), &options.tags, &options.settings, options.bKeepPartial});
    const auto itStandardInput =
        std::find_if(aJobs.begin(), aJobs.end(), [](const SEncodeJob& job) { return job.bStandardInput; });
    std::vector<SEncodeResult> aResults(aJobs.size());
    CStdinSpool spool;
    if (bReadsStandardInput && !StopRequested() &&
        aDecisions[static_cast<size_t>(itStandardInput - aJobs.begin())].eAction == SOutputDecision::EAction::write)
    {
        if (!spool.Fill(sError))
            return StopRequested() ? ReportResults(aJobs, aDecisions, aResults, global) : Fail(sError, k_iExitInput);
        itStandardInput->input = spool.Path();
    }
    if (StopRequested())
        return ReportResults(aJobs, aDecisions, aResults, global);

    const std::string sModulePath = options.sModule ? *options.sModule : DefaultModulePath();
    {
        CFactorySession session;
        if (!session.Start(sModulePath, options.wLanguageId ? *options.wLanguageId : UserLanguageId(), sError))
            return Fail(sError, k_iExitModule);
        if (global.iVerbose > 0)
            std::fprintf(stderr, "di3vud-host: module %s\n", ShownText(sModulePath).c_str());
        const bool bTerminal = IsTerminal(stderr) && !global.bQuiet;
        CProgressDisplay progress(stderr, bTerminal, bTerminal ? TerminalColumns(stderr) : 80);
        aResults = RunJobs(session.Factory(), aJobs, aDecisions, options.iJobs.value_or(1), progress);
    }
    return std::max(iInputExit, ReportResults(aJobs, aDecisions, aResults, global));
}
