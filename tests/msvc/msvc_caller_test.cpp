// The built DLL driven by code that follows Microsoft's calling rules
// (MsvcCaller.cpp, compiled by clang for the MSVC target), as a host built
// with Microsoft's compiler drives it: the record that GetFormat gives, the
// target's object after it, and the whole road to a finished file, which must
// be the file that this program's own GCC-built road writes from the same PCM.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <wexa/wexa.h>

#include <wexa/comptr.h>
#include "module/Module.h"
#include "MsvcCaller.h"
#include "TempFolder.h"
#include "platform/Text.h"

namespace
{

struct SRoadCase
{
    const char* pszName;
    SAudioFormat proposed;
    SAudioFormat expected;  // what the target takes: 16-bit stereo at an MPEG-1 rate
};

const SRoadCase k_aCases[] = {
    {"StereoAtARateItTakes", {44100, 16, 2}, {44100, 16, 2}},
    {"MonoBecomesStereo", {48000, 16, 1}, {48000, 16, 2}},
    {"EightBitBelowEveryRate", {22050, 8, 1}, {32000, 16, 2}},
    {"AboveEveryRateAndWide", {96000, 24, 6}, {48000, 16, 2}},
};

void PrintTo(const SRoadCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// Two fifths of a second of two tones, interleaved 16-bit stereo.
std::vector<int16_t> TwoTones(int32_t iRate)
{
    const int nFrames = iRate * 2 / 5;
    std::vector<int16_t> pcm;
    pcm.reserve(static_cast<size_t>(nFrames) * 2);
    for (int i = 0; i < nFrames; ++i)
    {
        const double dTime = static_cast<double>(i) / iRate;
        pcm.push_back(static_cast<int16_t>(9000 * std::sin(2 * std::numbers::pi * 440 * dTime)));
        pcm.push_back(static_cast<int16_t>(7000 * std::sin(2 * std::numbers::pi * 660 * dTime)));
    }
    return pcm;
}

// The sample rate in the first frame header, 0 when the file does not start
// with an MPEG-1 layer III frame.
int32_t FirstFrameRate(const std::string& file)
{
    static constexpr int32_t k_aiRates[] = {44100, 48000, 32000, 0};
    if (file.size() < 4)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(file.data());
    if (p[0] != 0xFF || (p[1] & 0xFE) != 0xFA)
        return 0;
    return k_aiRates[(p[2] >> 2) & 3];
}

bool Same(const SAudioFormat& a, const SAudioFormat& b)
{
    return a.iSampleRate == b.iSampleRate && a.iBitsPerSample == b.iBitsPerSample && a.iChannels == b.iChannels;
}

std::string Describe(const SAudioFormat& format)
{
    return std::to_string(format.iSampleRate) + " Hz, " + std::to_string(format.iBitsPerSample) + " bits, " +
           std::to_string(format.iChannels) + " channels";
}

class MsvcRulesCaller : public ::testing::TestWithParam<SRoadCase>
{
protected:
    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(m_module.Load(DefaultModulePath(), sError)) << sError;
        m_pComponent = ComponentOf(m_module);
        ASSERT_TRUE(m_pComponent);
    }

    // The same road in this program's code, through the contract's headers.
    void GccRoad(const SAudioFormat& proposed, const std::string& sName, const std::vector<int16_t>& pcm,
                 SAudioFormat& format)
    {
        auto pFactory = TComPtr<IURLAudioTargetFactory>::Query(m_pComponent.Get(), IID_IURLAudioTargetFactory);
        ASSERT_TRUE(pFactory);
        TComPtr<IUnknown> pTarget;
        ASSERT_TRUE(pFactory->CreateTarget(pTarget.Put(), &proposed, nullptr));
        auto pHolder = TComPtr<IURLHolderW>::Query(pTarget.Get(), IID_IURLHolderW);
        auto pWriter = TComPtr<IAudioRawWriter>::Query(pTarget.Get(), IID_IAudioRawWriter);
        auto pProcess = TComPtr<IProcess>::Query(pTarget.Get(), IID_IProcess);
        ASSERT_TRUE(pHolder && pWriter && pProcess);
        IStatus* pStatus = nullptr;
        ASSERT_TRUE(pHolder->SetURLW(WideFromUtf8(m_folder.Location(sName)).c_str(), &pStatus));
        ASSERT_EQ(pStatus, nullptr);
        format = WxGetFormat(pWriter.Get());
        ASSERT_TRUE(pProcess->Open(nullptr));
        ASSERT_TRUE(pWriter->Write(pcm.data(), static_cast<int32_t>(pcm.size() * sizeof(int16_t)), nullptr, nullptr));
        ASSERT_TRUE(pProcess->Close(nullptr));
    }

    CModule m_module;
    TComPtr<IAudioComponent> m_pComponent;
    CTempFolder m_folder;
};

TEST_P(MsvcRulesCaller, GetsTheRecordLeavesTheTargetWholeAndWritesTheSameFile)
{
    const SRoadCase& c = GetParam();
    const std::vector<int16_t> pcm = TwoTones(c.expected.iSampleRate);

    SAudioFormat format = {-1, -1, -1};
    const char* pszFault =
        WxMsvcTargetRoad(m_pComponent.Get(), &c.proposed, WideFromUtf8(m_folder.Location("msvc.mp3")).c_str(),
                         pcm.data(), static_cast<int32_t>(pcm.size() * sizeof(int16_t)), &format);
    ASSERT_TRUE(pszFault == nullptr) << "the MSVC-rules road: " << pszFault;
    EXPECT_TRUE(Same(format, c.expected)) << Describe(format) << ", expected " << Describe(c.expected);

    SAudioFormat gccFormat = {-1, -1, -1};
    ASSERT_NO_FATAL_FAILURE(GccRoad(c.proposed, "gcc.mp3", pcm, gccFormat));
    EXPECT_TRUE(Same(gccFormat, format)) << Describe(gccFormat) << " through GCC's rules";

    const std::string msvcFile = m_folder.ReadFile("msvc.mp3");
    const std::string gccFile = m_folder.ReadFile("gcc.mp3");
    ASSERT_GT(msvcFile.size(), 128u);
    EXPECT_EQ(FirstFrameRate(msvcFile), c.expected.iSampleRate);
    EXPECT_EQ(msvcFile.compare(msvcFile.size() - 128, 3, "TAG"), 0);
    EXPECT_TRUE(msvcFile == gccFile) << "the file of the MSVC-rules road (" << msvcFile.size()
                                     << " bytes) differs from the GCC road's (" << gccFile.size() << " bytes)";
}

INSTANTIATE_TEST_SUITE_P(ProposedFormats, MsvcRulesCaller, ::testing::ValuesIn(k_aCases),
                         [](const ::testing::TestParamInfo<SRoadCase>& param) { return param.param.pszName; });

}  // namespace
