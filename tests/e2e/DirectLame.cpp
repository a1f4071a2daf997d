/*
 * Turns a whole PCM buffer into the bytes that libmp3lame produces for the given settings, so that
 * a file's audio can be compared with them. The settings must all be made before lame_init_params,
 * then the samples go in block by block, the flush drains the encoder, and the tag frame is
 * fetched last. An empty string means that the encoder refused the settings.
 */
#include "DirectLame.h"

#include <algorithm>

#include <lame/lame.h>

std::string EncodeDirectly(const std::vector<int16_t>& pcm, const SAudioFormat& format, const SMp3EncSet& settings)
{
    lame_t h = lame_init();
    lame_set_in_samplerate(h, format.iSampleRate);
    lame_set_num_channels(h, format.iChannels);
    lame_set_quality(h, settings.iQuality);
    lame_set_mode(h, static_cast<MPEG_mode>(settings.ChannelMode));
    if (settings.eBitrateMode == 0)
    {
        lame_set_brate(h, settings.iCBR);
    }
    else
    {
        lame_set_VBR(h, vbr_rh);
        lame_set_VBR_q(h, settings.iVBR);
    }
    lame_set_original(h, settings.bOriginal);
    lame_set_extension(h, settings.bPrivate);
    lame_set_copyright(h, settings.bCopyright);
    lame_set_error_protection(h, settings.bWriteCRC);
    std::string out;
    if (lame_init_params(h) == -1)
    {
        lame_close(h);
        return out;
    }
    std::vector<unsigned char> buffer(16384);
    // One frame is a left and a right sample, so block i starts at pcm index 2 * i.
    const size_t nFrames = pcm.size() / 2;
    for (size_t i = 0; i < nFrames; i += 4096)
    {
        // The last block may be shorter: 10000 frames go in as 4096, 4096 and 1808. LAME's worst
        // case for 4096 frames, 1.25 * 4096 + 7200 = 12320 bytes, fits the buffer.
        const int n = static_cast<int>(std::min<size_t>(4096, nFrames - i));
        const int cb = lame_encode_buffer_interleaved(h, const_cast<short*>(pcm.data() + 2 * i), n, buffer.data(),
                                                      static_cast<int>(buffer.size()));
        // A negative result is an error code, so it is clamped to add no bytes.
        out.append(reinterpret_cast<char*>(buffer.data()), static_cast<size_t>(std::max(cb, 0)));
    }
    const int cbFlush = lame_encode_flush(h, buffer.data(), static_cast<int>(buffer.size()));
    out.append(reinterpret_cast<char*>(buffer.data()), static_cast<size_t>(std::max(cbFlush, 0)));
    // The tag frame holds totals known only after the flush; it overwrites the placeholder frame
    // at the start and leaves the length unchanged.
    const size_t cbTag = lame_get_lametag_frame(h, buffer.data(), buffer.size());
    if (cbTag > 0 && cbTag <= out.size())
        out.replace(0, cbTag, reinterpret_cast<char*>(buffer.data()), cbTag);
    lame_close(h);
    return out;
}
