/*
 * Encodes one audio file to MP3 by driving the interfaces of a target that the module's factory
 * makes. EncodeFile first turns away unusable inputs and outputs, lets the factory create a target
 * for the input's format, and passes it location, tags and settings before Open. Samples then flow
 * from the input, directly or through the PCM pipeline, into one 16-bit stereo buffer and on to
 * the target's writer until a read gives no frames. From Open onward, failures go through one
 * lambda that closes and releases the target and removes the output only where this run made it.
 */
#include "EncodeJob.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include <sndfile.h>

#include "ComPtr.h"
#include "Mp3Header.h"
#include "PcmPipeline.h"
#include "Platform.h"
#include "SoundFile.h"
#include "Text.h"

namespace
{

namespace fs = std::filesystem;

std::string Quoted(const std::string& s)
{
    return "'" + s + "'";
}

std::string Hex(uint32_t u)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "0x%08X", u);
    return sz;
}

// " (module status 0x80000003: text)" for a status the module handed out.
std::string StatusSuffix(IStatus* pStatus)
{
    if (pStatus == nullptr)
        return {};
    std::string s = " (module status " + Hex(pStatus->GetCode());
    const char* pszText = pStatus->GetText();
    if (pszText != nullptr && pszText[0] != '\0')
        s += std::string(": ") + pszText;
    return s + ")";
}

// The track number of a tag such as "5" or "5/12"; 0 when there is none.
int TrackOfText(const std::string& s)
{
    int iTrack = 0;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    // The limit in the condition ends the loop before iTrack can overflow: the largest value
    // reached is 255 * 10 + 9 = 2559. "5/12" stops at the slash and gives 5; "300" ends above 255
    // and gives 0, as does text without a leading digit.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && iTrack <= 255; ++i)
        iTrack = iTrack * 10 + (s[i] - '0');
    return iTrack <= 255 ? iTrack : 0;
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

// The interfaces of a target that the host drives.
struct STarget
{
    // The other pointers are obtained from this one by Query, so it has to be filled first.
    // Assigning an empty STarget drops all the references at once, which EncodeFile uses to let go
    // of the target.
    TComPtr<IUnknown> pUnknown;
    TComPtr<IURLHolderW> pLocation;
    TComPtr<IAudioRawWriter> pWriter;
    TComPtr<IProcess> pProcess;
    TComPtr<IInfoWriterW> pInfo;
    TComPtr<ICommentW> pComment;
    TComPtr<ITrackNumber> pTrack;
    TComPtr<IGetMp3EncSet> pSettings;

    // Empty, or the name of the first interface the target lacks.
    std::string Query()
    {
        IUnknown* p = pUnknown.Get();
        pLocation = TComPtr<IURLHolderW>::Query(p, IID_IURLHolderW);
        pWriter = TComPtr<IAudioRawWriter>::Query(p, IID_IAudioRawWriter);
        pProcess = TComPtr<IProcess>::Query(p, IID_IProcess);
        pInfo = TComPtr<IInfoWriterW>::Query(p, IID_IInfoWriterW);
        pComment = TComPtr<ICommentW>::Query(p, IID_ICommentW);
        pTrack = TComPtr<ITrackNumber>::Query(p, IID_ITrackNumber);
        pSettings = TComPtr<IGetMp3EncSet>::Query(p, IID_IGetMp3EncSet);
        // Looked through only after all queries are done, so of several missing interfaces the
        // first in this order is named. An empty result lets the rest of EncodeFile use the
        // pointers without null checks.
        const std::pair<bool, const char*> aNeeded[] = {
            {bool(pLocation), "IURLHolderW"},  {bool(pWriter), "IAudioRawWriter"}, {bool(pProcess), "IProcess"},
            {bool(pInfo), "IInfoWriterW"},     {bool(pComment), "ICommentW"},      {bool(pTrack), "ITrackNumber"},
            {bool(pSettings), "IGetMp3EncSet"},
        };
        for (const auto& [bHave, pszName] : aNeeded)
            if (!bHave)
                return pszName;
        return {};
    }
};

// Title, artist, ... from the options, else from the input's own tags.
bool WriteTags(STarget& target, const STagOptions& tags, const CSoundFile& input, std::string& sError)
{
    // An option that was given wins even when it is empty, so an empty --title overrides the
    // input's title. An empty tag of the input counts as none, and its setter is not called.
    const auto Text = [&](const std::optional<std::string>& sOption, int iStrType) {
        return sOption ? std::optional<std::string>(*sOption) : [&]() -> std::optional<std::string> {
            std::string s = input.Tag(iStrType);
            return s.empty() ? std::nullopt : std::optional<std::string>(s);
        }();
    };
    using FSetter = void (WXCALL IInfoWriterW::*)(const WXCHAR*);
    const std::tuple<const std::optional<std::string>&, int, FSetter> aFields[] = {
        {tags.sTitle, SF_STR_TITLE, &IInfoWriterW::SetTitleW},
        {tags.sArtist, SF_STR_ARTIST, &IInfoWriterW::SetArtistW},
        {tags.sAlbum, SF_STR_ALBUM, &IInfoWriterW::SetAlbumW},
        {tags.sYear, SF_STR_DATE, &IInfoWriterW::SetYearW},
        {tags.sGenre, SF_STR_GENRE, &IInfoWriterW::SetGenreW},
    };
    for (const auto& [sOption, iStrType, pfnSet] : aFields)
        if (const auto s = Text(sOption, iStrType))
            (target.pInfo.Get()->*pfnSet)(WideFromUtf8(*s).c_str());
    if (const auto s = Text(tags.sComment, SF_STR_COMMENT))
        target.pComment->SetCommentW(WideFromUtf8(*s).c_str());

    // The module keeps track numbers counted from 0 (its track byte holds the
    // number plus 1); players show that byte. The user counts from 1.
    const int iTrack = tags.iTrack ? *tags.iTrack : TrackOfText(input.Tag(SF_STR_TRACKNUMBER));
    // An explicit track 0 passes this test and is sent as -1, which makes the track byte 0. A 0
    // from the input's tag only means that no number was found and leaves the target alone.
    if (tags.iTrack || iTrack > 0)
    {
        if (!target.pTrack->SetTrackNumber(iTrack - 1))
        {
            sError = "the module refused track number " + std::to_string(iTrack);
            return false;
        }
    }
    return true;
}

}  // namespace

