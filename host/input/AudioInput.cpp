#include "input/AudioInput.h"

#include <sndfile.h>

#include <algorithm>

#include "input/InputTree.h"
#include "platform/Text.h"
#ifndef _WIN32
#include "input/MediaPart.h"
#endif

bool CAudioInput::Open(const std::filesystem::path& path, const SRawPcm* pRaw, std::string& sError)
{
#ifndef _WIN32
    // What the file is, before a library looks inside it: a device or a
    // named pipe could keep it reading for ever.
    if (!CSoundFile::CheckReadable(path, sError))
        return false;
    if (pRaw == nullptr)
        // Such files go to FFmpeg without a look of libsndfile's.
        return IsMediaFileName(path) ? OpenMedia(path, sError) : OpenSoundFileOrMedia(path, sError);
#endif
    m_soundFile.emplace();
    return m_soundFile->Open(path, sError, pRaw);
}

#ifndef _WIN32
bool CAudioInput::OpenSoundFileOrMedia(const std::filesystem::path& path, std::string& sError)
{
    // libsndfile reads its own formats, with their exact lengths and its
    // check of files cut short.
    m_soundFile.emplace();
    const bool bOpen = m_soundFile->Open(path, sError);
    if (bOpen && (m_soundFile->Format() & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG)
        return true;
    // MPEG audio under another name (standard input, say): FFmpeg's reader,
    // as for a file named .mp3, where the part is there; else libsndfile's.
    // Ogg with Speex, and what else libsndfile refuses: FFmpeg may know it,
    // and its reason names the fault (libsndfile's may not: it calls some
    // files that it cannot read missing). Without the part, libsndfile's
    // reason stands.
    std::string sMediaError;
    m_pMedia = NewMediaDecoder(sMediaError);
    if (!m_pMedia)
        return bOpen;
    m_soundFile.reset();
    sError.clear();
    return m_pMedia->Open(path, sError);
}

bool CAudioInput::OpenMedia(const std::filesystem::path& path, std::string& sError)
{
    m_pMedia = NewMediaDecoder(sError);
    return m_pMedia && m_pMedia->Open(path, sError);
}
#endif

#ifndef _WIN32
#define WX_ASK_MEDIA(call) \
    if (m_pMedia)          \
        return m_pMedia->call;
#else
#define WX_ASK_MEDIA(call)
#endif

TDecoderTexts CAudioInput::Texts() const
{
#ifndef _WIN32
    // Bytes that are no UTF-8 read as Latin-1, as of libsndfile's texts.
    if (m_pMedia)
    {
        TDecoderTexts texts = m_pMedia->RawTexts();
        for (auto& [sKey, sValue] : texts)
            sValue = Utf8FromUnknown(sValue);
        return texts;
    }
#endif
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
#ifndef _WIN32
    // FFmpeg's lengths of compressed formats are estimates (some count the
    // encoder's delay and padding): a damaged or cut file shows in its read
    // errors, and only then is the container's length the one it declared.
    if (m_pMedia)
        return m_pMedia->Failed() ? std::max(m_pMedia->Frames(), m_pMedia->FramesRead()) : m_pMedia->FramesRead();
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
