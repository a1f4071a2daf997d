// di3vud-host encode: audio files to MP3 through the module's target factory.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

#include <wexa/wexa.h>

#include "cli/AlbumGain.h"
#include "cli/Commands.h"
#include "cli/EncodeJob.h"
#include "cli/EncodeOptions.h"
#include "cli/JobOrder.h"
#include "module/FactorySession.h"
#include "input/InputTree.h"
#include "module/Language.h"
#include "module/Module.h"
#include "platform/Platform.h"
#include "platform/Processors.h"
#include "report/Progress.h"
#include "output/SafeOutputPlan.h"
#include "output/SafeOutputSignals.h"
#include "module/SettingsCheck.h"
#include "input/StdinSpool.h"
#include "report/Summary.h"
#include "output/StaleTemporaryFiles.h"
#include "output/UpdateCheck.h"
#include "platform/Text.h"

namespace
{

// What the user reads of each input: its summary, or why it was not
// written, and the exit status the results give. Reported in input order
// after the run, or each as it finishes (from any thread).
class CResultReport
{
public:
    CResultReport(const std::vector<SEncodeJob>& aJobs, const std::vector<SOutputDecision>& aDecisions,
                  const SGlobalOptions& global)
        : m_aJobs(aJobs), m_aDecisions(aDecisions), m_global(global)
    {
        std::vector<std::filesystem::path> aOutputs;
        for (const SEncodeJob& job : aJobs)
            aOutputs.push_back(job.output.path);
        m_pSummaries = SummaryStream(aOutputs);
    }

    // The inputs whose outputs are not written: skipped or refused.
    void Decisions()
    {
        for (size_t i = 0; i < m_aJobs.size(); ++i)
            if (m_aDecisions[i].eAction != SOutputDecision::EAction::write)
                Result(i, SEncodeResult());
    }

    void Result(size_t i, const SEncodeResult& result);

