// The smallest libmp3lame loop with the call sequence and settings of the
// module's target: the yardstick of the module path.
//
//   wx_bench_direct_lame INPUT.raw OUTPUT.mp3 [RATE]
//
// INPUT is 16-bit little-endian stereo PCM; settings are the module's
// defaults (quality 5, stereo, 128 kbit/s constant, no header bits).
#include <lame/lame.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "RawInput.h"

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s INPUT.raw OUTPUT.mp3 [RATE]\n", argv[0]);
        return 2;
    }
    const int iRate = argc > 3 ? std::atoi(argv[3]) : 44100;
    CRawInput input(argv[1], iRate);
    std::FILE* pOut = std::fopen(argv[2], "wb");
    if (!input.IsOpen() || pOut == nullptr)
    {
        std::fprintf(stderr, "%s: cannot open the input or the output\n", argv[0]);
        return 1;
    }

    lame_t hEncoder = lame_init();
    lame_set_in_samplerate(hEncoder, iRate);
    lame_set_num_channels(hEncoder, 2);
    lame_set_quality(hEncoder, 5);
    lame_set_mode(hEncoder, STEREO);
    lame_set_brate(hEncoder, 128);
    lame_set_original(hEncoder, 0);
    lame_set_extension(hEncoder, 0);
    lame_set_copyright(hEncoder, 0);
    lame_set_error_protection(hEncoder, 0);
    if (lame_init_params(hEncoder) == -1)
    {
        std::fprintf(stderr, "%s: the encoder refused its settings\n", argv[0]);
        return 1;
    }
    static unsigned char s_abOutput[16384];
    for (size_t nFrames; (nFrames = input.Next()) > 0;)
    {
        for (size_t i = 0; i < nFrames; i += 4096)
        {
            const int n = static_cast<int>(std::min<size_t>(4096, nFrames - i));
            const int cb =
                lame_encode_buffer_interleaved(hEncoder, input.Data() + 2 * i, n, s_abOutput, sizeof s_abOutput);
            if (cb < 0 || std::fwrite(s_abOutput, 1, static_cast<size_t>(cb), pOut) != static_cast<size_t>(cb))
                return 1;
        }
    }
    unsigned char abFlush[7200];
    const int cbFlush = lame_encode_flush(hEncoder, abFlush, sizeof abFlush);
    if (cbFlush > 0)
        std::fwrite(abFlush, 1, static_cast<size_t>(cbFlush), pOut);
    // The summary frame replaces the encoder's placeholder at the start.
    const size_t cbTag = lame_get_lametag_frame(hEncoder, abFlush, sizeof abFlush);
    if (cbTag > 0 && cbTag <= sizeof abFlush)
    {
        std::fseek(pOut, 0, SEEK_SET);
        std::fwrite(abFlush, 1, cbTag, pOut);
    }
    lame_close(hEncoder);
    return std::fclose(pOut) == 0 ? 0 : 1;
}
