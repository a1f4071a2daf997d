// The whole road through the built module: PCM in, a tagged MP3 file out,
// checked byte for byte against libmp3lame driven directly and by
// independent tools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <wexa/wexa.h>

#include <wexa/comptr.h>
#include "DirectLame.h"
#include "module/Module.h"
#include "Signal.h"
#include "TempFolder.h"
#include "platform/Text.h"
#include "Tools.h"

namespace
{

// Texts are UTF-8 and are converted to UTF-16 when a target gets them. An empty initializer means
// no texts and, through -1, no track number.
struct STags
{
    std::string sTitle, sArtist, sAlbum, sYear, sGenre, sComment;
    int32_t iTrack = -1;
};

// One MP3 frame header's fields that the settings decide.
struct SFrameHeader
{
    bool bCrc;
    bool bPrivate;
    int iMode;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    bool bCopyright;
    bool bOriginal;
};

// The factory is used without Init here. Each test hands its target a full settings record, so the
// results do not depend on what the factory starts with.
class EncodeThroughModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(m_module.Load(DefaultModulePath(), sError)) << sError;
        const TComPtr<IAudioComponent> pComponent = ComponentOf(m_module);
        ASSERT_TRUE(pComponent);
        m_pFactory = TComPtr<IURLAudioTargetFactory>::Query(pComponent.Get(), IID_IURLAudioTargetFactory);
        ASSERT_TRUE(m_pFactory);
    }

    // Creates a target, gives it the settings, location and tags, writes the
    // PCM in pieces of the given sizes (in bytes, repeated) and closes it.
    void Encode(const std::vector<int16_t>& pcm, const SMp3EncSet& settings, const std::string& sName,
                const STags& tags, std::vector<int32_t> acbPieces = {1 << 20})
    {
        // An ASSERT that fails in here ends Encode but not the test that called it, which goes on
        // to read the file.
        const SAudioFormat format = {44100, 16, 2};
        TComPtr<IUnknown> pTarget;
        ASSERT_TRUE(m_pFactory->CreateTarget(pTarget.Put(), &format, nullptr));
        auto pSettings = TComPtr<IGetMp3EncSet>::Query(pTarget.Get(), IID_IGetMp3EncSet);
        auto pHolder = TComPtr<IURLHolderW>::Query(pTarget.Get(), IID_IURLHolderW);
        auto pInfo = TComPtr<IInfoWriterW>::Query(pTarget.Get(), IID_IInfoWriterW);
        auto pComment = TComPtr<ICommentW>::Query(pTarget.Get(), IID_ICommentW);
        auto pTrack = TComPtr<ITrackNumber>::Query(pTarget.Get(), IID_ITrackNumber);
        auto pProcess = TComPtr<IProcess>::Query(pTarget.Get(), IID_IProcess);
        auto pWriter = TComPtr<IAudioRawWriter>::Query(pTarget.Get(), IID_IAudioRawWriter);
        ASSERT_TRUE(pSettings && pHolder && pInfo && pComment && pTrack && pProcess && pWriter);
        *pSettings->GetMp3EncSet() = settings;
        // The settings must be in place before Open, which reads them when it starts the encoder.
        // The status pointer has to stay null when the location is accepted.
        IStatus* pStatus = nullptr;
        ASSERT_TRUE(pHolder->SetURLW(WideFromUtf8(m_folder.Location(sName)).c_str(), &pStatus));
        EXPECT_EQ(pStatus, nullptr);
        pInfo->SetTitleW(WideFromUtf8(tags.sTitle).c_str());
        pInfo->SetArtistW(WideFromUtf8(tags.sArtist).c_str());
        pInfo->SetAlbumW(WideFromUtf8(tags.sAlbum).c_str());
        pInfo->SetYearW(WideFromUtf8(tags.sYear).c_str());
        pInfo->SetGenreW(WideFromUtf8(tags.sGenre).c_str());
        pComment->SetCommentW(WideFromUtf8(tags.sComment).c_str());
        ASSERT_TRUE(pTrack->SetTrackNumber(tags.iTrack));
        // Open creates the file, so the location has to be set by now.
        ASSERT_TRUE(pProcess->Open(nullptr));
        ASSERT_EQ(pProcess->IsOpen(), 1);
        const auto* pBytes = reinterpret_cast<const char*>(pcm.data());
        const size_t cbTotal = pcm.size() * sizeof(int16_t);
        // The piece sizes are used in turn and start over at the end; the last piece is cut to
        // what is left. The list must not be empty and needs a positive size. With 4097, 3, 1001
        // and 16385 and frames of four bytes, the first pieces end 1, 0, 1 and 2 bytes into a
        // frame.
        for (size_t iOffset = 0, iPiece = 0; iOffset < cbTotal; ++iPiece)
        {
            const size_t cb =
                std::min<size_t>(static_cast<size_t>(acbPieces[iPiece % acbPieces.size()]), cbTotal - iOffset);
            ASSERT_TRUE(pWriter->Write(pBytes + iOffset, static_cast<int32_t>(cb), nullptr, nullptr));
            iOffset += cb;
        }
        // Close flushes the encoder and appends the tag, so the file is complete only after it.
        ASSERT_TRUE(pProcess->Close(nullptr));
        EXPECT_EQ(pProcess->IsOpen(), 0);
    }

    // Builds the 128-byte ID3v1.1 tag by hand, apart from the module's own code. Title, artist and
    // album have 30 bytes each but take at most 29, so a zero byte always ends them.
    static std::string ExpectedTag(const STags& tags, uint8_t uGenre)
    {
        std::string tag(128, '\0');
        tag.replace(0, 3, "TAG");
        // Replaces exactly as many bytes as it copies, so the tag keeps its length and short texts
        // keep their zero padding. "19995" in the four-byte year field becomes "1999".
        auto put = [&](size_t iOffset, size_t cbMax, const std::string& s) {
            tag.replace(iOffset, std::min(cbMax, s.size()), s.substr(0, cbMax));
        };
        put(3, 29, tags.sTitle);
        put(33, 29, tags.sArtist);
        put(63, 29, tags.sAlbum);
        put(93, 4, tags.sYear);
        put(97, 27, tags.sComment);
        // The tag holds the track number plus one: 4 is written as 5, and -1 gives 0, which
        // ID3v1.1 readers take as no track.
        tag[126] = static_cast<char>(tags.iTrack + 1);
        tag[127] = static_cast<char>(uGenre);
        return tag;
    }

    // The header of the second frame (the first is the encoder's summary frame).
    static SFrameHeader SecondFrameHeader(const std::string& file)
    {
        // Bitrates in kbit/s and sample rates in Hz for MPEG-1 layer III, indexed by the header's
        // own bits; zeros mark the indexes without a fixed value. The file must begin with two
        // whole frames of that kind.
        static constexpr int k_aiBitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
        static constexpr int k_aiRates[] = {44100, 48000, 32000, 0};
        size_t iPos = 0;
        SFrameHeader header{};
        // Each round overwrites the header and then steps to the next frame, so after two rounds
        // the second frame's fields remain.
        for (int iFrame = 0; iFrame < 2; ++iFrame)
        {
            const auto* p = reinterpret_cast<const unsigned char*>(file.data() + iPos);
            EXPECT_EQ(p[0], 0xFF);
            // The mask drops the lowest bit, which is the CRC flag: 0xFB and 0xFA both pass.
            EXPECT_EQ(p[1] & 0xFE, 0xFA);  // MPEG-1 layer III
            // The bit is inverted in the format: 0 means that a CRC follows the header.
            header.bCrc = (p[1] & 1) == 0;
            header.bPrivate = (p[2] & 1) != 0;
            header.iMode = p[3] >> 6;
            header.bCopyright = (p[3] & 0x08) != 0;
            header.bOriginal = (p[3] & 0x04) != 0;
            const int iBitrate = k_aiBitrates[p[2] >> 4];
            const int iRate = k_aiRates[(p[2] >> 2) & 3];
            // A frame holds 1152 samples, and 1152 / 8 gives the factor 144. At 128 kbit/s and
            // 44100 Hz the integer division gives 417 bytes, or 418 when the padding bit is set.
            iPos += static_cast<size_t>(144 * iBitrate * 1000 / iRate + ((p[2] >> 1) & 1));
        }
        return header;
    }

    // Three independent readers look at the file: ffprobe for the timing, mpg123 for the decoding
    // and mutagen for the length and the tag. Lengths may differ by one frame, 1152 / 44100 or
    // about 0.026 seconds.
    void CheckWithTools(const std::string& sName, double dSeconds, const std::vector<std::string>& tagTexts)
    {
        const std::string sPath = m_folder.NativePath(sName);
        const SToolRun probe = RunTool({"/usr/bin/ffprobe", "-v", "warning", "-select_streams", "a:0", "-show_entries",
                                        "stream=start_time,duration", "-of", "csv=p=0", sPath});
        WX_REQUIRE_CHECKER(probe.bRan, "/usr/bin/ffprobe (Debian: ffmpeg)");
        EXPECT_EQ(probe.iExitCode, 0) << probe.sOutput;
        // One line "start,duration" and no warnings; the start skips the
        // encoder's delay that the summary frame announces.
        ASSERT_EQ(probe.sOutput.find('\n'), probe.sOutput.size() - 1) << probe.sOutput;
        // stod stops at the comma, so the first call reads the start and the second the duration
        // behind it. From "0.025,3.025" the difference is 3.0 seconds.
        const double dStart = std::stod(probe.sOutput);
        const double dDuration = std::stod(probe.sOutput.substr(probe.sOutput.find(',') + 1));
        EXPECT_GT(dStart, 0.0) << "no encoder delay announced: " << probe.sOutput;
        EXPECT_NEAR(dDuration - dStart, dSeconds, 1152.0 / 44100) << probe.sOutput;

        // With -t mpg123 decodes without playing and with -q it keeps quiet, so any output at all
        // is a complaint about the stream.
        const SToolRun decode = RunTool({"/usr/bin/mpg123", "-q", "-t", sPath});
        ASSERT_TRUE(decode.bRan) << "mpg123 is not installed";
        EXPECT_EQ(decode.iExitCode, 0) << decode.sOutput;
        EXPECT_EQ(decode.sOutput, "") << decode.sOutput;

        const SToolRun tag = RunTool({"/usr/bin/python3", "-c",
                                      "import sys; from mutagen.mp3 import MP3; f = MP3(sys.argv[1]); "
                                      "print(f.info.length); print(f.tags.pprint())",
                                      sPath});
        ASSERT_TRUE(tag.bRan);
        EXPECT_EQ(tag.iExitCode, 0) << tag.sOutput;
        // The script prints the length on its first line, and stod stops at the end of that
        // number.
        EXPECT_NEAR(std::stod(tag.sOutput), dSeconds, 1152.0 / 44100) << tag.sOutput;
        // Mutagen lists the fields of an ID3v1 tag under ID3v2 names, which is why the expected
        // texts begin with TIT2 or TRCK.
        for (const std::string& sText : tagTexts)
            EXPECT_NE(tag.sOutput.find(sText), std::string::npos) << sText << " not in:\n" << tag.sOutput;
    }

    // Declared first and so destroyed last, after the factory pointer whose code it holds.
    CModule m_module;
    TComPtr<IURLAudioTargetFactory> m_pFactory;
    CTempFolder m_folder;
};

