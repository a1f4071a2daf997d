// An input file's audio, whichever library reads it: libsndfile for what it
// knows (WAV, AIFF, FLAC, Ogg Vorbis and Opus, raw PCM), with the exact
// length of their headers and its check of files cut short; FFmpeg's
// libraries for MP3 and every other format, outside Windows, through the
// host's loadable part (MediaPart.h), which only such an input loads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/FloatSource.h"
#include "input/RawPcm.h"
#include "input/SoundFile.h"
#ifndef _WIN32
#include "input/MediaDecoder.h"
#endif

class CAudioInput final : public IFloatSource
{
public:
    // pRaw: read the file as headerless samples of that format. False with a
    // one-line reason (the library's own words) when no library can read it.
    bool Open(const std::filesystem::path& path, const SRawPcm* pRaw, std::string& sError);

    int SampleRate() const;
    int Channels() const override;
    int BitsPerSample() const;
    int64_t Frames() const;
    // Where libsndfile reads a header that declares more than the file holds;
    // else Frames() (FFmpeg's formats: the frames read, once at the end).
    int64_t DeclaredFrames() const;
    int64_t FramesRead() const;
    std::vector<int> ChannelMap() const;
    bool HoldsPcm16() const;
    size_t ReadFrames16(int16_t* pFrames, size_t nFrames);
    size_t ReadFrames(float* pFrames, size_t nFrames) override;
    bool Failed() const;
    const std::string& ReadError() const;

    // The texts that the decoding library reads of the file's tags, for
    // where TagLib knows no format or cannot read a text.
    TDecoderTexts Texts() const;

private:
    // libsndfile's file; not open when FFmpeg reads the input.
    const CSoundFile& SoundFile() const { return m_soundFile ? *m_soundFile : m_noSoundFile; }

    std::optional<CSoundFile> m_soundFile;  // empty when FFmpeg reads the input
    CSoundFile m_noSoundFile;
#ifndef _WIN32
    // Open libsndfile first; when it refuses the file, or finds MPEG audio
    // in it, FFmpeg's decoder.
    bool OpenSoundFileOrMedia(const std::filesystem::path& path, std::string& sError);
    bool OpenMedia(const std::filesystem::path& path, std::string& sError);

    std::unique_ptr<IMediaDecoder> m_pMedia;  // when FFmpeg reads the input
#endif
};
