// An input audio file (WAV, FLAC, AIFF, Ogg and whatever else libsndfile
// reads), delivered as interleaved float frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "input/FloatSource.h"
#include "input/RawPcm.h"
#include "tags/TagReader.h"

struct sf_private_tag;
struct SF_INFO;

// The number of bytes of audio that a header in libsndfile's log of an opened
// file declares, where the file holds fewer: its "data : N (should be M)"
// (WAV) or "SSND : N (should be M)" (AIFF, whose count includes 8 bytes of
// its own) line with N > M. 0 when no such line is there; also for a size of
// 0xFFFFFFFF, which a writer that cannot seek back puts there for "unknown".
uint64_t DeclaredAudioBytesOfLog(const std::string& sLog);

class CSoundFile final : public IFloatSource
{
public:
    CSoundFile() = default;
    ~CSoundFile() override;
    CSoundFile(const CSoundFile&) = delete;
    CSoundFile& operator=(const CSoundFile&) = delete;

    // False with the one reason why the file cannot be read as audio: "no
    // such file", "no permission to read it", "is a folder, not an audio
    // file", "the file is empty", "not an audio format the host reads", or
    // "cannot read audio: " and libsndfile's reason where it has one.
    // pRaw: the file is headerless samples of that format.
    bool Open(const std::filesystem::path& path, std::string& sError, const SRawPcm* pRaw = nullptr);
#ifndef _WIN32
    // Whether the file is a regular file that is not empty and may be read;
    // false with the one reason Open would give.
    static bool CheckReadable(const std::filesystem::path& path, std::string& sError);
#endif

    int SampleRate() const
    {
        return m_iSampleRate;
    }
    // libsndfile's SF_FORMAT_ value of the file (container and sample type).
    int Format() const
    {
        return m_iFormat;
    }
    int Channels() const override
    {
        return m_iChannels;
    }
    // Bits per sample of the stored samples (16 for FLAC 16-bit, 32 for float, ...).
    int BitsPerSample() const
    {
        return m_iBitsPerSample;
    }
    // Length in frames as the file tells it; 0 when it does not.
    int64_t Frames() const
    {
        return m_nFrames;
    }
    // The length that the file's header declares, where that is more than the
    // file holds (a WAV or AIFF file cut short, whose reader stops at the end
    // of the bytes without an error); else Frames().
    int64_t DeclaredFrames() const
    {
        return m_nDeclaredFrames;
    }
    int64_t FramesRead() const
    {
        return m_nFramesRead;
    }

    // The position of each channel (libsndfile's SF_CHANNEL_MAP_ values);
    // empty when the file does not say.
    std::vector<int> ChannelMap() const;
    // A text tag of the file (SF_STR_TITLE, ...) as UTF-8; empty when absent.
    std::string Tag(int iStrType) const;
    // The text tags that libsndfile reads, by their property names.
    TDecoderTexts Texts() const;

    // Whether the file stores 16-bit integer samples, which ReadFrames16
    // delivers unchanged.
    bool HoldsPcm16() const
    {
        return m_bPcm16;
    }
    size_t ReadFrames16(int16_t* pFrames, size_t nFrames);

    // Samples in -1 ... 1 for integer formats. 0 at the end of the file and
    // after a read error (Failed tells which); the frames decoded before an
    // error are delivered.
    size_t ReadFrames(float* pFrames, size_t nFrames) override;
    bool Failed() const
    {
        return !m_sReadError.empty();
    }
    const std::string& ReadError() const
    {
        return m_sReadError;
    }

private:
    // Opens m_pFile, once the path is known to lead to a file of audio.
    bool OpenAudio(const std::filesystem::path& path, SF_INFO& info, std::string& sError);
    // The frames a read gave, or 0 with the reason kept after a read error.
    size_t CountRead(int64_t nRead, size_t nWanted);

    sf_private_tag* m_pFile = nullptr;
    int m_iFormat = 0;
    int m_iSampleRate = 0;
    int m_iChannels = 0;
    int m_iBitsPerSample = 0;
    bool m_bPcm16 = false;
    int64_t m_nFrames = 0;
    int64_t m_nDeclaredFrames = 0;
    int64_t m_nFramesRead = 0;
    std::string m_sReadError;
};
