/*
 * Decodes the audio of a local media file with FFmpeg into interleaved float frames, keeping the
 * file's own rate and channel count. Open finds the container, picks one audio stream, opens its
 * decoder and decodes the first frames; ReadFrames delivers nothing before that has succeeded.
 * Decode moves packets through demuxer, decoder and converter into a buffer in SState, and
 * ReadFrames empties this buffer before it calls Decode again. An error is kept as text and ends
 * the stream, so after a short read Failed tells a broken file from a finished one.
 */
#include "input/MediaFile.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>

namespace
{

// The containers the host reads audio from. Playlists and the like (HLS,
// concat, image sequences) are left out: they would open other files or
// addresses named inside the input.
constexpr const char* k_pszDemuxers =
    "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,wv,ape,mpc,mpc8,tta,asf,asf_o,ogg,mp3,flac,wav,w64,aiff,caf,au,aac,ac3,"
    "eac3,dts,dtshd,truehd,mlp,amr,amrnb,amrwb,wsaud,voc,dsf,iff,shorten,tak,wavarc,mpeg,mpegts,avi,rm,spdif";

std::string ErrorText(int iError)
{
    char szText[AV_ERROR_MAX_STRING_SIZE] = {};
    // A negative result means FFmpeg has no text for the code, so the number itself goes into the
    // message.
    if (av_strerror(iError, szText, sizeof(szText)) < 0)
        return "error " + std::to_string(iError);
    return szText;
}

// FFmpeg's own log would print its notes on the host's standard error; the
// host says what failed itself.
void QuietLibraryLog()
{
    // The log level belongs to the whole process, so one call serves all decoders; threads that
    // open files at the same moment wait until it is set.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Translates to libsndfile's codes, so that ChannelMap speaks the same language here as in
// CSoundFile. Some FFmpeg channels share one code, such as both low-frequency channels. A channel
// without a counterpart gives SF_CHANNEL_MAP_INVALID rather than being dropped, which keeps the
// map's indices in step with the samples.
int SndfilePosition(AVChannel eChannel)
{
    switch (eChannel)
    {
    case AV_CHAN_FRONT_LEFT: return SF_CHANNEL_MAP_FRONT_LEFT;
    case AV_CHAN_FRONT_RIGHT: return SF_CHANNEL_MAP_FRONT_RIGHT;
    case AV_CHAN_FRONT_CENTER: return SF_CHANNEL_MAP_FRONT_CENTER;
    case AV_CHAN_LOW_FREQUENCY:
    case AV_CHAN_LOW_FREQUENCY_2: return SF_CHANNEL_MAP_LFE;
    case AV_CHAN_BACK_LEFT: return SF_CHANNEL_MAP_REAR_LEFT;
    case AV_CHAN_BACK_RIGHT: return SF_CHANNEL_MAP_REAR_RIGHT;
    case AV_CHAN_FRONT_LEFT_OF_CENTER: return SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER;
    case AV_CHAN_FRONT_RIGHT_OF_CENTER: return SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER;
    case AV_CHAN_BACK_CENTER: return SF_CHANNEL_MAP_REAR_CENTER;
    case AV_CHAN_SIDE_LEFT:
    case AV_CHAN_SURROUND_DIRECT_LEFT: return SF_CHANNEL_MAP_SIDE_LEFT;
    case AV_CHAN_SIDE_RIGHT:
    case AV_CHAN_SURROUND_DIRECT_RIGHT: return SF_CHANNEL_MAP_SIDE_RIGHT;
    case AV_CHAN_TOP_CENTER: return SF_CHANNEL_MAP_TOP_CENTER;
    case AV_CHAN_TOP_FRONT_LEFT: return SF_CHANNEL_MAP_TOP_FRONT_LEFT;
    case AV_CHAN_TOP_FRONT_CENTER: return SF_CHANNEL_MAP_TOP_FRONT_CENTER;
    case AV_CHAN_TOP_FRONT_RIGHT: return SF_CHANNEL_MAP_TOP_FRONT_RIGHT;
    case AV_CHAN_TOP_BACK_LEFT: return SF_CHANNEL_MAP_TOP_REAR_LEFT;
    case AV_CHAN_TOP_BACK_CENTER: return SF_CHANNEL_MAP_TOP_REAR_CENTER;
    case AV_CHAN_TOP_BACK_RIGHT: return SF_CHANNEL_MAP_TOP_REAR_RIGHT;
    case AV_CHAN_STEREO_LEFT:
    case AV_CHAN_WIDE_LEFT: return SF_CHANNEL_MAP_LEFT;
    case AV_CHAN_STEREO_RIGHT:
    case AV_CHAN_WIDE_RIGHT: return SF_CHANNEL_MAP_RIGHT;
    default: return SF_CHANNEL_MAP_INVALID;
    }
}

// Opens the file's container with the host's limits: only local files,
// only the demuxers above.
int OpenContainer(const std::filesystem::path& path, AVFormatContext** ppFormat)
{
    QuietLibraryLog();
    // "file:" keeps a name such as "http:x" or "concat:a|b" a file's name.
    const std::string sUrl = "file:" + path.string();
    AVDictionary* pOptions = nullptr;
    av_dict_set(&pOptions, "protocol_whitelist", "file", 0);
    av_dict_set(&pOptions, "format_whitelist", k_pszDemuxers, 0);
    // On failure FFmpeg frees the context and sets the pointer to null, so the caller has nothing
    // to close.
    const int iResult = avformat_open_input(ppFormat, sUrl.c_str(), nullptr, &pOptions);
    // The open call leaves the options it did not use in the dictionary, which stays the caller's
    // to free, on success and on failure.
    av_dict_free(&pOptions);
    return iResult;
}

}  // namespace

// The library's handles, each freed by its own function.
struct CMediaFile::SState
{
    AVFormatContext* pFormat = nullptr;
    AVCodecContext* pCodec = nullptr;
    SwrContext* pConverter = nullptr;
    AVPacket* pPacket = nullptr;
    AVFrame* pFrame = nullptr;
    // Stays negative until a stream is found; a failed search leaves FFmpeg's error code here, so
    // test for >= 0 before using it as an index.
    int iStream = -1;
    AVChannelLayout layout{};   // of the frames the converter takes
    // -1 also marks that no frame has come yet: Decode sets up the converter when it sees it.
    int iFrameFormat = -1;      // their sample format
    bool bFlushSent = false;    // the decoder has its last packet
    bool bDone = false;         // no more frames: the end or an error
    std::vector<float> aReady;  // converted frames not yet delivered
    size_t nReadyPos = 0;       // in samples

