#include "input/AudioInput.h"

#include <algorithm>
#include <array>

bool CAudioInput::Open(const std::filesystem::path& path, const SRawPcm* pRaw, std::string& sError)
{
#ifdef WX_HOST_FFMPEG
    // libsndfile reads its own formats, with their exact lengths and its
    // check of files cut short; MP3 goes to FFmpeg, whose reader takes any
    // MP3 (libsndfile's refuses some, and its decoder prints notes of its
    // own), and so does every format libsndfile does not know.
    static constexpr std::array k_apszSoundFileFormats = {"wav", "w64", "aiff", "flac", "ogg", "caf", "au", "voc"};
    // What the file is, before FFmpeg looks inside it: a device or a named
    // pipe could keep it reading for ever.
    if (!CSoundFile::CheckReadable(path, sError))
        return false;
    std::string sContainer;
    if (pRaw == nullptr && !ProbeMediaContainer(path, sContainer, sError))
        return false;
    // A file that FFmpeg finds no container in but that is named as one of
    // its formats is not for libsndfile either: its MP3 reader would print
    // the decoder's notes on a file that is no MP3.
    static constexpr std::array k_apszMediaExtensions = {".mp3", ".mp2", ".m4a", ".m4b", ".mp4", ".wv",
                                                         ".ape", ".mpc", ".tta", ".wma", ".spx"};
    std::string sExtension = path.extension().string();
    for (char& c : sExtension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const bool bMediaName = std::find(k_apszMediaExtensions.begin(), k_apszMediaExtensions.end(), sExtension) !=
                            k_apszMediaExtensions.end();
    const bool bTrySoundFile = pRaw != nullptr || (sContainer.empty() && !bMediaName) ||
                               std::find(k_apszSoundFileFormats.begin(), k_apszSoundFileFormats.end(), sContainer) !=
                                   k_apszSoundFileFormats.end();
    if (bTrySoundFile)
    {
        m_soundFile.emplace();
        const bool bOpen = m_soundFile->Open(path, sError, pRaw);
        if (bOpen || pRaw != nullptr)
            return bOpen;
        // Ogg with Speex, and what else libsndfile refuses: FFmpeg may know
        // it, and its reason names the fault (libsndfile's may not: it calls
        // some files that it cannot read missing).
        m_soundFile.reset();
    }
    sError.clear();
    return m_mediaFile.emplace().Open(path, sError);
#else
    m_soundFile.emplace();
    return m_soundFile->Open(path, sError, pRaw);
#endif
}

#ifdef WX_HOST_FFMPEG
#define WX_ASK_MEDIA(call) \
    if (m_mediaFile)       \
        return m_mediaFile->call;
#else
#define WX_ASK_MEDIA(call)
#endif

TDecoderTexts CAudioInput::Texts() const
{
    WX_ASK_MEDIA(Texts());
    return SoundFile().Texts();
}

int CAudioInput::SampleRate() const
{
    WX_ASK_MEDIA(SampleRate())
    return SoundFile().SampleRate();
}

int CAudioInput::Channels() const
{
    WX_ASK_MEDIA(Channels())
    return SoundFile().Channels();
}

int CAudioInput::BitsPerSample() const
{
    WX_ASK_MEDIA(BitsPerSample())
    return SoundFile().BitsPerSample();
}

int64_t CAudioInput::Frames() const
{
    WX_ASK_MEDIA(Frames())
    return SoundFile().Frames();
}

int64_t CAudioInput::DeclaredFrames() const
{
#ifdef WX_HOST_FFMPEG
    // FFmpeg's lengths of compressed formats are estimates (some count the
    // encoder's delay and padding): a damaged or cut file shows in its read
    // errors, and only then is the container's length the one it declared.
    if (m_mediaFile)
        return m_mediaFile->Failed() ? std::max(m_mediaFile->Frames(), m_mediaFile->FramesRead())
                                     : m_mediaFile->FramesRead();
#endif
    return SoundFile().DeclaredFrames();
}

int64_t CAudioInput::FramesRead() const
{
    WX_ASK_MEDIA(FramesRead())
    return SoundFile().FramesRead();
}

std::vector<int> CAudioInput::ChannelMap() const
{
    WX_ASK_MEDIA(ChannelMap())
    return SoundFile().ChannelMap();
}

bool CAudioInput::HoldsPcm16() const
{
    // FFmpeg's frames come as float only.
    return m_soundFile && m_soundFile->HoldsPcm16();
}

size_t CAudioInput::ReadFrames16(int16_t* pFrames, size_t nFrames)
{
    return m_soundFile ? m_soundFile->ReadFrames16(pFrames, nFrames) : 0;
}

size_t CAudioInput::ReadFrames(float* pFrames, size_t nFrames)
{
    WX_ASK_MEDIA(ReadFrames(pFrames, nFrames))
    return m_soundFile ? m_soundFile->ReadFrames(pFrames, nFrames) : 0;
}

bool CAudioInput::Failed() const
{
    WX_ASK_MEDIA(Failed())
    return SoundFile().Failed();
}

const std::string& CAudioInput::ReadError() const
{
    WX_ASK_MEDIA(ReadError())
    return SoundFile().ReadError();
}
