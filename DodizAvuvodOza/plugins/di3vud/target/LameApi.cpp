/*
 * Fills the encoder call table with libmp3lame's own functions.
 */
#include "LameApi.h"

const SLameApi& RealLameApi()
{
    // Entries are matched by position, so keep SLameApi's member order: swapping two with the same
    // signature would still compile.
    static constexpr SLameApi k_api = {
        &lame_init,
        &lame_set_in_samplerate,
        &lame_set_num_channels,
        &lame_set_quality,
        &lame_set_mode,
        &lame_set_brate,
        &lame_set_VBR,
        &lame_set_VBR_q,
        &lame_set_original,
        &lame_set_extension,
        &lame_set_copyright,
        &lame_set_error_protection,
        &lame_init_params,
        &lame_encode_buffer_interleaved,
        &lame_encode_flush,
        &lame_get_lametag_frame,
        &lame_close,
    };
    return k_api;
}
