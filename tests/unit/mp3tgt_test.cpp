// The MP3 target with a recording encoder: format adjustment, the settings'
// translation into encoder calls, Write's chunking and carried bytes, the
// file's end, and the failure paths.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <wexa/comptr.h>
#include <wexa/wexa.h>

#include "FakeLame.h"
#include "TempFolder.h"
#include "target/AudioFormat.h"
#include "target/Mp3EncSettings.h"
#include "target/Mp3Tgt.h"
#include "Records.h"
#include "TargetPtr.h"

namespace
{

using Calls = std::vector<std::string>;

// Targets made here talk to the recording encoder, whose calls and preset results sit in one
// shared record. Two targets in a test therefore write to the same list of calls, and a test has
// to reset the record before it compares a part of them.
TargetPtr MakeTarget(const SAudioFormat& format = {44100, 16, 2}, CMp3Tgt* pPrototype = nullptr)
{
    return AdoptTarget(new CMp3Tgt(format, nullptr, pPrototype, FakeLameApi()));
}

// The folder is a member and the targets are locals of the test bodies, so a target is destroyed,
// and its file finished and closed, before the folder goes.
class Mp3TgtWithFakeEncoder : public ::testing::Test
{
protected:
    // Preset results outlive a test unless they are reset: the settings test above leaves
    // iInitParamsResult at -1, which would make the next Open fail.
    void SetUp() override { ResetFakeLame(); }

    // A target with its location in the test's folder.
    TargetPtr MakeOpenableTarget(const std::string& sName = "out.mp3")
    {
        TargetPtr pTarget = MakeTarget();
        // EXPECT and not ASSERT, since this function returns a value. If the location is refused,
        // the test goes on and fails at Open.
        EXPECT_TRUE(pTarget->SetURL(m_folder.Location(sName).c_str(), nullptr));
        return pTarget;
    }

