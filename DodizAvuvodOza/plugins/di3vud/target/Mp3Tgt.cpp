#include "Mp3Tgt.h"

#include <algorithm>

#include <afxtls.h>
#include <wexa/info.h>
#include <wexa/urlholder.h>

#include "AudioFormat.h"
#include "Mp3EncSettings.h"
#include "frame/InterfaceTable.h"

namespace
{
// Input bytes per encoder call: 4096 stereo frames of 16 bits.
constexpr int32_t k_cbInputChunk = 16384;
constexpr int k_cbOutputBuffer = 16384;
// Enough for the encoder's last frames.
constexpr int k_cbFlushBuffer = 7200;

// The encoder output area of the calling thread: one buffer per thread, made
// on the thread's first Write, so that targets written from different
// threads do not share it and no Write allocates.
struct SOutputBuffer
{
    unsigned char ab[k_cbOutputBuffer];
};
constexpr CThreadLocal<SOutputBuffer> k_threadOutput;
}  // namespace

CMp3Tgt::CMp3Tgt(const SAudioFormat& proposed, IAudioComponent* pOwner, CMp3Tgt* pPrototype, const SLameApi& lame)
    : CAggregatable(0),
      CURLHolder(eURLFile),
      m_pOwnerComponent(pOwner),
      m_format(AdjustAudioFormat(proposed)),
      m_lame(lame)
{
    if (m_pOwnerComponent != nullptr)
        m_pOwnerComponent->AddRef();
    InitId3v1Tag(m_tag);
    if (pPrototype != nullptr)
        m_settings = *pPrototype->GetMp3EncSet();
}

CMp3Tgt::~CMp3Tgt()
{
    if (IsOpen() != 0)
        Close(nullptr);
    ReleaseEncoderAndFile();
    if (m_pOwnerComponent != nullptr)
        m_pOwnerComponent->Release();
}

HRESULT WXCALL CMp3Tgt::InnerQueryInterface(const IID& iid, void** ppv)
{
    return TInterfaces::Lookup(this, iid, ppv);
}

bool WXCALL CMp3Tgt::GetOwnerComponent(IAudioComponent** ppOwner)
{
    if (ppOwner == nullptr)
        return false;
    *ppOwner = m_pOwnerComponent;
    if (m_pOwnerComponent != nullptr)
        m_pOwnerComponent->AddRef();
    return true;
}

int32_t WXCALL CMp3Tgt::GetItemData()
{
    return m_iItemData;
}

int32_t WXCALL CMp3Tgt::SetItemData(int32_t iData)
{
    m_iItemData = iData;
    return m_iItemData;
}

