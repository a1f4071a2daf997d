// di3vud-host encode: audio files to MP3 through the module's target factory.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include <wexa/wexa.h>

#include "ComPtr.h"
#include "Commands.h"
#include "EncodeJob.h"
#include "EncodeOptions.h"
#include "HostContext.h"
#include "Language.h"
#include "Module.h"
#include "Platform.h"
#include "Progress.h"
#include "Summary.h"

namespace
{

namespace fs = std::filesystem;

// Where each input goes: -o names the file for one input, or an existing
// folder; without -o the output sits beside the input.
bool PlanOutputs(const SEncodeOptions& options, std::vector<SEncodeJob>& aJobs, std::string& sError)
{
    std::error_code ec;
    std::optional<fs::path> folder;
    if (options.sOutput)
    {
        const fs::path out = PathFromUtf8(*options.sOutput);
        const bool bNamedAsFolder =
            !options.sOutput->empty() && (options.sOutput->back() == '/' || options.sOutput->back() == '\\');
        // Several inputs or a trailing slash demand a folder even where none exists; the inner
        // test then refuses, since folders are not created here. With one input and no slash, a
        // path that is not a folder is taken as the file name.
        if (options.aInputs.size() > 1 || bNamedAsFolder || fs::is_directory(out, ec))
        {
            if (!fs::is_directory(out, ec))
            {
                sError = "output folder '" + *options.sOutput + "' does not exist";
                return false;
            }
            folder = out;
        }
    }
    // Maps each planned output to the index of its job in aJobs, so that a clash can name the
    // earlier input.
    std::map<fs::path, size_t> outputsSeen;
    for (const std::string& sInput : options.aInputs)
    {
        SEncodeJob job;
        job.sInputName = sInput;
        job.input = PathFromUtf8(sInput);
        fs::path shown;
        // Only the last extension is replaced: music/a.b.wav becomes music/a.b.mp3, or out/a.b.mp3
        // with the folder out. A file name given with -o is used unchanged.
        if (folder)
            shown = *folder / job.input.filename().replace_extension(".mp3");
        else if (options.sOutput)
            shown = PathFromUtf8(*options.sOutput);
        else
            shown = fs::path(job.input).replace_extension(".mp3");
        job.sOutputName = Utf8FromPath(shown);
        // The absolute, normalised form makes ./a.mp3 and a.mp3 compare equal below; sOutputName
        // keeps the shorter form for messages.
        job.output = fs::absolute(shown, ec).lexically_normal();
        // Jobs only point into options, which must therefore outlive them.
        job.pTags = &options.tags;
        job.pSettings = &options.settings;
        // An existing key is left alone and bNew is false. With a.wav and a.flac side by side, the
        // second finds a.mp3 already mapped to job 0 and the whole command is refused, before two
        // threads could write the same file.
        const auto [it, bNew] = outputsSeen.emplace(job.output, aJobs.size());
        if (!bNew)
        {
            sError = sInput + ": its output '" + job.sOutputName + "' is also the output of " +
                     aJobs[it->second].sInputName;
            return false;
        }
        aJobs.push_back(std::move(job));
    }
    return true;
}

// The module's MP3 target factory: the first component of type 4 that makes targets.
bool FindFactory(IUnknown* pPrimary, TComPtr<IAudioComponent>& pComponent, TComPtr<IURLAudioTargetFactory>& pFactory)
{
    auto pEnum = TComPtr<IComponentEnum>::Query(pPrimary, IID_IComponentEnum);
    if (!pEnum)
        return false;
    for (int32_t i = 0; i < pEnum->GetCount(); ++i)
    {
        // Declared inside the loop, so a rejected candidate is released before the next one is
        // fetched.
        TComPtr<IAudioComponent> pCandidate;
        if (!pEnum->GetComponent(i, pCandidate.Put()) || !pCandidate ||
            pCandidate->GetType() != WX_COMPONENT_MP3_TARGET_FACTORY)
            continue;
        auto pTargets = TComPtr<IURLAudioTargetFactory>::Query(pCandidate.Get(), IID_IURLAudioTargetFactory);
        if (pTargets)
        {
            // Both results are set together; when nothing is found, the caller's pointers stay as
            // they were.
            pComponent = std::move(pCandidate);
            pFactory = std::move(pTargets);
            return true;
        }
    }
    return false;
}

// Encodes every job on iJobs threads; results in input order.
std::vector<SEncodeResult> RunJobs(IURLAudioTargetFactory& factory, const std::vector<SEncodeJob>& aJobs, int iJobs,
                                   CProgressDisplay& progress)
{
    // Sized in full before any thread starts and never resized, so each worker can write its own
    // element without the lock.
    std::vector<SEncodeResult> aResults(aJobs.size());
    std::mutex mutex;
    size_t iNext = 0;
    const auto Worker = [&] {
        for (;;)
        {
            size_t i = 0;
            int iLine = 0;
            {
                // Taken together, so that the progress lines keep the input order.
                std::lock_guard lock(mutex);
                if (iNext == aJobs.size())
                    return;
                i = iNext++;
                iLine = progress.Begin(aJobs[i].sInputName);
            }
            // An exception that left a thread's function would end the process; caught here, it
            // becomes the error of this one file and the worker goes on to the next.
            try
            {
                aResults[i] = EncodeFile(factory, aJobs[i], [&](double f) { progress.Update(iLine, f); });
            }
            catch (const std::exception& e)
            {
                aResults[i].sError = e.what();
            }
            progress.End(iLine, aResults[i].bSucceeded);
        }
    };
    // At least one thread and no more than there are jobs: 8 threads asked for 3 files gives 3,
    // and 0 gives 1. The calling thread is one of them, so the loop below starts one fewer.
    const size_t nThreads = std::min(static_cast<size_t>(std::max(iJobs, 1)), aJobs.size());
    std::vector<std::thread> aThreads;
    for (size_t i = 1; i < nThreads; ++i)
        aThreads.emplace_back(Worker);
    Worker();
    // The workers use this function's locals by reference, so all must have finished before it
    // returns.
    for (std::thread& thread : aThreads)
        thread.join();
    return aResults;
}

}  // namespace