TEST_F(EncodeThroughModule, ConstantBitrateFileIsTheEncodersFramesAndAnExactTag)
{
    const std::vector<int16_t> pcm = MakeMusicLikeSignal(44100, 3.0);
    // Title, year and comment are longer than their fields, to show where each is cut. The genre
    // is in lower case, to show that its name is matched without regard to case.
    const STags tags = {"A Song Title That Is Longer Than Thirty", "Artist", "Album", "19995", "rock",
                        "A comment that goes past the field",      4};
    Encode(pcm, WX_MP3ENCSET_DEFAULTS, "cbr.mp3", tags);
    const std::string file = m_folder.ReadFile("cbr.mp3");
    // The sizes below are unsigned: in a file shorter than the tag, size() - 128 would wrap around
    // to a huge number.
    ASSERT_GT(file.size(), 128u);
    EXPECT_EQ(file.substr(file.size() - 128), ExpectedTag(tags, 17));
    const std::string expected = EncodeDirectly(pcm, {44100, 16, 2}, WX_MP3ENCSET_DEFAULTS);
    // compare also takes the lengths into account, so it returns 0 only if the part before the tag
    // is exactly as long as the direct encoding.
    EXPECT_TRUE(file.compare(0, file.size() - 128, expected) == 0) << "frames differ from libmp3lame's own";
    // These texts are the cut ones: 27 characters of the comment remain, and track 4 reads as 5.
    CheckWithTools("cbr.mp3", 3.0,
                   {"TIT2=A Song Title That Is Longer", "TPE1=Artist", "TALB=Album", "TDRC=1999", "TCON=Rock",
                    "A comment that goes past th", "TRCK=5"});
}