bool WXCALL CMp3Tgt::Open(void* /*pReserved*/)
{
    // A target that is open already starts afresh.
    ReleaseEncoderAndFile();
    m_nCarry = 0;

    m_hFile = CreateFileA(GetPath(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return false;
    m_hEncoder = m_lame.pfnInit();
    if (m_hEncoder == nullptr)
    {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
        return false;
    }
    m_lame.pfnSetInSamplerate(m_hEncoder, m_format.iSampleRate);
    m_lame.pfnSetNumChannels(m_hEncoder, m_format.iChannels);
    // A rejected set-up leaves the file and the encoder in place: the target
    // counts as open and Close finishes the file.
    return ApplyMp3EncSet(m_lame, m_hEncoder, m_settings);
}

int32_t WXCALL CMp3Tgt::IsOpen()
{
    return m_hFile != INVALID_HANDLE_VALUE && m_hEncoder != nullptr ? 1 : 0;
}

int32_t CMp3Tgt::BytesPerFrame() const
{
    return (m_format.iBitsPerSample / 8) * m_format.iChannels;
}

bool CMp3Tgt::AppendToFile(const unsigned char* pData, DWORD cbData)
{
    DWORD cbWritten = 0;
    return WriteFile(m_hFile, pData, cbData, &cbWritten, nullptr) != FALSE && cbWritten == cbData;
}

bool CMp3Tgt::EncodeAndAppend(const unsigned char* pFrames, int32_t nFrames)
{
    SOutputBuffer* pBuffer = k_threadOutput.GetData();
    if (pBuffer == nullptr)
        return false;
    unsigned char* pOutput = pBuffer->ab;
    // The encoder reads the samples and does not change them.
    short int* pSamples = reinterpret_cast<short int*>(const_cast<unsigned char*>(pFrames));
    const int n = m_lame.pfnEncodeBufferInterleaved(m_hEncoder, pSamples, nFrames, pOutput, k_cbOutputBuffer);
    if (n < 0)
        return false;
    return AppendToFile(pOutput, static_cast<DWORD>(n));
}

bool WXCALL CMp3Tgt::Write(const void* pData, int32_t iLength, void* /*pReserved1*/, void* /*pReserved2*/)
{
    if (IsOpen() == 0)
        return false;
    if (iLength <= 0)
        return true;
    const int32_t cbFrame = BytesPerFrame();
    if (cbFrame <= 0 || cbFrame > static_cast<int32_t>(sizeof m_abCarry))
        return false;
    const auto* pBytes = static_cast<const unsigned char*>(pData);
    int32_t iOffset = 0;

    // Complete the frame that the previous Write left unfinished.
    if (m_nCarry > 0)
    {
        const int32_t cbTake = std::min(cbFrame - m_nCarry, iLength);
        std::copy_n(pBytes, cbTake, m_abCarry + m_nCarry);
        m_nCarry += cbTake;
        iOffset = cbTake;
        if (m_nCarry < cbFrame)
            return true;
        m_nCarry = 0;
        if (!EncodeAndAppend(m_abCarry, 1))
            return false;
    }

    while (iOffset < iLength)
    {
        const int32_t cbChunk = std::min(iLength - iOffset, k_cbInputChunk);
        const int32_t nFrames = cbChunk / cbFrame;
        const int32_t cbWhole = nFrames * cbFrame;
        if (nFrames > 0 && !EncodeAndAppend(pBytes + iOffset, nFrames))
            return false;
        // Only the last chunk can end inside a frame: keep those bytes.
        if (cbWhole < cbChunk)
        {
            m_nCarry = cbChunk - cbWhole;
            std::copy_n(pBytes + iOffset + cbWhole, m_nCarry, m_abCarry);
        }
        iOffset += cbChunk;
    }
    return true;
}

bool CMp3Tgt::RewriteSummaryFrame()
{
    unsigned char abFrame[k_cbFlushBuffer];
    const size_t cbFrame = m_lame.pfnGetLametagFrame(m_hEncoder, abFrame, sizeof abFrame);
    if (cbFrame == 0)
        return true;  // the encoder wrote no placeholder frame
    if (cbFrame > sizeof abFrame)
        return false;
    if (SetFilePointer(m_hFile, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    const bool bWritten = AppendToFile(abFrame, static_cast<DWORD>(cbFrame));
    const bool bAtEnd = SetFilePointer(m_hFile, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER;
    return bWritten && bAtEnd;
}

bool WXCALL CMp3Tgt::Close(void* /*pReserved*/)
{
    if (IsOpen() == 0)
        return false;
    m_nCarry = 0;
    unsigned char abFlush[k_cbFlushBuffer];
    const int n = m_lame.pfnEncodeFlush(m_hEncoder, abFlush, sizeof abFlush);
    if (n > 0 && !AppendToFile(abFlush, static_cast<DWORD>(n)))
        return false;  // the host may try again: encoder and file stay open

    // The file stays playable when the summary frame cannot be written; the
    // rest of the file is finished all the same.
    const bool bSummary = RewriteSummaryFrame();
    m_lame.pfnClose(m_hEncoder);
    m_hEncoder = nullptr;

    FillId3v1Tag(m_tag, GetTitle(), GetArtist(), GetAlbum(), GetYear(), GetGenre(), GetComment());
    const bool bAtEnd = SetFilePointer(m_hFile, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER;
    const bool bTag = bAtEnd && AppendToFile(reinterpret_cast<const unsigned char*>(&m_tag), sizeof m_tag);
    const bool bClosed = CloseHandle(m_hFile) != FALSE;
    m_hFile = INVALID_HANDLE_VALUE;
    return bSummary && bTag && bClosed;
}

void CMp3Tgt::ReleaseEncoderAndFile()
{
    if (m_hEncoder != nullptr)
    {
        m_lame.pfnClose(m_hEncoder);
        m_hEncoder = nullptr;
    }
    if (m_hFile != INVALID_HANDLE_VALUE)
    {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
}

#if WX_FORMAT_THROUGH_POINTER
SAudioFormat* WXCALL CMp3Tgt::GetFormat(SAudioFormat* pResult)
{
    if (pResult != nullptr)
        *pResult = m_format;
    return pResult;
}
#else
SAudioFormat WXCALL CMp3Tgt::GetFormat()
{
    return m_format;
}
#endif

int32_t WXCALL CMp3Tgt::GetTrackNumber()
{
    return static_cast<int32_t>(m_tag.uTrack) - 1;
}

bool WXCALL CMp3Tgt::SetTrackNumber(int32_t iTrack)
{
    if (iTrack < -1 || iTrack > 254)
        return false;
    m_tag.uTrack = static_cast<uint8_t>(iTrack + 1);
    return true;
}

SMp3EncSet* WXCALL CMp3Tgt::GetMp3EncSet()
{
    return &m_settings;
}
