#include "cli/EncodeJob.h"

#include <system_error>
#include <vector>

#include "tags/Id3v1Check.h"
#include "tags/Id3v2Writer.h"
#include "report/Mp3Header.h"
#include "input/ChannelMixer.h"
#include "input/PcmPipeline.h"
#include "platform/Platform.h"
#include "output/SafeOutputSignals.h"
#include "input/AudioInput.h"
#include "report/Summary.h"
#include "tags/TagReader.h"
#include "tags/Tags.h"
#include "module/Target.h"
#include "platform/Text.h"

namespace
{

namespace fs = std::filesystem;

std::string Quoted(const std::string& s)
{
    return "'" + s + "'";
}

// ", ReplayGain: track -6.53 dB (peak 0.988547), album ...", for -v.
std::string DescribeReplayGain(const SReplayGain& track, const std::optional<SReplayGain>& album)
{
    const auto Values = [](const SReplayGain& gain) {
        return (gain.dGain ? FormatReplayGain(*gain.dGain) : std::string("none (silence)")) + " (peak " +
               FormatReplayPeak(gain.dPeak) + ")";
    };
    return ", ReplayGain: track " + Values(track) + (album ? ", album " + Values(*album) : std::string());
}

// One file's way through the module. Each step returns false with the
// reason in the result; Run then takes the file back.
class CFileEncoder final : public IEncodedFile
{
public:
    CFileEncoder(IURLAudioTargetFactory& factory, const SEncodeJob& job, const FProgress& onProgress)
        : m_factory(factory), m_job(job), m_onProgress(onProgress)
    {
    }

    // Up to the tag; the input is closed either way.
    void EncodeToTemporary()
    {
        m_bEncoded = OpenInput() && MakeTarget() && CreateOutput() && DescribeOutput() && Encode() &&
                     CheckInputComplete() && Finish();
        if (!m_bEncoded)
            Abandon();
        m_pDecoding.reset();
    }

    bool Encoded() const override { return m_bEncoded; }
    const SEncodeResult& Result() const override { return m_result; }
    const CLoudnessMeter* Loudness() const override { return m_bEncoded ? m_pLoudness.get() : nullptr; }

    SEncodeResult Publish(const std::optional<SReplayGain>& album) override
    {
        if (m_bEncoded && Tag(album) && Failed(m_output.Publish(m_result.sError), k_iExitOutput))
        {
            m_result.nBytes = m_output.PublishedSize();
            m_result.bSucceeded = true;
        }
        else
        {
            Abandon();
        }
        m_bEncoded = false;
        return m_result;
    }

private:
    bool Fail(const std::string& sWhy, EExitStatus eCause)
    {
        m_result.sError = sWhy;
        m_result.eCause = eCause;
        return false;
    }
    // A step that set the reason itself.
    bool Failed(bool bDone, EExitStatus eCause)
    {
        if (!bDone)
            m_result.eCause = eCause;
        return bDone;
    }

    bool OpenInput();
    bool MakeTarget();
    bool CreateOutput();
    bool DescribeOutput();
    bool Encode();
    bool CheckInputComplete();
    bool Finish();
    bool Tag(const std::optional<SReplayGain>& album);
    void Abandon();