TEST_F(EncodeThroughModule, VariableBitrateWithHeaderBitsSplitInsideFrames)
{
    const std::vector<int16_t> pcm = MakeMusicLikeSignal(44100, 4.0, 7);
    // The header flags are all on here, the opposite of the mono test, so a flag that is stuck at
    // one value fails in one of the two. iCBR is filled in but has no effect with a variable
    // bitrate.
    const SMp3EncSet settings = {.iQuality = 2,
                                 .ChannelMode = 1,
                                 .eBitrateMode = 1,
                                 .iCBR = 128,
                                 .iVBR = 4,
                                 .bOriginal = 1,
                                 .bPrivate = 1,
                                 .bCopyright = 1,
                                 .bWriteCRC = 1,
                                 .ePaddingType = 2};
    // Pieces that end inside a frame: the module carries the odd bytes over.
    Encode(pcm, settings, "vbr.mp3", {"Title", "", "", "2001", "", "", -1}, {4097, 3, 1001, 16385});
    const std::string file = m_folder.ReadFile("vbr.mp3");
    const std::string expected = EncodeDirectly(pcm, {44100, 16, 2}, settings);
    ASSERT_GT(file.size(), 128u);
    EXPECT_TRUE(file.compare(0, file.size() - 128, expected) == 0) << "frames differ from libmp3lame's own";
    const SFrameHeader header = SecondFrameHeader(file);
    EXPECT_TRUE(header.bCrc);
    EXPECT_TRUE(header.bPrivate);
    EXPECT_EQ(header.iMode, 1);
    EXPECT_TRUE(header.bCopyright);
    EXPECT_TRUE(header.bOriginal);
    // No genre was given: the tag says "no genre".
    EXPECT_EQ(static_cast<unsigned char>(file[file.size() - 1]), 255);
    // The track byte of a target whose number is -1.
    EXPECT_EQ(static_cast<unsigned char>(file[file.size() - 2]), 0);
    CheckWithTools("vbr.mp3", 4.0, {"TIT2=Title", "TDRC=2001"});
}