int RunEncodeCommand(const std::vector<std::string>& args)
{
    SEncodeOptions options;
    std::string sError;
    if (!ParseEncodeOptions(args, options, sError))
        return Fail(sError);
    if (options.bHelp)
    {
        std::fputs(k_pszEncodeUsage, stdout);
        return 0;
    }
    if (options.aInputs.empty())
        return Fail("encode: no input file (try di3vud-host encode --help)");
    std::vector<SEncodeJob> aJobs;
    // Outputs are planned before the module is loaded, so a bad output argument fails without
    // starting the factory.
    if (!PlanOutputs(options, aJobs, sError))
        return Fail(sError);

    const std::string sModulePath = options.sModule ? *options.sModule : DefaultModulePath();
    CModule module;
    if (!module.Load(sModulePath, sError))
        return Fail(sError);
    TComPtr<CHostContext> pHost;
    *pHost.Put() = CHostContext::Create(options.wLanguageId ? *options.wLanguageId : UserLanguageId());
    if (!pHost)
        return Fail("out of memory");

    // Outlives the block below, because the results are printed after the module's interfaces have
    // been released.
    std::vector<SEncodeResult> aResults;
    {
        TComPtr<IUnknown> pPrimary;
        if (!module.GetPrimaryAudioObject(pPrimary.Put()) || !pPrimary)
            return Fail("module '" + sModulePath + "' handed out no primary object");
        TComPtr<IAudioComponent> pComponent;
        TComPtr<IURLAudioTargetFactory> pFactory;
        if (!FindFactory(pPrimary.Get(), pComponent, pFactory))
            return Fail("module '" + sModulePath + "' has no MP3 target factory");
        {
            TComPtr<IStatus> pStatus;
            // Init must come before any target is made: it loads the stored settings into the
            // factory's prototype, from which new targets take theirs.
            if (!pComponent->Init(static_cast<IHostRegistryPath*>(pHost.Get()), pStatus.Put()))
                return Fail("the module's factory refused to start");
        }
        // Without a terminal there is no width to ask for, so 80 columns are assumed.
        const bool bTerminal = IsTerminal(stderr);
        CProgressDisplay progress(stderr, bTerminal, bTerminal ? TerminalColumns(stderr) : 80);
        aResults = RunJobs(*pFactory.Get(), aJobs, options.iJobs, progress);
        // By now RunJobs has joined its threads, so no worker is still using the factory while it
        // saves its settings.
        pComponent->Exit();
    }
    // Asked only after the block above has released the primary object, the component and the
    // factory, since those references would themselves keep the module in use.
    if (module.ReadyToFinish() == 0)
        module.KeepLoaded();  // something of the module still lives; unloading would pull it away

    // One failed file makes the exit code 1, and later successes do not reset it; the remaining
    // files are still reported.
    int iExit = 0;
    for (size_t i = 0; i < aJobs.size(); ++i)
    {
        if (aResults[i].bSucceeded)
        {
            std::printf("%s\n", FormatSummary(aJobs[i].sOutputName, aResults[i]).c_str());
            // Flushing after each line keeps summaries and errors in input order when stdout and
            // stderr go to the same place.
            std::fflush(stdout);
        }
        else
        {
            iExit = Fail(aJobs[i].sInputName + ": " + aResults[i].sError);
            std::fflush(stderr);
        }
    }
    return iExit;
}
