// The loadable part's decoder: IMediaDecoder on FFmpeg's libraries. Only the
// part (di3vud-host-media.so) compiles this; the program reaches it through
// MediaDecoder.h and MediaPart.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/MediaDecoder.h"

class CMediaFile final : public IMediaDecoder
{
public:
    CMediaFile();
    ~CMediaFile() override;
    CMediaFile(const CMediaFile&) = delete;
    CMediaFile& operator=(const CMediaFile&) = delete;

    bool Open(const std::filesystem::path& path, std::string& sError) override;

    int SampleRate() const override { return m_iSampleRate; }
    int Channels() const override { return m_iChannels; }
    int BitsPerSample() const override { return m_iBitsPerSample; }
    int64_t Frames() const override { return m_nFrames; }
    int64_t FramesRead() const override { return m_nFramesRead; }
    std::vector<int> ChannelMap() const override { return m_aChannelMap; }

    size_t ReadFrames(float* pFrames, size_t nFrames) override;
    bool Failed() const override { return !m_sReadError.empty(); }
    const std::string& ReadError() const override { return m_sReadError; }

    TDecoderTexts RawTexts() const override;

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