    IURLAudioTargetFactory& m_factory;
    const SEncodeJob& m_job;
    const FProgress m_onProgress;
    SEncodeResult m_result;
    // The input and its conversion, closed once the module's file is
    // finished (a file may wait for its album long after).
    struct SDecoding
    {
        CAudioInput input;
        CPcmPipeline pipeline;
    };
    std::unique_ptr<SDecoding> m_pDecoding = std::make_unique<SDecoding>();
    CAudioInput& m_input = m_pDecoding->input;
    CPcmPipeline& m_pipeline = m_pDecoding->pipeline;
    STagSet m_tags;
    bool m_bAsStored = false;
    bool m_bEncoded = false;
    std::unique_ptr<CLoudnessMeter> m_pLoudness;  // with ReplayGain
    // The output before the target, so that the target (and with it the
    // module's file) goes first: Windows removes no file that is open.
    CSafeOutput m_output;
    STarget m_target;
};

bool CFileEncoder::OpenInput()
{
    std::string sReason;
    // Decoding: libsndfile, FFmpeg, or the --raw format for standard input.
    if (!m_input.Open(m_job.input, m_job.bStandardInput ? m_job.pRaw : nullptr, sReason))
        return Fail(sReason, k_iExitInput);
    // Standard input and a named pipe, read from a copy, have no folder of
    // their own to hold a cover.
    const bool bReadFromItsName = !m_job.bStandardInput && PathFromUtf8(m_job.sInputName) == m_job.input;
    const fs::path folder = !bReadFromItsName               ? fs::path()
                            : m_job.input.has_parent_path() ? m_job.input.parent_path()
                                                            : fs::path(".");
    return Failed(TagsForTrack(*m_job.pTags, ReadInputTags(m_job.input, m_input.Texts(), m_result.aNotes), folder,
                               m_tags, m_result.aWarnings, m_result.sError),
                  k_iExitInput);
}

bool CFileEncoder::CreateOutput()
{
    if (m_job.bMakeFolder)
    {
        std::error_code ec;
        fs::create_directories(m_job.output.path.parent_path(), ec);
        if (ec)
            return Fail("cannot make the output folder " + Quoted(Utf8FromPath(m_job.output.path.parent_path())) +
                            ": " + ec.message(),
                        k_iExitOutput);
    }
    return Failed(m_output.Create(m_job.output, m_result.sError), k_iExitOutput);
}

bool CFileEncoder::MakeTarget()
{
    // Propose the input's own format; the target says what it takes.
    const SAudioFormat proposed = {m_input.SampleRate(), m_input.BitsPerSample(), m_input.Channels()};
    {
        TComPtr<IStatus> pStatus;
        if (!m_factory.CreateTarget(m_target.pUnknown.Put(), &proposed, pStatus.Put()) || !m_target.pUnknown)
            return Fail("the module made no target" + StatusSuffix(pStatus.Get()), k_iExitModule);
    }
    if (const std::string sMissing = m_target.Query(); !sMissing.empty())
        return Fail("the module's target lacks " + sMissing, k_iExitModule);
    const SAudioFormat& format = m_result.format = WxGetFormat(m_target.pWriter.Get());
    if (format.iBitsPerSample != 16 || format.iChannels != 2 || format.iSampleRate <= 0)
        return Fail("the target wants " + std::to_string(format.iBitsPerSample) + "-bit audio in " +
                        std::to_string(format.iChannels) + " channels at " + std::to_string(format.iSampleRate) +
                        " Hz, which the host cannot make",
                    k_iExitModule);
    return true;
}

// The target's location (the output's temporary file), tags and settings,
// and the conversion into the target's format.
bool CFileEncoder::DescribeOutput()
{
    {
        TComPtr<IStatus> pStatus;
        if (!m_target.pLocation->SetURLW(m_output.Location().c_str(), pStatus.Put()))
            return Fail("the module refused the output location " + Quoted(Utf8FromWide(m_output.Location().c_str())) +
                            StatusSuffix(pStatus.Get()),
                        k_iExitOutput);
    }
    if (!WriteTags(m_target, m_tags, m_result.sError))
        return Failed(false, k_iExitModule);
    SMp3EncSet* pSettings = m_target.pSettings->GetMp3EncSet();
    if (pSettings == nullptr)
        return Fail("the module's target has no settings", k_iExitModule);
    m_job.pSettings->ApplyTo(*pSettings);
    // A mono input gives a mono file unless the user asks for two channels
    // (stereo or dual): two equal channels would take twice the bits for
    // nothing, and joint stereo of one channel is mono.
    const std::optional<int32_t>& iGivenMode = m_job.pSettings->iChannelMode;
    if (m_input.Channels() == 1 && (!iGivenMode || *iGivenMode == 1 || *iGivenMode == 3))
    {
        if (iGivenMode == 1)
            m_result.aNotes.push_back("joint stereo of a mono input is mono (--mode stereo gives two channels)");
        pSettings->ChannelMode = 3;
    }
    m_result.settings = *pSettings;

    // 16-bit stereo at the target's rate goes to the target as it is stored;
    // everything else through the conversion (which gives the same samples
    // for such input, only with more work).
    if (m_input.Channels() > 2)
        m_result.aWarnings.push_back(ChannelLayoutName(m_input.Channels(), m_input.ChannelMap()) +
                                     " input downmixed to stereo");
    // ReplayGain measures the audio as the MP3 carries it: what the target
    // gets, in one channel where the MP3 is mono.
    if (m_job.pTags->eReplayGain != EReplayGain::off && !m_job.pTags->bId3v1Only)
    {
        m_pLoudness = std::make_unique<CLoudnessMeter>();
        std::string sWhy;
        if (!m_pLoudness->Init(pSettings->ChannelMode == 3 ? 1 : 2, m_result.format.iSampleRate, sWhy))
        {
            m_result.aWarnings.push_back("no ReplayGain: " + sWhy);
            m_pLoudness.reset();
        }
    }
    m_bAsStored =
        m_input.HoldsPcm16() && m_input.Channels() == 2 && m_input.SampleRate() == m_result.format.iSampleRate;
    return m_bAsStored || Failed(m_pipeline.Init(m_input, m_input.ChannelMap(), m_input.SampleRate(),
                                                 m_result.format.iSampleRate, m_result.sError),
                                 k_iExitInput);
}

bool CFileEncoder::Encode()
{
    const std::string sCannotWrite = "cannot write to output file " + Quoted(m_job.output.sName);
    ClearSystemError();
    if (!m_target.pProcess->Open(nullptr))
    {
        if (m_target.pProcess->IsOpen() != 0)
            return Fail("the encoder refused its settings", k_iExitModule);
        const std::string sReason = m_output.WriteFailureReason(LastSystemError());
        return Fail("cannot create output file " + Quoted(m_job.output.sName) + ": the module could not open it" +
                        (sReason.empty() ? std::string() : " (" + sReason + ")"),
                    k_iExitOutput);
    }

    const size_t nBufferFrames = static_cast<size_t>(m_result.format.iSampleRate) * k_iWriteSeconds;
    std::vector<int16_t> aBuffer(nBufferFrames * 2);
    const int64_t nTotal = m_input.Frames();
    for (;;)
    {
        if (StopRequested())
        {
            m_result.bStopped = true;
            return Fail(StopReason(), k_iExitInterrupted);
        }
        const size_t nFrames = m_bAsStored ? m_input.ReadFrames16(aBuffer.data(), nBufferFrames)
                                           : m_pipeline.Read(aBuffer.data(), nBufferFrames);
        if (nFrames == 0)
            break;
        ClearSystemError();
        if (!m_target.pWriter->Write(aBuffer.data(), static_cast<int32_t>(nFrames * 4), nullptr, nullptr))
        {
            const std::string sReason = m_output.WriteFailureReason(LastSystemError());
            return Fail(sCannotWrite + (sReason.empty() ? std::string() : ": " + sReason), k_iExitOutput);
        }
        if (m_pLoudness)
            m_pLoudness->AddStereo(aBuffer.data(), nFrames);
        m_result.nFrames += static_cast<int64_t>(nFrames);
        if (m_onProgress && nTotal > 0)
            m_onProgress(static_cast<double>(m_input.FramesRead()) / static_cast<double>(nTotal),
                         static_cast<double>(m_input.FramesRead()) / m_input.SampleRate());
    }
    return true;
}

// An input that ends before its header says, or that cannot be decoded to
// its end, is a failed input: the file would silently lack its end. With
// --keep-partial the part decoded is kept, with a warning.
bool CFileEncoder::CheckInputComplete()
{
    // The two times with as many digits as it takes to tell them apart
    // (centiseconds at least); frames too where even microseconds are equal.
    const auto Times = [&](int64_t nRead, int64_t nDeclared) -> std::pair<std::string, std::string> {
        const auto Seconds = [&](int64_t n) { return static_cast<double>(n) / m_input.SampleRate(); };
        for (int iDecimals = 2; iDecimals <= 6; ++iDecimals)
        {
            std::string sRead = FormatDuration(Seconds(nRead), iDecimals);
            std::string sDeclared = FormatDuration(Seconds(nDeclared), iDecimals);
            if (sRead != sDeclared || nRead == nDeclared)
                return {sRead, sDeclared};
        }
        return {FormatDuration(Seconds(nRead), 6) + " (frame " + std::to_string(nRead) + ")",
                FormatDuration(Seconds(nDeclared), 6) + " (" + std::to_string(nDeclared) + " frames)"};
    };
    std::string sProblem;
    if (m_input.Failed())
    {
        const auto [sRead, sDeclared] = Times(m_input.FramesRead(), m_input.DeclaredFrames());
        sProblem = "the input is damaged or cut short: decoding stopped at " + sRead;
        if (m_input.DeclaredFrames() > 0)
            sProblem += " of " + sDeclared;
        sProblem += " (" + m_input.ReadError() + ")";
    }
    else if (m_input.FramesRead() < m_input.DeclaredFrames())
    {
        const auto [sRead, sDeclared] = Times(m_input.FramesRead(), m_input.DeclaredFrames());
        sProblem = "the input is cut short: it ends at " + sRead + ", its header declares " + sDeclared;
    }
    if (m_result.nFrames == 0)
        return Fail(sProblem.empty() ? "the input holds no audio" : sProblem, k_iExitInput);
    if (sProblem.empty())
        return true;
    if (!m_job.bKeepPartial)
        return Fail(sProblem + "; nothing written (--keep-partial writes what could be decoded)", k_iExitInput);
    m_result.aWarnings.push_back(sProblem + "; the part decoded is written (--keep-partial)");
    return true;
}

bool CFileEncoder::Finish()
{
    ClearSystemError();
    if (!m_target.pProcess->Close(nullptr))
    {
        const std::string sReason = m_output.WriteFailureReason(LastSystemError());
        return Fail("cannot finish output file " + Quoted(m_job.output.sName) +
                        (sReason.empty() ? std::string() : ": " + sReason),
                    k_iExitOutput);
    }
    m_target = STarget();
    return true;
}

// The module's file is closed: report what its ID3v1 block lost, put the
// ID3v2 tag in front, and read what the file holds for the summary.
bool CFileEncoder::Tag(const std::optional<SReplayGain>& album)
{
    const fs::path& path = m_output.TemporaryPath();
    const STagOptions& options = *m_job.pTags;
    // Without the ID3v1 block (--no-id3v1) nothing of it is lost.
    if (const std::optional<SId3v1Block> block = ReadId3v1Block(path); block && !options.bNoId3v1)
    {
        for (std::string& sLoss : Id3v1Losses(Id3v1TextsOf(m_tags), *block, !options.bId3v1Only))
            m_result.aWarnings.push_back(std::move(sLoss));
    }
    if (options.bId3v1Only)
    {
        std::string sLeftOut;
        const std::pair<bool, const char*> aNotInId3v1[] = {
            {m_tags.sAlbumArtist.has_value(), "album artist"},
            {m_tags.iTrackTotal.has_value(), "track total"},
            {m_tags.iDisc.has_value() || m_tags.iDiscTotal.has_value(), "disc"},
            {!m_tags.aPictures.empty(), "pictures"},
            {!PropertiesBeyondFields(m_tags.properties).empty(), "other tags"},
        };
        for (const auto& [bHave, pszField] : aNotInId3v1)
            if (bHave)
                sLeftOut += (sLeftOut.empty() ? "" : ", ") + std::string(pszField);
        if (!sLeftOut.empty())
            m_result.aWarnings.push_back("ID3v1 has no " + sLeftOut + "; left out (--id3v1-only)");
    }
    std::string sReplayGain;
    if (m_pLoudness)
    {
        const SReplayGain track = m_pLoudness->Track();
        const std::vector<std::string> aReplaced = SetReplayGainTags(m_tags.properties, track, album);
        if (!aReplaced.empty())
        {
            std::string sKeys;
            for (const std::string& sKey : aReplaced)
                sKeys += (sKeys.empty() ? "" : ", ") + sKey;
            m_result.aNotes.push_back("the input's ReplayGain tags (" + sKeys + ") are replaced by the computed ones");
        }
        sReplayGain = DescribeReplayGain(track, album);
    }
    size_t nPictures = 0;
    if (!options.bId3v1Only)
    {
        // The tag and then the module's file go into a file of their own;
        // the module's file is left as it is until that one is complete.
        const std::vector<char> abTag =
            RenderId3v2Tag(m_tags, options.iId3v2Version, options.nMaxPictureBytes, m_result.aWarnings, nPictures);
        if (!m_output.PutInFront(abTag, options.bNoId3v1, m_result.sError))
        {
            if (StopRequested())
            {
                m_result.bStopped = true;
                return Fail(StopReason(), k_iExitInterrupted);
            }
            return Failed(false, k_iExitOutput);
        }
    }
    m_result.sTagsWritten = options.bId3v1Only
                                ? "ID3v1.1 block only"
                                : "ID3v2." + std::to_string(options.iId3v2Version) + " tag with " +
                                      std::to_string(nPictures) + " picture(s) and " +
                                      (options.bNoId3v1 ? "no ID3v1 block" : "ID3v1.1 block") + sReplayGain;
    m_result.file = ReadMp3Facts(path);
    return true;
}

void CFileEncoder::Abandon()
{
    // Releasing the target closes the module's file (the target's own Close
    // is of no use here: it would finish a file that is thrown away).
    m_target = STarget();
    m_output.Abandon();
}

}  // namespace

SEncodeResult EncodeFile(IURLAudioTargetFactory& factory, const SEncodeJob& job, const FProgress& onProgress)
{
    const std::unique_ptr<IEncodedFile> pFile = EncodeToTemporary(factory, job, onProgress);
    return pFile->Encoded() ? pFile->Publish(std::nullopt) : pFile->Result();
}

std::unique_ptr<IEncodedFile> EncodeToTemporary(IURLAudioTargetFactory& factory, const SEncodeJob& job,
                                                const FProgress& onProgress)
{
    auto pFile = std::make_unique<CFileEncoder>(factory, job, onProgress);
    pFile->EncodeToTemporary();
    return pFile;
}