    // Each of these functions accepts a handle that is still null, so a state that Open left half
    // filled can be destroyed too.
    ~SState()
    {
        av_channel_layout_uninit(&layout);
        av_frame_free(&pFrame);
        av_packet_free(&pPacket);
        swr_free(&pConverter);
        avcodec_free_context(&pCodec);
        avformat_close_input(&pFormat);
    }
};

// Constructor and destructor are defined here because unique_ptr needs the complete SState to
// delete it, and the header only declares that type.
CMediaFile::CMediaFile() = default;
CMediaFile::~CMediaFile() = default;

bool CMediaFile::Open(const std::filesystem::path& path, std::string& sError)
{
    m_pState = std::make_unique<SState>();
    SState& state = *m_pState;
    int iResult = OpenContainer(path, &state.pFormat);
    if (iResult < 0)
    {
        // FFmpeg refuses a container outside the list as an invalid argument,
        // and a file in none it knows as invalid data.
        sError = iResult == AVERROR(EINVAL) || iResult == AVERROR_INVALIDDATA ? "not an audio format the host reads"
                                                                              : ErrorText(iResult);
        return false;
    }
    // Reads some packets ahead, since not every container's header describes its streams fully.
    // FFmpeg keeps these packets for av_read_frame, so no audio is lost.
    if ((iResult = avformat_find_stream_info(state.pFormat, nullptr)) < 0)
    {
        sError = ErrorText(iResult);
        return false;
    }
    const AVCodec* pDecoder = nullptr;
    // Considers only streams that have a decoder, because pDecoder is passed. Audio without one
    // gives a different error from no audio at all, hence the two messages below.
    state.iStream = av_find_best_stream(state.pFormat, AVMEDIA_TYPE_AUDIO, -1, -1, &pDecoder, 0);
    if (state.iStream == AVERROR_STREAM_NOT_FOUND)
    {
        sError = "the file holds no audio stream";
        return false;
    }
    if (state.iStream < 0 || pDecoder == nullptr)
    {
        const AVStream* pAny = state.iStream >= 0 ? state.pFormat->streams[state.iStream] : nullptr;
        sError =
            "no decoder for its audio" +
            (pAny != nullptr ? " (" + std::string(avcodec_get_name(pAny->codecpar->codec_id)) + ")" : std::string());
        return false;
    }
    const AVStream* pStream = state.pFormat->streams[state.iStream];
    // Lets the demuxer drop video and other streams early. Decode still compares the stream index,
    // as a demuxer need not honour this.
    for (unsigned i = 0; i < state.pFormat->nb_streams; ++i)
        if (static_cast<int>(i) != state.iStream)
            state.pFormat->streams[i]->discard = AVDISCARD_ALL;
    state.pCodec = avcodec_alloc_context3(pDecoder);
    state.pPacket = av_packet_alloc();
    state.pFrame = av_frame_alloc();
    if (state.pCodec == nullptr || state.pPacket == nullptr || state.pFrame == nullptr)
    {
        sError = ErrorText(AVERROR(ENOMEM));
        return false;
    }
    // The parameters must be copied before the decoder is opened: they carry the set-up data that
    // many codecs keep in the container instead of in the packets.
    if ((iResult = avcodec_parameters_to_context(state.pCodec, pStream->codecpar)) < 0 ||
        (iResult = avcodec_open2(state.pCodec, pDecoder, nullptr)) < 0)
    {
        sError = ErrorText(iResult);
        return false;
    }
    // The first frames tell the rate and channels for certain (a header may
    // announce half the rate of AAC with its high-frequency extension).
    if (!Decode())
    {
        // Decode also returns false at a plain end of the stream, which leaves no error text;
        // Failed separates the two cases.
        sError = Failed() ? m_sReadError : "the file holds no audio";
        return false;
    }
    m_iSampleRate = state.pFrame->sample_rate > 0 ? state.pFrame->sample_rate : state.pCodec->sample_rate;
    // Decode has filled the layout from the first frame. The frames it converted stay in aReady,
    // so the first ReadFrames starts with them and nothing is skipped.
    m_iChannels = state.layout.nb_channels;
    // Lossy codecs have no sample width of their own and report 0; they count as 16 bits.
    m_iBitsPerSample = pStream->codecpar->bits_per_raw_sample > 0 ? pStream->codecpar->bits_per_raw_sample : 16;
    // An unspecified order gives a channel count but no positions. The map then stays empty, as
    // CSoundFile::ChannelMap leaves it when libsndfile knows none.
    if (state.layout.order != AV_CHANNEL_ORDER_UNSPEC)
        for (int i = 0; i < m_iChannels; ++i)
            m_aChannelMap.push_back(SndfilePosition(av_channel_layout_channel_from_index(&state.layout, i)));
    // Turns the duration from the stream's time units into sample frames: 2500 units of 1/1000 s
    // at 48000 Hz give 120000 frames. The container's duration, in microseconds, is the second
    // choice, and with neither the count stays 0. The number comes from the container, not from
    // counting decoded audio.
    if (pStream->duration > 0 && pStream->duration != AV_NOPTS_VALUE)
        m_nFrames = av_rescale_q(pStream->duration, pStream->time_base, AVRational{1, m_iSampleRate});
    else if (state.pFormat->duration > 0)
        m_nFrames = av_rescale_q(state.pFormat->duration, AVRational{1, AV_TIME_BASE}, AVRational{1, m_iSampleRate});
    return true;
}

// Asks the decoder for a frame first and feeds it a packet only when it wants one, since a packet
// may hold several frames or none. It overwrites aReady, so call it only when everything there has
// been delivered. True means at least one new frame is waiting.
bool CMediaFile::Decode()
{
    SState& state = *m_pState;
    // Ends the stream for good: with bDone set, later calls return false without touching FFmpeg
    // again. The end of the file leaves no error text, so Failed stays false.
    const auto Stop = [&](int iError, const char* pszWhat) {
        state.bDone = true;
        if (iError != AVERROR_EOF)
            m_sReadError = std::string(pszWhat) + ": " + ErrorText(iError);
        return false;
    };
    while (!state.bDone)
    {
        int iResult = avcodec_receive_frame(state.pCodec, state.pFrame);
        if (iResult == 0)
        {
            AVFrame& frame = *state.pFrame;
            // The first frame fixes the converter's set-up. Rate and layout are the same on both
            // sides, so only the sample format changes, to interleaved float, whether the
            // decoder's samples are planar or not.
            if (state.iFrameFormat < 0)
            {
                state.iFrameFormat = frame.format;
                if ((iResult = av_channel_layout_copy(&state.layout, &frame.ch_layout)) < 0 ||
                    (iResult = swr_alloc_set_opts2(
                         &state.pConverter, &state.layout, AV_SAMPLE_FMT_FLT, frame.sample_rate, &state.layout,
                         static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr)) < 0 ||
                    (iResult = swr_init(state.pConverter)) < 0)
                    return Stop(iResult, "cannot convert its samples");
                if (state.layout.nb_channels < 1 || frame.sample_rate < 1)
                    return Stop(AVERROR_INVALIDDATA, "no audio channels");
            }
            else if (frame.format != state.iFrameFormat ||
                     av_channel_layout_compare(&frame.ch_layout, &state.layout) != 0 ||
                     (m_iSampleRate > 0 && frame.sample_rate != m_iSampleRate))
            {
                // The converter and the values reported by Open hold for one format only; frames
                // of another would be read with the wrong layout or played at the wrong speed.
                state.bDone = true;
                m_sReadError = "its audio changes rate or channels midway";
                return false;
            }
            const size_t nChannels = static_cast<size_t>(state.layout.nb_channels);
            // Room for every channel's samples: a stereo frame of 1024 samples per channel needs
            // 2048 floats. With equal rates the converter gives no more than it takes.
            state.aReady.resize(static_cast<size_t>(frame.nb_samples) * nChannels);
            state.nReadyPos = 0;
            uint8_t* pOut = reinterpret_cast<uint8_t*>(state.aReady.data());
            const int nConverted = swr_convert(state.pConverter, &pOut, frame.nb_samples,
                                               const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
            // Only now may the decoder's buffers go, as the conversion above read from them.
            av_frame_unref(&frame);
            if (nConverted < 0)
                return Stop(nConverted, "cannot convert its samples");
            // The converter counts samples per channel, so the size is multiplied again. A result
            // of 0 goes round the loop, because ReadFrames relies on true meaning new data.
            state.aReady.resize(static_cast<size_t>(nConverted) * nChannels);
            if (nConverted > 0)
                return true;
            continue;
        }
        if (iResult == AVERROR_EOF)
            return Stop(iResult, "");
        if (iResult != AVERROR(EAGAIN))
            return Stop(iResult, "decoding failed");
        // After the flush no more packets can come; a decoder that still asks for input is taken
        // as finished, which keeps the loop from running on.
        if (state.bFlushSent)
            return Stop(AVERROR_EOF, "");
        iResult = av_read_frame(state.pFormat, state.pPacket);
        if (iResult == AVERROR_EOF)
        {
            // The null packet starts draining: many decoders hold back frames, and the loop goes
            // on collecting them until the decoder reports its end.
            state.bFlushSent = true;
            avcodec_send_packet(state.pCodec, nullptr);
            continue;
        }
        if (iResult < 0)
            return Stop(iResult, "reading failed");
        if (state.pPacket->stream_index == state.iStream)
            iResult = avcodec_send_packet(state.pCodec, state.pPacket);
        // Releases the packet whether it was sent or belonged to another stream. The decoder holds
        // its own reference to what it still needs.
        av_packet_unref(state.pPacket);
        if (iResult < 0 && iResult != AVERROR(EAGAIN))
            return Stop(iResult, "decoding failed");
    }
    return false;
}

TDecoderTexts CMediaFile::RawTexts() const
{
    // FFmpeg's names of the fields against the property names.
    static constexpr std::pair<const char*, const char*> k_aFields[] = {
        {"title", "TITLE"}, {"artist", "ARTIST"},   {"album", "ALBUM"},       {"date", "DATE"},
        {"genre", "GENRE"}, {"comment", "COMMENT"}, {"track", "TRACKNUMBER"},
    };
    TDecoderTexts texts;
    // Covers a call before Open and one after the container failed to open.
    if (!m_pState || m_pState->pFormat == nullptr)
        return texts;
    const AVFormatContext* pFormat = m_pState->pFormat;
    const AVDictionary* pStreamTags = m_pState->iStream >= 0 ? pFormat->streams[m_pState->iStream]->metadata : nullptr;
    for (const auto& [pszName, pszKey] : k_aFields)
    {
        // The container's own tag comes first, then the stream's, where formats such as Ogg keep
        // theirs. The lookup ignores case.
        const AVDictionaryEntry* pEntry = av_dict_get(pFormat->metadata, pszName, nullptr, 0);
        if (pEntry == nullptr && pStreamTags != nullptr)
            pEntry = av_dict_get(pStreamTags, pszName, nullptr, 0);
        if (pEntry != nullptr && pEntry->value != nullptr && pEntry->value[0] != '\0')
            texts.emplace(pszKey, pEntry->value);
    }
    return texts;
}

size_t CMediaFile::ReadFrames(float* pFrames, size_t nFrames)
{
    // The channel count is 0 until Open has succeeded, so this also guards the division below.
    if (!m_pState || m_iChannels < 1)
        return 0;
    SState& state = *m_pState;
    const size_t nChannels = static_cast<size_t>(m_iChannels);
    size_t nDone = 0;
    while (nDone < nFrames)
    {
        // nReadyPos counts single floats and moves by whole frames, so it meets the size exactly.
        // A request for 4096 frames from a codec with 1024 per frame takes four rounds.
        if (state.nReadyPos == state.aReady.size() && !Decode())
            break;
        const size_t n = std::min(nFrames - nDone, (state.aReady.size() - state.nReadyPos) / nChannels);
        std::memcpy(pFrames + nDone * nChannels, state.aReady.data() + state.nReadyPos, n * nChannels * sizeof(float));
        state.nReadyPos += n * nChannels;
        nDone += n;
    }
    // Frames copied before an end or an error still count and are returned.
    m_nFramesRead += static_cast<int64_t>(nDone);
    return nDone;
}

// The part's one export. Visible although the part hides all else: the
// program finds it by its name.
extern "C" __attribute__((visibility("default"))) IMediaDecoder* wx_host_media_new_decoder(int iVersion)
{
    // The program casts the symbol it looks up to this pointer type, which no compiler can check
    // across the two binaries; here a changed signature stops the build.
    static_assert(std::is_same_v<decltype(&wx_host_media_new_decoder), PFN_NewMediaDecoder>);
    // Checked before any object is made, since a program built for another interface could not
    // call its methods correctly. NewDecoder turns the null into its message about versions.
    if (iVersion != k_iMediaDecoderVersion)
        return nullptr;
    // Gives null rather than an exception when memory runs out. The caller owns the object.
    return new (std::nothrow) CMediaFile();
}
