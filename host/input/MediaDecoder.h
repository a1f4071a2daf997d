// The decoder of FFmpeg's formats as the host reaches it: a loadable part of
// the host of its own (di3vud-host-media.so, made of MediaFile.cpp and linked
// with FFmpeg's libraries), so that a run whose inputs libsndfile reads loads
// none of FFmpeg. The part exports one C function that makes a decoder behind
// the abstract class below; the part and the program are built together by
// the same compiler with the same C++ runtime, so the class may take and give
// the standard library's types. The version number tells a part of another
// build of the host, whose class may differ, from the program's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "input/FloatSource.h"
#include "tags/TagReader.h"

// The part's file name, in the folder of the module.
inline constexpr const char k_szMediaPartName[] = "di3vud-host-media.so";
// The part's one export and its version of IMediaDecoder.
inline constexpr const char k_szMediaPartFactory[] = "wx_host_media_new_decoder";
inline constexpr int k_iMediaDecoderVersion = 1;

// An input that FFmpeg's libraries decode (AAC and ALAC in MP4, WavPack, APE,
// Musepack, TTA, WMA, Speex, MP3 and whatever else libavformat and libavcodec
// know), delivered as interleaved float frames at the file's own rate and
// channel count. MP3 inputs lose the encoder's delay and padding that their
// LAME/Info frame announces, so their length is the original's.
class IMediaDecoder : public IFloatSource
{
public:
    // False with FFmpeg's reason when the file holds no audio it can decode.
    virtual bool Open(const std::filesystem::path& path, std::string& sError) = 0;

    virtual int SampleRate() const = 0;
    // Bits per sample of the stored samples; 16 for lossy codecs.
    virtual int BitsPerSample() const = 0;
    // Length in frames as the container tells it (an estimate for some); 0
    // when it does not.
    virtual int64_t Frames() const = 0;
    virtual int64_t FramesRead() const = 0;
    // The position of each channel as libsndfile's SF_CHANNEL_MAP_ values
    // (the channel mixer's positions); empty when the file does not say.
    virtual std::vector<int> ChannelMap() const = 0;
    // ReadFrames gives samples in -1 ... 1; 0 at the end of the file and
    // after a read or decoding error (Failed tells which); the frames decoded
    // before an error are delivered.
    virtual bool Failed() const = 0;
    virtual const std::string& ReadError() const = 0;
    // The texts that FFmpeg read of the file's tags (the container's and the
    // audio stream's) as the file holds them, which need not be UTF-8.
    virtual TDecoderTexts RawTexts() const = 0;
};

// The export: a new decoder, which the caller deletes; null when iVersion is
// not the part's version of IMediaDecoder.
extern "C"
{
    using PFN_NewMediaDecoder = IMediaDecoder* (*)(int iVersion);
}