SEncodeResult EncodeFile(IURLAudioTargetFactory& factory, const SEncodeJob& job,
                         const std::function<void(double)>& onProgress)
{
    SEncodeResult result;
    std::string& sError = result.sError;
    std::error_code ec;

    if (!Exists(job.input))
    {
        sError = "no such file";
        return result;
    }
    if (fs::is_directory(job.input, ec))
    {
        sError = "is a folder, not an audio file";
        return result;
    }
    // equivalent compares the files themselves and not the spelling of their paths, so a relative
    // path or a hard link to the input is caught too. An output that does not exist yet cannot be
    // the input.
    if (Exists(job.output) && fs::equivalent(job.input, job.output, ec))
    {
        sError = "the output " + Quoted(job.sOutputName) + " would overwrite the input";
        return result;
    }
    if (fs::is_directory(job.output, ec))
    {
        sError = "cannot create output file " + Quoted(job.sOutputName) + ": it is a folder";
        return result;
    }
    CSoundFile input;
    std::string sReason;
    if (!input.Open(job.input, sReason))
    {
        sError = "cannot read audio: " + sReason;
        return result;
    }

    // Propose the input's own format; the target says what it takes.
    const SAudioFormat proposed = {input.SampleRate(), input.BitsPerSample(), input.Channels()};
    STarget target;
    {
        TComPtr<IStatus> pStatus;
        if (!factory.CreateTarget(target.pUnknown.Put(), &proposed, pStatus.Put()) || !target.pUnknown)
        {
            sError = "the module made no target" + StatusSuffix(pStatus.Get());
            return result;
        }
    }
    if (const std::string sMissing = target.Query(); !sMissing.empty())
    {
        sError = "the module's target lacks " + sMissing;
        return result;
    }
    result.format = WxGetFormat(target.pWriter.Get());
    // The buffer below holds interleaved int16_t pairs, so other sample sizes and channel counts
    // cannot be served. The rate may be any positive number, because it sizes the buffer and the
    // pipeline converts to it.
    if (result.format.iBitsPerSample != 16 || result.format.iChannels != 2 || result.format.iSampleRate <= 0)
    {
        sError = "the target wants " + std::to_string(result.format.iBitsPerSample) + "-bit audio in " +
                 std::to_string(result.format.iChannels) + " channels at " +
                 std::to_string(result.format.iSampleRate) + " Hz, which the host cannot make";
        return result;
    }

    std::basic_string<WXCHAR> sLocation;
    if (!TargetLocationOf(job.output, sLocation, sReason))
    {
        sError = "cannot create output file " + Quoted(job.sOutputName) + ": the path " + sReason;
        return result;
    }
    {
        TComPtr<IStatus> pStatus;
        if (!target.pLocation->SetURLW(sLocation.c_str(), pStatus.Put()))
        {
            sError = "the module refused the output location " + Quoted(Utf8FromWide(sLocation.c_str())) +
                     StatusSuffix(pStatus.Get());
            return result;
        }
    }
    if (!WriteTags(target, *job.pTags, input, sError))
        return result;
    SMp3EncSet* pSettings = target.pSettings->GetMp3EncSet();
    if (pSettings == nullptr)
    {
        sError = "the module's target has no settings";
        return result;
    }
    // The record is the target's own and is changed in place; fields without an option keep the
    // value they had. The copy for the result is taken afterwards, so it shows the overrides too.
    job.pSettings->ApplyTo(*pSettings);
    result.settings = *pSettings;

    // 16-bit stereo at the target's rate goes to the target as it is stored;
    // everything else through the conversion (which gives the same samples
    // for such input, only with more work).
    const bool bAsStored = input.HoldsPcm16() && input.Channels() == 2 && input.SampleRate() == result.format.iSampleRate;
    CPcmPipeline pipeline;
    if (!bAsStored && !pipeline.Init(input, input.ChannelMap(), input.SampleRate(), result.format.iSampleRate, sError))
        return result;

    // What is on disk at the output is ours to remove only once the module
    // has created it.
    const bool bExistedBefore = Exists(job.output);
    bool bOutputIsOurs = false;
    // The order matters: close the target if it is open, release it, and only then remove the
    // file, so that the target no longer holds it. A target that is open has taken over the
    // output, hence bOutputIsOurs is set there.
    const auto Abandon = [&](const std::string& sWhy) {
        sError = sWhy;
        if (target.pProcess->IsOpen() != 0)
        {
            target.pProcess->Close(nullptr);
            bOutputIsOurs = true;
        }
        target = STarget();
        // Never a device or anything else that is no plain file.
        if (bOutputIsOurs && fs::is_regular_file(job.output, ec))
            fs::remove(job.output, ec);
        return result;
    };

    if (!target.pProcess->Open(nullptr))
    {
        // A failed Open is sorted by what it left behind. If the target is still open, the file
        // was taken but the encoder did not start; if a file is there that was not before, it was
        // created and closed again. Otherwise the output itself is blamed, and an existing file is
        // not removed.
        if (target.pProcess->IsOpen() != 0)
            return Abandon("the encoder refused its settings");
        if (!bExistedBefore && Exists(job.output))
        {
            bOutputIsOurs = true;
            return Abandon("the module could not start its encoder");
        }
        std::string sHint;
        const fs::path folder = job.output.parent_path();
        if (!fs::is_directory(folder, ec))
            sHint = " (no such folder)";
        else if (bExistedBefore)
            sHint = " (in use, or not writable)";
        return Abandon("cannot create output file " + Quoted(job.sOutputName) + sHint);
    }
    bOutputIsOurs = true;

    // One second of audio: at 44100 Hz a full buffer is 44100 frames, 88200 samples or 176400
    // bytes, at 4 bytes a frame.
    const size_t nBufferFrames = static_cast<size_t>(result.format.iSampleRate) * k_iWriteSeconds;
    std::vector<int16_t> aBuffer(nBufferFrames * 2);
    const int64_t nTotal = input.Frames();
    for (;;)
    {
        const size_t nFrames =
            bAsStored ? input.ReadFrames16(aBuffer.data(), nBufferFrames) : pipeline.Read(aBuffer.data(), nBufferFrames);
        // Tested before the end of input, because a failed read may also deliver no frames and
        // would then pass for a normal end.
        if (input.Failed())
            return Abandon("read error: " + input.ReadError());
        if (nFrames == 0)
            break;
        if (!target.pWriter->Write(aBuffer.data(), static_cast<int32_t>(nFrames * 4), nullptr, nullptr))
            return Abandon("cannot write to output file " + Quoted(job.sOutputName));
        result.nFrames += static_cast<int64_t>(nFrames);
        // Progress compares frames read with the input's length, not frames written, since the two
        // differ when the rate is converted. A total of 0 or less reports nothing, which also
        // keeps it out of the division.
        if (onProgress && nTotal > 0)
            onProgress(static_cast<double>(input.FramesRead()) / static_cast<double>(nTotal));
    }
    // The output counts as complete only if Close succeeds; bOutputIsOurs is set by now, so a
    // failure here removes the file.
    if (!target.pProcess->Close(nullptr))
        return Abandon("cannot finish output file " + Quoted(job.sOutputName));
    target = STarget();

    result.nBytes = fs::file_size(job.output, ec);
    SMp3Header header;
    result.iFileSampleRate = ReadFirstMp3Header(job.output, header) ? header.iSampleRate : result.format.iSampleRate;
    result.bSucceeded = true;
    return result;
}