TEST_F(EncodeThroughModule, PlainHeaderBitsAndMono)
{
    // The input stays stereo; the mono mode in the settings makes the encoder mix it down, so the
    // direct encoding gets the same two-channel format.
    const std::vector<int16_t> pcm = MakeMusicLikeSignal(44100, 1.0, 3);
    const SMp3EncSet settings = {.iQuality = 7,
                                 .ChannelMode = 3,
                                 .eBitrateMode = 0,
                                 .iCBR = 64,
                                 .iVBR = 5,
                                 .bOriginal = 0,
                                 .bPrivate = 0,
                                 .bCopyright = 0,
                                 .bWriteCRC = 0,
                                 .ePaddingType = 0};
    Encode(pcm, settings, "mono.mp3", {});
    const std::string file = m_folder.ReadFile("mono.mp3");
    const SFrameHeader header = SecondFrameHeader(file);
    EXPECT_FALSE(header.bCrc);
    EXPECT_FALSE(header.bPrivate);
    EXPECT_EQ(header.iMode, 3);
    EXPECT_FALSE(header.bCopyright);
    EXPECT_FALSE(header.bOriginal);
    EXPECT_TRUE(file.compare(0, file.size() - 128, EncodeDirectly(pcm, {44100, 16, 2}, settings)) == 0);
}

TEST_F(EncodeThroughModule, TargetsOnTwoThreadsWriteCorrectFilesConcurrently)
{
    // Signals, settings and file names differ between the threads, so encoder state shared by the
    // two targets would show up as wrong bytes in a file.
    const std::vector<int16_t> first = MakeMusicLikeSignal(44100, 3.0, 11);
    const std::vector<int16_t> second = MakeMusicLikeSignal(44100, 3.0, 12);
    const SMp3EncSet vbr = {.iQuality = 5,
                            .ChannelMode = 0,
                            .eBitrateMode = 1,
                            .iCBR = 128,
                            .iVBR = 2,
                            .bOriginal = 0,
                            .bPrivate = 0,
                            .bCopyright = 0,
                            .bWriteCRC = 0,
                            .ePaddingType = 0};
    // Each call makes its own target and shares just the factory and the folder with the other.
    // Both piece sizes are whole frames, 1024 and 1025 of them, so no bytes are carried over here.
    std::thread a([&] { Encode(first, WX_MP3ENCSET_DEFAULTS, "a.mp3", {}, {4096}); });
    std::thread b([&] { Encode(second, vbr, "b.mp3", {}, {4100}); });
    // Both threads must be finished before the files are read, and before the local signals and
    // settings they refer to go out of scope.
    a.join();
    b.join();
    const std::string fileA = m_folder.ReadFile("a.mp3");
    const std::string fileB = m_folder.ReadFile("b.mp3");
    ASSERT_GT(fileA.size(), 128u);
    ASSERT_GT(fileB.size(), 128u);
    EXPECT_TRUE(fileA.compare(0, fileA.size() - 128, EncodeDirectly(first, {44100, 16, 2}, WX_MP3ENCSET_DEFAULTS)) ==
                0);
    EXPECT_TRUE(fileB.compare(0, fileB.size() - 128, EncodeDirectly(second, {44100, 16, 2}, vbr)) == 0);
}

}  // namespace