    CTempFolder m_folder;
};

TEST(AudioFormatAdjustment, RoundsUpToTheNextEncoderRate)
{
    struct SCase
    {
        int32_t iProposed;
        int32_t iExpected;
    };
    // A proposed rate moves up to the next one offered and never down, unless it lies above the
    // highest: 44101 gives 48000, and 48001 comes back to 48000. Zero and negative rates also give
    // 48000, while 1 counts as a real rate and gives 32000.
    const SCase aCases[] = {{22050, 32000}, {1, 32000},     {32000, 32000}, {32001, 36000},    {35000, 36000},
                            {36000, 36000}, {44100, 44100}, {44101, 48000}, {48000, 48000},    {48001, 48000},
                            {96000, 48000}, {0, 48000},     {-5, 48000},    {INT32_MAX, 48000}};
    for (const SCase& c : aCases)
    {
        // Eight bits and one channel are proposed so that the checks below can tell a value set by
        // the function from one merely passed through.
        const SAudioFormat adjusted = AdjustAudioFormat({c.iProposed, 8, 1});
        EXPECT_EQ(adjusted.iSampleRate, c.iExpected) << c.iProposed;
        EXPECT_EQ(adjusted.iBitsPerSample, 16);
        EXPECT_EQ(adjusted.iChannels, 2);
    }
}

TEST(Mp3EncSetTranslation, ExactEncoderCallsForEachBitrateMode)
{
    struct SCase
    {
        SMp3EncSet settings;
        Calls expected;
    };
    // The third value picks the bitrate mode. With 0 the bitrate is sent by set_brate and the VBR
    // quality is left out; with 1, and even with 7, set_VBR(2) and set_VBR_q are sent and the
    // bitrate is left out. In the second case, 192 therefore appears nowhere in the calls.
    // init_params must come last because LAME takes up the settings there.
    const SCase aCases[] = {
        {WX_MP3ENCSET_DEFAULTS,
         {"set_quality(5)", "set_mode(0)", "set_brate(128)", "set_original(0)", "set_extension(0)", "set_copyright(0)",
          "set_error_protection(0)", "init_params"}},
        {{2, 1, 1, 192, 3, 1, 1, 1, 1, 0},
         {"set_quality(2)", "set_mode(1)", "set_VBR(2)", "set_VBR_q(3)", "set_original(1)", "set_extension(1)",
          "set_copyright(1)", "set_error_protection(1)", "init_params"}},
        {{9, 3, 7, 320, 0, 0, 1, 0, 1, 2},
         {"set_quality(9)", "set_mode(3)", "set_VBR(2)", "set_VBR_q(0)", "set_original(0)", "set_extension(1)",
          "set_copyright(0)", "set_error_protection(1)", "init_params"}},
        // Values no list offers go to the encoder unchanged.
        {{12, 2, 0, 150, 5, 0, 0, 0, 0, 5},
         {"set_quality(12)", "set_mode(2)", "set_brate(150)", "set_original(0)", "set_extension(0)", "set_copyright(0)",
          "set_error_protection(0)", "init_params"}},
    };
    for (const SCase& c : aCases)
    {
        ResetFakeLame();
        // Any address will do for the encoder handle, because the fake only records the calls;
        // further down the handle is null.
        EXPECT_TRUE(ApplyMp3EncSet(FakeLameApi(), reinterpret_cast<lame_t>(&ResetFakeLame), c.settings));
        EXPECT_EQ(FakeLame().calls, c.expected);
    }

    // The padding choice never reaches the encoder.
    SMp3EncSet padded = WX_MP3ENCSET_DEFAULTS;
    ResetFakeLame();
    ApplyMp3EncSet(FakeLameApi(), nullptr, padded);
    const Calls plain = FakeLame().calls;
    padded.ePaddingType = 2;
    ResetFakeLame();
    ApplyMp3EncSet(FakeLameApi(), nullptr, padded);
    EXPECT_EQ(FakeLame().calls, plain);

    ResetFakeLame();
    // init_params is the call that can refuse the settings as a whole, and a negative answer from
    // it becomes the function's result.
    FakeLame().iInitParamsResult = -1;
    EXPECT_FALSE(ApplyMp3EncSet(FakeLameApi(), nullptr, padded));
}

TEST_F(Mp3TgtWithFakeEncoder, OpenSetsFormatThenSettingsReadAtOpenTime)
{
    TargetPtr pTarget = MakeOpenableTarget();
    // Changed after the target was built and before Open. The expected set_mode(3) shows that Open
    // reads the settings at that moment and does not use a copy taken earlier.
    pTarget->GetMp3EncSet()->ChannelMode = 3;
    ASSERT_TRUE(pTarget->Open(nullptr));
    // The input format comes before the settings, and init_params closes the list since it works
    // on both.
    const Calls expected = {"init",
                            "set_in_samplerate(44100)",
                            "set_num_channels(2)",
                            "set_quality(5)",
                            "set_mode(3)",
                            "set_brate(128)",
                            "set_original(0)",
                            "set_extension(0)",
                            "set_copyright(0)",
                            "set_error_protection(0)",
                            "init_params"};
    EXPECT_EQ(FakeLame().calls, expected);
    EXPECT_EQ(pTarget->IsOpen(), 1);
    EXPECT_TRUE(pTarget->Close(nullptr));
}

TEST_F(Mp3TgtWithFakeEncoder, WriteEncodesInChunksAndCarriesPartialFrames)
{
    TargetPtr pTarget = MakeOpenableTarget();
    ASSERT_TRUE(pTarget->Open(nullptr));
    std::vector<short> pcm(40000 / 2);
    // Rising values make a lost byte, a shifted byte or swapped samples visible in the comparison
    // further down. The highest, 19999, still fits a short.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>(i);

    ResetFakeLame();
    ASSERT_TRUE(pTarget->Write(pcm.data(), 40000, nullptr, nullptr));
    // A frame is two samples of two bytes, so 40000 bytes are 10000 frames: two full chunks of
    // 4096 make 8192, and 1808 remain.
    EXPECT_EQ(FakeLameCalls("encode"), (Calls{"encode(4096)", "encode(4096)", "encode(1808)"}));

    // A stream split inside a frame: the two bytes left over are kept and
    // completed by the next Write, so the samples reach the encoder in order.
    ResetFakeLame();
    const auto* pBytes = reinterpret_cast<const unsigned char*>(pcm.data());
    ASSERT_TRUE(pTarget->Write(pBytes, 10, nullptr, nullptr));
    // Ten bytes hold two whole frames, and two bytes stay behind in the target.
    EXPECT_EQ(FakeLameCalls("encode"), (Calls{"encode(2)"}));
    ASSERT_TRUE(pTarget->Write(pBytes + 10, 1, nullptr, nullptr));
    ASSERT_TRUE(pTarget->Write(pBytes + 11, 17, nullptr, nullptr));
    // The single byte brings the remainder to three, still no frame, so no call follows. Of the
    // next 17 bytes, the first completes that frame and goes out as encode(1); the other 16 make
    // four frames. Together that is 28 bytes, seven frames or 14 samples.
    EXPECT_EQ(FakeLameCalls("encode"), (Calls{"encode(2)", "encode(1)", "encode(4)"}));
    EXPECT_EQ(FakeLame().samples, std::vector<short>(pcm.begin(), pcm.begin() + 14));

    ResetFakeLame();
    EXPECT_TRUE(pTarget->Write(pBytes, 0, nullptr, nullptr));
    // A length of zero or less counts as success and must not reach the encoder, nor disturb the
    // bytes carried over.
    EXPECT_TRUE(pTarget->Write(pBytes, -4, nullptr, nullptr));
    EXPECT_TRUE(FakeLame().calls.empty());

    FakeLame().iEncodeResult = -2;
    EXPECT_FALSE(pTarget->Write(pBytes, 16, nullptr, nullptr));
    FakeLame().iEncodeResult = 0;
    EXPECT_TRUE(pTarget->Close(nullptr));
}

TEST_F(Mp3TgtWithFakeEncoder, CloseFlushesReplacesTheFirstFrameAndAppendsTheTag)
{
    TargetPtr pTarget = MakeOpenableTarget();
    pTarget->SetTitle("A title");
    pTarget->SetGenre("rock");
    ASSERT_TRUE(pTarget->SetTrackNumber(4));
    ASSERT_TRUE(pTarget->Open(nullptr));
    std::vector<short> pcm(2 * 1600, 7);
    ASSERT_TRUE(pTarget->Write(pcm.data(), static_cast<int32_t>(pcm.size() * 2), nullptr, nullptr));
    ResetFakeLame();
    ASSERT_TRUE(pTarget->Close(nullptr));
    // The order matters: flushing yields the last audio bytes, the summary frame is asked for once
    // the stream is complete, and the encoder is closed after both since they need it.
    EXPECT_EQ(FakeLame().calls, (Calls{"flush(7200)", "lametag", "close"}));
    EXPECT_EQ(pTarget->IsOpen(), 0);

    const std::string file = m_folder.ReadFile("out.mp3");
    // The fake makes one byte for 16 frames, so 1600 frames give 100 bytes. Ten flushed bytes and
    // the 128-byte tag follow.
    ASSERT_EQ(file.size(), 100u + 10u + 128u);
    // The summary frame overwrites the start of the audio and is not inserted before it. Four of
    // the 100 bytes are replaced, 96 keep their value and the size does not change.
    EXPECT_EQ(file.substr(0, 4), "SUMF");
    EXPECT_EQ(file.substr(4, 96), std::string(96, '\xAB'));
    EXPECT_EQ(file.substr(100, 10), std::string(10, '\xCD'));
    const std::string tag = file.substr(110);
    EXPECT_EQ(tag.substr(0, 3), "TAG");
    EXPECT_EQ(tag.substr(3, 8), std::string("A title\0", 8));
    // Track numbers count from 0 in the target and from 1 in the tag, so 4 is stored as 5. The
    // last byte is the genre's index, found here although the name was given in lower case.
    EXPECT_EQ(static_cast<unsigned char>(tag[126]), 5);
    EXPECT_EQ(static_cast<unsigned char>(tag[127]), 17);

    // A second Close finds nothing open. It must fail without touching the finished file, or a
    // second tag would be appended.
    EXPECT_FALSE(pTarget->Close(nullptr));
    EXPECT_EQ(m_folder.ReadFile("out.mp3"), file);

    // Opening again starts the file from empty.
    ASSERT_TRUE(pTarget->Open(nullptr));
    EXPECT_EQ(m_folder.ReadFile("out.mp3"), "");
    EXPECT_TRUE(pTarget->Close(nullptr));
    // No audio was written this time, so the flushed bytes and the tag are all there is; nothing
    // of the earlier content is left.
    EXPECT_EQ(m_folder.ReadFile("out.mp3").size(), 10u + 128u);
}

TEST_F(Mp3TgtWithFakeEncoder, NeverOpenedTargetAndOpenFailures)
{
    TargetPtr pTarget = MakeTarget();
    short pcm[4] = {};
    EXPECT_FALSE(pTarget->Write(pcm, 8, nullptr, nullptr));
    EXPECT_FALSE(pTarget->Close(nullptr));
    EXPECT_EQ(pTarget->IsOpen(), 0);
    EXPECT_FALSE(pTarget->Open(nullptr));  // no location
    EXPECT_EQ(pTarget->IsOpen(), 0);
    // Neither the refused calls nor an Open without a location may reach the encoder: the file
    // comes first, and the encoder is made after it.
    EXPECT_TRUE(FakeLame().calls.empty());

    TargetPtr pMissingFolder = MakeOpenableTarget("no-such-folder\\out.mp3");
    EXPECT_FALSE(pMissingFolder->Open(nullptr));
    EXPECT_EQ(pMissingFolder->IsOpen(), 0);

    // The encoder cannot be made: the file created first is closed again, so
    // another target can write it.
    TargetPtr pNoEncoder = MakeOpenableTarget("same.mp3");
    FakeLame().bInitFails = true;
    EXPECT_FALSE(pNoEncoder->Open(nullptr));
    EXPECT_EQ(pNoEncoder->IsOpen(), 0);
    FakeLame().bInitFails = false;
    TargetPtr pOther = MakeOpenableTarget("same.mp3");
    EXPECT_TRUE(pOther->Open(nullptr));

    // A file held open by another target cannot be created.
    TargetPtr pLocked = MakeOpenableTarget("same.mp3");
    EXPECT_FALSE(pLocked->Open(nullptr));
    EXPECT_EQ(pLocked->IsOpen(), 0);
    EXPECT_TRUE(pOther->Close(nullptr));

    // Rejected parameters: Open fails but the file and the encoder stay, and
    // Close finishes the file.
    TargetPtr pRejected = MakeOpenableTarget("rejected.mp3");
    FakeLame().iInitParamsResult = -1;
    EXPECT_FALSE(pRejected->Open(nullptr));
    // A false result from Open does not always mean that the target is closed. The caller has to
    // ask IsOpen, and here Close is still due and succeeds.
    EXPECT_EQ(pRejected->IsOpen(), 1);
    EXPECT_TRUE(pRejected->Close(nullptr));
}

TEST_F(Mp3TgtWithFakeEncoder, OpenOnAnOpenTargetStartsAfreshAndDestructionFinishesTheFile)
{
    TargetPtr pTarget = MakeOpenableTarget();
    ASSERT_TRUE(pTarget->Open(nullptr));
    ASSERT_TRUE(pTarget->Open(nullptr));  // the earlier encoder and file are released first
    // The one recorded close belongs to the first encoder, released by the second Open; the second
    // encoder is still at work.
    EXPECT_EQ(FakeLameCalls("close").size(), 1u);
    std::vector<short> pcm(2 * 320, 1);
    ASSERT_TRUE(pTarget->Write(pcm.data(), 4 * 320, nullptr, nullptr));
    pTarget.reset();  // still open: destruction finishes the file
    const std::string file = m_folder.ReadFile("out.mp3");
    // 320 frames give 20 bytes of audio, followed by 10 flushed bytes and the tag. Destruction
    // thus does the same work as Close, summary frame included.
    ASSERT_EQ(file.size(), 20u + 10u + 128u);
    EXPECT_EQ(file.substr(0, 4), "SUMF");
    EXPECT_EQ(file.substr(file.size() - 128, 3), "TAG");
}

TEST_F(Mp3TgtWithFakeEncoder, DiskFullFailsWriteAndClose)
{
#ifdef _WIN32
    GTEST_SKIP() << "no full device on Windows";
#else
    TargetPtr pTarget = MakeTarget();
    // The device /dev/full can be opened like a file, but every write to it fails as if the disk
    // were full. That lets Open succeed and puts the failure into Write and Close.
    ASSERT_TRUE(pTarget->SetURL("Z:\\dev\\full", nullptr));
    ASSERT_TRUE(pTarget->Open(nullptr));
    std::vector<short> pcm(2 * 4096, 3);
    EXPECT_FALSE(pTarget->Write(pcm.data(), 4 * 4096, nullptr, nullptr));
    // A failed Write leaves the target open, so the caller still has to close it.
    EXPECT_EQ(pTarget->IsOpen(), 1);
    EXPECT_FALSE(pTarget->Close(nullptr));  // the flushed bytes cannot be written
    // When the flushed bytes cannot be written, Close gives up early and keeps file and encoder,
    // so it can be called again.
    EXPECT_EQ(pTarget->IsOpen(), 1);

    // Nothing left to flush, but neither the summary frame nor the tag can be
    // written: Close reports the failure and still lets go of the file.
    FakeLame().iFlushBytes = 0;
    EXPECT_FALSE(pTarget->Close(nullptr));
    EXPECT_EQ(pTarget->IsOpen(), 0);
    EXPECT_FALSE(pTarget->Close(nullptr));
#endif
}

TEST_F(Mp3TgtWithFakeEncoder, SummaryFrameThatCannotBeWrittenStillFinishesTheFile)
{
    TargetPtr pTarget = MakeOpenableTarget();
    ASSERT_TRUE(pTarget->Open(nullptr));
    FakeLame().summaryFrame = std::string(8000, 'S');  // larger than the encoder can ever make
    // Close reports the oversized summary frame and yet carries on: the tag is written and the
    // file closed. This differs from a failed flush, which leaves the target open.
    EXPECT_FALSE(pTarget->Close(nullptr));
    EXPECT_EQ(pTarget->IsOpen(), 0);
    const std::string file = m_folder.ReadFile("out.mp3");
    ASSERT_EQ(file.size(), 10u + 128u);
    // The file still starts with the flushed bytes, so no part of the oversized frame was written
    // over them.
    EXPECT_EQ(file.substr(0, 10), std::string(10, '\xCD'));
    EXPECT_EQ(file.substr(10, 3), "TAG");
}

TEST(Mp3Tgt, TrackNumberItemDataSettingsAndIdentity)
{
    ResetFakeLame();
    TargetPtr pPrototype = MakeTarget();
    SMp3EncSet* pSettings = pPrototype->GetMp3EncSet();
    // The same pointer each time: callers edit the target's own settings in place and do not get a
    // copy.
    EXPECT_EQ(pSettings, pPrototype->GetMp3EncSet());
    EXPECT_TRUE(wxtest::SameSettings(*pSettings, WX_MP3ENCSET_DEFAULTS));
    pSettings->iCBR = 192;
    // The prototype's settings are copied when the new target is built. Setting the prototype back
    // to 128 afterwards leaves the copy at 192.
    TargetPtr pCopy = MakeTarget({44100, 16, 2}, pPrototype.get());
    pSettings->iCBR = 128;
    EXPECT_EQ(pCopy->GetMp3EncSet()->iCBR, 192);

    EXPECT_EQ(pCopy->GetTrackNumber(), -1);
    EXPECT_TRUE(pCopy->SetTrackNumber(4));
    EXPECT_EQ(pCopy->GetTrackNumber(), 4);
    EXPECT_EQ(pCopy->GetTag().uTrack, 5);
    // The tag stores the number plus one in a single byte, so 255 would need 256 and is refused. A
    // refused number leaves the earlier one standing.
    EXPECT_FALSE(pCopy->SetTrackNumber(255));
    EXPECT_FALSE(pCopy->SetTrackNumber(-2));
    EXPECT_EQ(pCopy->GetTrackNumber(), 4);
    EXPECT_TRUE(pCopy->SetTrackNumber(0));
    EXPECT_EQ(pCopy->GetTag().uTrack, 1);
    // The value -1 stands for no track number and is accepted, unlike -2; in the tag it becomes 0.
    EXPECT_TRUE(pCopy->SetTrackNumber(-1));
    EXPECT_EQ(pCopy->GetTag().uTrack, 0);
    EXPECT_EQ(pCopy->GetTrackNumber(), -1);

    EXPECT_EQ(pCopy->GetItemData(), 0);
    EXPECT_EQ(pCopy->SetItemData(7), 7);
    EXPECT_EQ(pCopy->GetItemData(), 7);
    // Starts as a non-null value so that the null written by the call can be seen.
    IAudioComponent* pOwner = reinterpret_cast<IAudioComponent*>(&pOwner);
    EXPECT_TRUE(pCopy->GetOwnerComponent(&pOwner));
    EXPECT_EQ(pOwner, nullptr);
    EXPECT_FALSE(pCopy->GetOwnerComponent(nullptr));

    // Identity through every interface, and the identifiers it refuses.
    IUnknown* pUnknown = static_cast<IAggregatable*>(pCopy.get());
    for (const IID* pIid : {&IID_IUnknown, &IID_IAggregatable, &IID_IURLHolder, &IID_IURLHolderW, &IID_IInfoWriter,
                            &IID_IInfoWriterW, &IID_IComment, &IID_ICommentW, &IID_IAudioItem, &IID_IProcess,
                            &IID_IAudioRawWriter, &IID_ITrackNumber, &IID_IGetMp3EncSet})
    {
        TComPtr<IUnknown> pAnswer;
        ASSERT_EQ(pUnknown->QueryInterface(*pIid, pAnswer.PutVoid()), WX_S_OK);
        TComPtr<IUnknown> pIdentity;
        ASSERT_EQ(pAnswer->QueryInterface(IID_IUnknown, pIdentity.PutVoid()), WX_S_OK);
        // COM requires that asking for IUnknown gives the same pointer whichever interface is
        // asked; callers compare these pointers to tell whether two interfaces belong to one
        // object.
        EXPECT_EQ(pIdentity.Get(), pUnknown);
    }
    for (const IID* pIid : {&IID_IComponentEnum, &IID_IVendorInfo, &IID_IExtEnum, &IID_IStatus})
    {
        // Points to itself to be non-null at first: a refused QueryInterface must also set the
        // caller's pointer to null.
        void* pv = &pv;
        EXPECT_EQ(pUnknown->QueryInterface(*pIid, &pv), WX_E_NOINTERFACE);
        EXPECT_EQ(pv, nullptr);
    }
}

}  // namespace
