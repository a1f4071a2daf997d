// The module path of the benchmark: the same raw input as the direct loop,
// handed to a target of the module in one-second writes, with nothing of the
// reference host's decoding around it.
//
//   wx_bench_module_loop INPUT.raw OUTPUT.mp3 [RATE]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wexa/wexa.h>

#include <wexa/comptr.h>
#include "module/Module.h"
#include "RawInput.h"
#include "platform/Text.h"

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s INPUT.raw OUTPUT.mp3 [RATE]\n", argv[0]);
        return 2;
    }
    // The rate fixes the block length as well as the format: at 44100 a full block holds 44100
    // frames.
    const int iRate = argc > 3 ? std::atoi(argv[3]) : 44100;
    CRawInput input(argv[1], iRate);
    if (!input.IsOpen())
    {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 1;
    }
    CModule module;
    std::string sError;
    if (!module.Load(DefaultModulePath(), sError))
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], sError.c_str());
        return 1;
    }
    {
        // The interface pointers live in this inner block so that they are released before module
        // is destroyed.
        const TComPtr<IAudioComponent> pComponent = ComponentOf(module);
        if (!pComponent)
            return 1;
        auto pFactory = TComPtr<IURLAudioTargetFactory>::Query(pComponent.Get(), IID_IURLAudioTargetFactory);
        const SAudioFormat format = {iRate, 16, 2};
        TComPtr<IUnknown> pTarget;
        if (!pFactory || !pFactory->CreateTarget(pTarget.Put(), &format, nullptr))
            return 1;
        auto pLocation = TComPtr<IURLHolderW>::Query(pTarget.Get(), IID_IURLHolderW);
        auto pProcess = TComPtr<IProcess>::Query(pTarget.Get(), IID_IProcess);
        auto pWriter = TComPtr<IAudioRawWriter>::Query(pTarget.Get(), IID_IAudioRawWriter);
        // The target is given a Windows path, and a relative argument is made absolute first:
        // out.mp3 in /tmp becomes Z:\tmp\out.mp3.
        std::string sLocation = "Z:" + std::filesystem::absolute(argv[2]).lexically_normal().string();
        for (char& c : sLocation)
            if (c == '/')
                c = '\\';
        // The order of the tests matters: the three pointers are checked before use, and Open runs
        // only once the target has accepted its location.
        if (!pLocation || !pProcess || !pWriter || !pLocation->SetURLW(WideFromUtf8(sLocation).c_str(), nullptr) ||
            !pProcess->Open(nullptr))
        {
            std::fprintf(stderr, "%s: cannot open the target on %s\n", argv[0], argv[2]);
            return 1;
        }
        // A frame is two 16-bit samples, 4 bytes, so 44100 frames are passed as 176400 bytes; the
        // last block may be shorter.
        for (size_t nFrames; (nFrames = input.Next()) > 0;)
            if (!pWriter->Write(input.Data(), static_cast<int32_t>(nFrames * 4), nullptr, nullptr))
                return 1;
        // A failed Close fails the run, so exit code 0 means that the target also closed
        // successfully.
        if (!pProcess->Close(nullptr))
            return 1;
    }
    return 0;
}
