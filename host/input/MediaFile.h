// An input audio file that FFmpeg's libraries decode (AAC and ALAC in MP4,
// WavPack, APE, Musepack, TTA, WMA, Speex, MP3 and whatever else libavformat
// and libavcodec know), delivered as interleaved float frames at the file's
// own rate and channel count. MP3 inputs lose the encoder's delay and padding
// that their LAME/Info frame announces, so their length is the original's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/FloatSource.h"
#include "tags/TagReader.h"

// FFmpeg's name of the file's container ("wav", "mp3", "mov,mp4,m4a,..."),
// empty when it knows none; false with FFmpeg's reason when the file cannot
// be read at all (no permission, ...).
bool ProbeMediaContainer(const std::filesystem::path& path, std::string& sName, std::string& sError);

class CMediaFile final : public IFloatSource
{
public:
    CMediaFile();
    ~CMediaFile() override;
    CMediaFile(const CMediaFile&) = delete;
    CMediaFile& operator=(const CMediaFile&) = delete;

    // False with FFmpeg's reason when the file holds no audio it can decode.
    bool Open(const std::filesystem::path& path, std::string& sError);

    int SampleRate() const { return m_iSampleRate; }
    int Channels() const override { return m_iChannels; }
    // Bits per sample of the stored samples; 16 for lossy codecs.
    int BitsPerSample() const { return m_iBitsPerSample; }
    // Length in frames as the container tells it (an estimate for some); 0
    // when it does not.
    int64_t Frames() const { return m_nFrames; }
    int64_t FramesRead() const { return m_nFramesRead; }
    // The position of each channel as libsndfile's SF_CHANNEL_MAP_ values
    // (the channel mixer's positions); empty when the file does not say.
    const std::vector<int>& ChannelMap() const { return m_aChannelMap; }

    // Samples in -1 ... 1. 0 at the end of the file and after a read or
    // decoding error (Failed tells which); the frames decoded before an error
    // are delivered.
    size_t ReadFrames(float* pFrames, size_t nFrames) override;
    bool Failed() const { return !m_sReadError.empty(); }
    const std::string& ReadError() const { return m_sReadError; }

    // The texts that FFmpeg read of the file's tags (the container's and the
    // audio stream's), bytes that are no UTF-8 read as Latin-1.
    TDecoderTexts Texts() const;

private:
    struct SState;

    // Decodes the next packets until converted frames wait; false at the end
    // or after an error.
    bool Decode();

    std::unique_ptr<SState> m_pState;
    int m_iSampleRate = 0;
    int m_iChannels = 0;
    int m_iBitsPerSample = 0;
    int64_t m_nFrames = 0;
    int64_t m_nFramesRead = 0;
    std::vector<int> m_aChannelMap;
    std::string m_sReadError;
};
