// An MP3 target: takes 16-bit stereo PCM from the host, encodes it and writes
// the frames to a local file that ends in an ID3v1.1 tag.
//
// One target's operations must not overlap in time; different targets may be
// driven from different threads (the encoder output buffer is per thread and
// encoder initialisation is serialised).
#pragma once

#include <windows.h>

#include <wexa/mp3encset.h>
#include <wexa/target.h>

#include "LameApi.h"
#include "frame/Aggregatable.h"
#include "frame/InterfaceTable.h"
#include "locations/URLHolder.h"
#include "metadata/Id3v1Tag.h"
#include "metadata/InfoReaderWriter.h"

class CMp3Tgt : public CAggregatable,
                public CURLHolder,
                public CInfoReaderWriter,
                public IAudioItem,
                public IProcess,
                public IAudioRawWriter,
                public ITrackNumber,
                public IGetMp3EncSet
{
public:
    // The format is adjusted to one the encoder takes; the owner (may be null)
    // is held counted; a prototype (may be null) gives the initial settings.
    CMp3Tgt(const SAudioFormat& proposed, IAudioComponent* pOwner, CMp3Tgt* pPrototype,
            const SLameApi& lame = RealLameApi());
    // Finishes a file that is still open, as Close would.
    ~CMp3Tgt() override;

    // What the object answers, and with which of its parts.
    using TInterfaces =
        TInterfaceTable<TEntry<IUnknown, IAggregatable>, TEntry<IAggregatable>, TEntry<IURLHolder, IURLHolderW>,
                        TEntry<IURLHolderW>, TEntry<IInfoWriter>, TEntry<IInfoWriterW>, TEntry<IComment>,
                        TEntry<ICommentW>, TEntry<IAudioItem>, TEntry<IProcess>, TEntry<IAudioRawWriter>,
                        TEntry<ITrackNumber>, TEntry<IGetMp3EncSet>>;

    WX_DELEGATING_IUNKNOWN
    HRESULT WXCALL InnerQueryInterface(const IID& iid, void** ppv) override;

    // IAudioItem
    bool WXCALL GetOwnerComponent(IAudioComponent** ppOwner) override;
    int32_t WXCALL GetItemData() override;
    int32_t WXCALL SetItemData(int32_t iData) override;
    // IProcess
    bool WXCALL Open(void* pReserved) override;
    bool WXCALL Close(void* pReserved) override;
    int32_t WXCALL IsOpen() override;
    // IAudioRawWriter
    bool WXCALL Write(const void* pData, int32_t iLength, void* pReserved1, void* pReserved2) override;
#if WX_FORMAT_THROUGH_POINTER
    SAudioFormat* WXCALL GetFormat(SAudioFormat* pResult) override;
#else
    SAudioFormat WXCALL GetFormat() override;
#endif
    // ITrackNumber
    int32_t WXCALL GetTrackNumber() override;
    bool WXCALL SetTrackNumber(int32_t iTrack) override;
    // IGetMp3EncSet
    SMp3EncSet* WXCALL GetMp3EncSet() override;

    const SId3v1Tag& GetTag() const
    {
        return m_tag;
    }

private:
    // Encodes whole frames and appends the encoder's output to the file.
    bool EncodeAndAppend(const unsigned char* pFrames, int32_t nFrames);
    bool AppendToFile(const unsigned char* pData, DWORD cbData);
    // Replaces the encoder's placeholder first frame with its summary frame.
    bool RewriteSummaryFrame();
    // Ends the encoder and the file without finishing the file.
    void ReleaseEncoderAndFile();
    int32_t BytesPerFrame() const;

    IAudioComponent* m_pOwnerComponent;
    int32_t m_iItemData = 0;
    SAudioFormat m_format;
    lame_t m_hEncoder = nullptr;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    SMp3EncSet m_settings = WX_MP3ENCSET_DEFAULTS;
    SId3v1Tag m_tag;
    const SLameApi& m_lame;
    // Bytes of an incomplete frame at the end of the last Write, completed by
    // the next one.
    alignas(4) unsigned char m_abCarry[4] = {};
    int32_t m_nCarry = 0;
};