    // The stop request, if any; the exit status of the run.
    int Finish()
    {
        if (m_nUpToDate > 0 && !m_global.bQuiet)
            std::fprintf(stderr, "di3vud-host: %zu up to date\n", m_nUpToDate);
        if (StopRequested())
        {
            std::string sNotWritten;
            for (const std::string& sInput : m_aStopped)
                sNotWritten += (sNotWritten.empty() ? "" : ", ") + sInput;
            Fail(std::string(StopReason()) + (sNotWritten.empty() ? "" : ": not written: " + sNotWritten) +
                 "; every file that was there is as it was");
            m_iExit = StopStatus();
        }
        return m_iExit;
    }

private:
    const std::vector<SEncodeJob>& m_aJobs;
    const std::vector<SOutputDecision>& m_aDecisions;
    const SGlobalOptions& m_global;
    std::FILE* m_pSummaries = nullptr;
    std::mutex m_mutex;
    int m_iExit = 0;
    // The stored settings are the same for every file: told once, with the
    // first file written.
    bool m_bSettingsChecked = false;
    std::vector<std::string> m_aStopped;
    size_t m_nUpToDate = 0;  // --update: outputs newer than their inputs, left as they are
};

void CResultReport::Result(size_t i, const SEncodeResult& result)
{
    std::lock_guard lock(m_mutex);
    const std::string sInput = ShownText(m_aJobs[i].sInputName);
    const auto FailWith = [&](const std::string& sMessage, int iStatus) {
        m_iExit = std::max(m_iExit, Fail(sMessage, iStatus));
    };
    switch (m_aDecisions[i].eAction)
    {
    case SOutputDecision::EAction::skip:
        if (!m_global.bQuiet)
            std::fprintf(stderr, "di3vud-host: %s: %s\n", sInput.c_str(), ShownText(m_aDecisions[i].sMessage).c_str());
        break;
    case SOutputDecision::EAction::upToDate: ++m_nUpToDate; break;
    case SOutputDecision::EAction::refuse: FailWith(sInput + ": " + m_aDecisions[i].sMessage, k_iExitOutput); break;
    case SOutputDecision::EAction::write:
        if (result.bSucceeded)
        {
            if (!m_bSettingsChecked && !m_global.bQuiet)
            {
                m_bSettingsChecked = true;
                for (const std::string& sWarning :
                     OutOfRangeSettings(result.settings, result.file ? &*result.file : nullptr))
                    std::fprintf(stderr, "di3vud-host: warning: %s\n", ShownText(sWarning).c_str());
            }
            if (!m_global.bQuiet)
                for (const std::string& sWarning : result.aWarnings)
                    std::fprintf(stderr, "di3vud-host: warning: %s: %s\n", sInput.c_str(), ShownText(sWarning).c_str());
            if (m_global.iVerbose > 0)
            {
                for (const std::string& sNote : result.aNotes)
                    std::fprintf(stderr, "di3vud-host: warning: %s: %s\n", sInput.c_str(), ShownText(sNote).c_str());
                std::fprintf(stderr, "di3vud-host: %s: %s; %s\n", sInput.c_str(),
                             ShownText(DescribeSettings(result.settings)).c_str(), result.sTagsWritten.c_str());
            }
            if (!m_global.bQuiet)
                std::fprintf(m_pSummaries, "%s\n", ShownText(FormatSummary(m_aJobs[i].output.sName, result)).c_str());
        }
        else if (result.bStopped || (StopRequested() && result.sError.empty()))
        {
            // Stopped, or not started because of the stop.
            m_aStopped.push_back(sInput);
        }
        else
        {
            FailWith(sInput + ": " + result.sError, result.eCause);
        }
        break;
    }
    std::fflush(m_pSummaries);
    std::fflush(stderr);
}

// Encodes the jobs whose output may be written on iJobs threads; results in
// input order. On several threads the longest inputs start first. onDone,
// when given, hears of each job as it ends. After a stop request no further
// job starts.
std::vector<SEncodeResult> RunJobs(IURLAudioTargetFactory& factory, const std::vector<SEncodeJob>& aJobs,
                                   const std::vector<SOutputDecision>& aDecisions, int iJobs,
                                   CProgressDisplay& progress,
                                   const std::function<void(size_t, const SEncodeResult&)>& onDone)
{
    std::vector<SEncodeResult> aResults(aJobs.size());
    std::vector<size_t> aToDo;
    for (size_t i = 0; i < aJobs.size(); ++i)
        if (aDecisions[i].eAction == SOutputDecision::EAction::write)
            aToDo.push_back(i);
    const size_t nThreads = std::min(static_cast<size_t>(std::max(iJobs, 1)), aToDo.size());
    CAlbumGain albums(aJobs, aDecisions);
    if (nThreads > 1)
        aToDo = albums.KeepAlbumsTogether(
            LongestFirst(std::move(aToDo), [&](size_t i) { return PlannedSeconds(aJobs[i].input); }));
    std::vector<std::string> aNames;
    for (const SEncodeJob& job : aJobs)
        aNames.push_back(job.sInputName);
    const std::vector<std::string> aLabels = CProgressDisplay::DistinctLabels(aNames);
    std::mutex mutex;
    size_t iNext = 0;
    // Results that are final, into their places and to onDone.
    const auto Deliver = [&](CAlbumGain::TResults aDone) {
        for (auto& [iDone, result] : aDone)
        {
            aResults[iDone] = std::move(result);
            if (onDone)
                onDone(iDone, aResults[iDone]);
        }
    };
    const auto Worker = [&] {
        for (;;)
        {
            size_t i = 0;
            int iLine = 0;
            bool bStopped = false;
            {
                // Taken together, so that the progress lines keep the start order.
                std::lock_guard lock(mutex);
                if (iNext == aToDo.size())
                    return;
                i = aToDo[iNext++];
                bStopped = StopRequested();
                if (bStopped)
                {
                    aResults[i].bStopped = true;
                    aResults[i].sError = StopReason();
                }
                else
                {
                    iLine = progress.Begin(aLabels[i]);
                }
            }
            CAlbumGain::TResults aDone;
            if (!bStopped)
            {
                // A file of an album may wait for the album's others; its
                // result comes with the album's last.
                bool bEncoded = false;
                try
                {
                    aDone = albums.Encode(
                        factory, i, [&](double f, double dSeconds) { progress.Update(iLine, f, dSeconds); }, bEncoded);
                }
                catch (const std::exception& e)
                {
                    aResults[i].sError = e.what();
                    aDone.clear();
                    aDone.emplace_back(i, aResults[i]);
                }
                progress.End(iLine, bEncoded);
            }
            else
            {
                aDone.emplace_back(i, aResults[i]);
            }
            Deliver(std::move(aDone));
        }
    };
    std::vector<std::thread> aThreads;
    for (size_t i = 1; i < nThreads; ++i)
        aThreads.emplace_back(Worker);
    Worker();
    for (std::thread& thread : aThreads)
        thread.join();
    Deliver(albums.Finish());
    return aResults;
}

// One line per input in input order: its summary, or why it was not written.
// Returns the exit code the results give.
int ReportResults(const std::vector<SEncodeJob>& aJobs, const std::vector<SOutputDecision>& aDecisions,
                  const std::vector<SEncodeResult>& aResults, const SGlobalOptions& global)
{
    CResultReport report(aJobs, aDecisions, global);
    for (size_t i = 0; i < aJobs.size(); ++i)
        report.Result(i, aResults[i]);
    return report.Finish();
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
int ListPlannedOutputs(const std::vector<SPlannedFile>& aPlanned, const SEncodeOptions& options)
{
    const EOverwrite eOverwrite = options.eOverwrite;
    std::vector<bool> aExists(aPlanned.size()), aUpToDate(aPlanned.size()), aWrite(aPlanned.size());
    for (size_t i = 0; i < aPlanned.size(); ++i)
    {
        const SPlannedFile& job = aPlanned[i];
        std::error_code ec;
        aExists[i] = job.output.eKind == EOutputKind::file && std::filesystem::exists(job.output.path, ec);
        aUpToDate[i] = aExists[i] && eOverwrite == EOverwrite::update && !job.bStandardInput &&
                       IsOutputUpToDate(job.input, job.output.path);
        aWrite[i] = !aUpToDate[i];
    }
    const std::vector<bool> aRewrite = eOverwrite == EOverwrite::update
                                           ? AlbumFilesToRewrite(aPlanned, options.tags, aWrite, aUpToDate)
                                           : std::vector<bool>(aPlanned.size(), false);
    for (size_t i = 0; i < aPlanned.size(); ++i)
    {
        const SPlannedFile& job = aPlanned[i];
        const char* pszNote = !aExists[i]                        ? ""
                              : eOverwrite == EOverwrite::always ? " (exists; would be replaced)"
                              : eOverwrite == EOverwrite::never  ? " (exists; would be left and skipped)"
                              : aRewrite[i]  ? " (up to date; would be replaced for its album's ReplayGain)"
                              : aUpToDate[i] ? " (up to date; would be skipped)"
                              : eOverwrite == EOverwrite::update ? " (input is newer; would be replaced)"
                                                                 : " (exists; would be asked about)";
        // A folder that is not there yet: the first file written into it makes it.
        std::error_code ec;
        const bool bNewFolder =
            job.output.eKind == EOutputKind::file && !std::filesystem::is_directory(job.output.path.parent_path(), ec);
        std::printf("%s -> %s%s%s\n", ShownText(job.sInputName).c_str(), ShownText(job.output.sName).c_str(), pszNote,
                    bNewFolder ? " (folder would be made)" : "");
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
    if (options.raw &&
        std::find(options.aInputs.begin(), options.aInputs.end(), k_pszStandardStream) == options.aInputs.end())
        return Fail("--raw describes standard input: give - as the input", k_iExitUsage);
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
    // --update compares the times of files; a stream has none.
    if (options.eOverwrite == EOverwrite::update)
        for (const SPlannedFile& planned : aPlanned)
            if (planned.bStandardInput || planned.output.eKind != EOutputKind::file)
                return Fail(
                    "--update compares files' modification times: not with standard input or output, or a "
                    "device (" +
                        planned.sInputName + " -> " + planned.output.sName + ")",
                    k_iExitUsage);
    if (options.bDryRun)
        return std::max(iInputExit, ListPlannedOutputs(aPlanned, options));
    TidyTemporaryFolders(aPlanned, global);
    const bool bReadsStandardInput = std::any_of(aPlanned.begin(), aPlanned.end(),
                                                 [](const SPlannedFile& planned) { return planned.bStandardInput; });
    std::vector<SOutputDecision> aDecisions =
        DecideOverwrites(aPlanned, options.eOverwrite, [&](const std::string& sName) -> std::optional<bool> {
            // Standard input holds audio, not the answer.
            return bReadsStandardInput ? std::nullopt : AskOnTerminal(sName);
        });
    if (options.eOverwrite == EOverwrite::update)
    {
        // An album's values need all its files: an album with a changed file
        // is written again whole.
        std::vector<bool> aWrite(aPlanned.size()), aUpToDate(aPlanned.size());
        for (size_t i = 0; i < aPlanned.size(); ++i)
        {
            aWrite[i] = aDecisions[i].eAction == SOutputDecision::EAction::write;
            aUpToDate[i] = aDecisions[i].eAction == SOutputDecision::EAction::upToDate;
        }
        const std::vector<bool> aRewrite = AlbumFilesToRewrite(aPlanned, options.tags, aWrite, aUpToDate);
        for (size_t i = 0; i < aPlanned.size(); ++i)
            if (aRewrite[i])
            {
                aDecisions[i] = SOutputDecision();
                aPlanned[i].output.bReplace = true;
            }
    }
    std::vector<SEncodeJob> aJobs;
    for (SPlannedFile& planned : aPlanned)
    {
        const SRawPcm* pRaw = planned.bStandardInput && options.raw ? &*options.raw : nullptr;
        aJobs.push_back({std::move(planned), &options.tags, &options.settings, options.bKeepPartial, pRaw});
    }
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
    // Nothing to write (an unchanged library under --update): no module.
    const bool bAnyToWrite = std::any_of(aDecisions.begin(), aDecisions.end(), [](const SOutputDecision& decision) {
        return decision.eAction == SOutputDecision::EAction::write;
    });
    if (StopRequested() || !bAnyToWrite)
        return std::max(iInputExit, ReportResults(aJobs, aDecisions, aResults, global));

    const std::string sModulePath = options.sModule ? *options.sModule : DefaultModulePath();
    {
        CFactorySession session;
        if (!session.Start(sModulePath, options.wLanguageId ? *options.wLanguageId : UserLanguageId(), sError))
            return Fail(sError, k_iExitModule);
        if (global.iVerbose > 0)
            std::fprintf(stderr, "di3vud-host: module %s\n", ShownText(sModulePath).c_str());
        const bool bTerminal = IsTerminal(stderr) && !global.bQuiet;
        CProgressDisplay progress(stderr, bTerminal, bTerminal ? TerminalColumns(stderr) : 80);
        const int iJobs = options.iJobs.value_or(UsableProcessors());
        if (bTerminal)
        {
            // The progress rows hold the terminal while the run lasts; the
            // results follow them in input order.
            aResults = RunJobs(session.Factory(), aJobs, aDecisions, iJobs, progress, nullptr);
        }
        else
        {
            // Each file's lines as it finishes (on several threads in the
            // order they finish), those not written first.
            CResultReport report(aJobs, aDecisions, global);
            report.Decisions();
            RunJobs(session.Factory(), aJobs, aDecisions, iJobs, progress,
                    [&](size_t i, const SEncodeResult& result) { report.Result(i, result); });
            return std::max(iInputExit, report.Finish());
        }
    }
    return std::max(iInputExit, ReportResults(aJobs, aDecisions, aResults, global));
}
