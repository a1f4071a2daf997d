/*
 * Gives tests a table of encoder functions that run no real encoder: each one appends a line of
 * text to one shared state object and then answers from that object's fields or with a fixed
 * value. A test sets the result fields first, runs the code that takes the table, and then reads
 * back the calls and samples. The state outlives a single test, so it must be reset between
 * scenarios, or earlier calls and steered results carry over. Nothing here locks the state.
 */
#include "FakeLame.h"

#include <cstring>

namespace
{
SFakeLameState g_state;
// Only the address of this variable matters: it makes a handle that is not null. The functions
// below ignore the handle they are given, so it is never read as an encoder.
int g_iEncoderToken = 0;

lame_t FakeHandle()
{
    return reinterpret_cast<lame_t>(&g_iEncoderToken);
}

void Log(const std::string& s)
{
    g_state.calls.push_back(s);
}

lame_t Init()
{
    Log("init");
    return g_state.bInitFails ? nullptr : FakeHandle();
}

// The cast to int lets enum values be logged as numbers too. Setting a bit rate of 192 logs
// "set_brate(192)".
#define WX_FAKE_SETTER(name, type)                                                     \
    int name(lame_t, type value)                                                       \
    {                                                                                  \
        Log(std::string(#name) + "(" + std::to_string(static_cast<int>(value)) + ")"); \
        return 0;                                                                      \
    }
WX_FAKE_SETTER(set_in_samplerate, int)
WX_FAKE_SETTER(set_num_channels, int)
WX_FAKE_SETTER(set_quality, int)
WX_FAKE_SETTER(set_mode, MPEG_mode)
WX_FAKE_SETTER(set_brate, int)
WX_FAKE_SETTER(set_VBR, vbr_mode)
WX_FAKE_SETTER(set_VBR_q, int)
WX_FAKE_SETTER(set_original, int)
WX_FAKE_SETTER(set_extension, int)
WX_FAKE_SETTER(set_copyright, int)
WX_FAKE_SETTER(set_error_protection, int)
#undef WX_FAKE_SETTER

int InitParams(lame_t)
{
    Log("init_params");
    return g_state.iInitParamsResult;
}

int Encode(lame_t, short int pcm[], int nFrames, unsigned char* pOut, int cbOut)
{
    Log("encode(" + std::to_string(nFrames) + ")");
    // Two samples are taken per frame, whatever channel count was set. They are recorded before
    // the steered result is looked at, so the input of a failing call is kept as well.
    g_state.samples.insert(g_state.samples.end(), pcm, pcm + 2 * nFrames);
    if (g_state.iEncodeResult != 0)
        return g_state.iEncodeResult;
    // 1152 frames give 72 bytes, and fewer than 16 frames give 0, which is a valid result and not
    // an error.
    const int n = nFrames / 16;
    if (n > cbOut)
        return -1;
    std::memset(pOut, 0xAB, static_cast<size_t>(n));
    return n;
}

int Flush(lame_t, unsigned char* pOut, int cbOut)
{
    Log("flush(" + std::to_string(cbOut) + ")");
    std::memset(pOut, 0xCD, static_cast<size_t>(g_state.iFlushBytes));
    return g_state.iFlushBytes;
}

size_t GetLametagFrame(const lame_global_flags*, unsigned char* pOut, size_t cbOut)
{
    Log("lametag");
    // The full size is returned even when nothing was copied. With the default 4-byte frame and
    // room for 0 bytes, the caller gets 4 and an untouched buffer.
    if (g_state.summaryFrame.size() <= cbOut)
        std::memcpy(pOut, g_state.summaryFrame.data(), g_state.summaryFrame.size());
    return g_state.summaryFrame.size();
}

int Close(lame_t)
{
    Log("close");
    return 0;
}
}  // namespace

SFakeLameState& FakeLame()
{
    return g_state;
}

void ResetFakeLame()
{
    g_state = SFakeLameState{};
}

const SLameApi& FakeLameApi()
{
    // The entries are matched to the table's fields by position, so their order must follow the
    // declaration of SLameApi.
    static constexpr SLameApi k_api = {
        &Init,
        &set_in_samplerate,
        &set_num_channels,
        &set_quality,
        &set_mode,
        &set_brate,
        &set_VBR,
        &set_VBR_q,
        &set_original,
        &set_extension,
        &set_copyright,
        &set_error_protection,
        &InitParams,
        &Encode,
        &Flush,
        &GetLametagFrame,
        &Close,
    };
    return k_api;
}

std::vector<std::string> FakeLameCalls(const std::string& sPrefix)
{
    std::vector<std::string> result;
    // rfind with start position 0 can match at the beginning only. The prefix "set_VBR" also finds
    // "set_VBR_q(...)"; pass "set_VBR(" to get the one setter. An empty prefix returns the whole
    // log.
    for (const std::string& call : g_state.calls)
        if (call.rfind(sPrefix, 0) == 0)
            result.push_back(call);
    return result;
}
