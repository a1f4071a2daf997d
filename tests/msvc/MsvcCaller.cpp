// A host's road through one MP3 target in code that follows Microsoft's
// calling rules: clang compiles this file for the MSVC target of the build's
// architecture (x86_64-pc-windows-msvc or i686-pc-windows-msvc), so every call
// into the module is made the way a host built with Microsoft's compiler makes
// it. The interfaces are declared here as such a host would declare them from
// the contract's tables, GetFormat returning its record by value; the file
// includes nothing, neither this project's headers nor a C runtime's.
//
// The road is one plain C function, so that the GCC-built test program links
// this object and calls it; see MsvcCaller.h.

#define WXCALL __stdcall

namespace
{

// 32 bits on both Windows architectures.
typedef int Int32;
typedef unsigned int UInt32;

struct SGuid
{
    UInt32 Data1;
    unsigned short Data2;
    unsigned short Data3;
    unsigned char Data4[8];
};

struct SAudioFormat
{
    Int32 iSampleRate;
    Int32 iBitsPerSample;
    Int32 iChannels;
};

struct IUnknown
{
    virtual Int32 WXCALL QueryInterface(const SGuid& iid, void** ppv) = 0;
    virtual UInt32 WXCALL AddRef() = 0;
    virtual UInt32 WXCALL Release() = 0;
};

struct IStatus : public IUnknown
{
};

struct IAudioTargetFactory
{
    virtual bool WXCALL ConfigureTargets(IUnknown** ppTargets, Int32 nTargets) = 0;
    virtual bool WXCALL CanConfigureTargets() = 0;
    virtual bool WXCALL CreateTarget(IUnknown** ppTarget, const SAudioFormat* pFormat, IStatus** ppStatus) = 0;
};

struct IURLSupport : public IUnknown
{
    virtual Int32 WXCALL GetSupportedURLKinds() = 0;
};

struct IURLAudioTargetFactory : public IAudioTargetFactory, public IURLSupport
{
};

struct IURLHolder : public IUnknown
{
    virtual bool WXCALL SetURL(const char* pszURL, IStatus** ppStatus) = 0;
    virtual const char* WXCALL GetURL() = 0;
    virtual Int32 WXCALL GetURLKind() = 0;
};

struct IURLHolderW : public IURLHolder
{
    virtual const wchar_t* WXCALL GetURLW() = 0;
    virtual bool WXCALL SetURLW(const wchar_t* pszURL, IStatus** ppStatus) = 0;
};

struct IProcess : public IUnknown
{
    virtual bool WXCALL Open(void* pReserved) = 0;
    virtual bool WXCALL Close(void* pReserved) = 0;
    virtual Int32 WXCALL IsOpen() = 0;
};

// As a host writes it: the record by value. Microsoft's compiler passes the
// address of the caller's record after the object and reads the record from
// the address that the method returns.
struct IAudioRawWriter : public IUnknown
{
    virtual bool WXCALL Write(const void* pData, Int32 iLength, void* pReserved1, void* pReserved2) = 0;
    virtual SAudioFormat WXCALL GetFormat() = 0;
};

// The same table with that form spelled out, to see which address the method
// returns and that it writes nothing beside the record.
struct IAudioRawWriterSpelledOut : public IUnknown
{
    virtual bool WXCALL Write(const void* pData, Int32 iLength, void* pReserved1, void* pReserved2) = 0;
    virtual SAudioFormat* WXCALL GetFormat(SAudioFormat* pResult) = 0;
};

constexpr SGuid IID_IURLAudioTargetFactory = {
    0xBB980E93, 0x637F, 0x4373, {0x8F, 0x7D, 0xA8, 0xAA, 0x10, 0x3C, 0xA7, 0x32}};
constexpr SGuid IID_IURLHolderW = {0xD69B402A, 0x4D30, 0x484E, {0xA9, 0x19, 0x82, 0x4E, 0x73, 0x8D, 0x61, 0x32}};
constexpr SGuid IID_IProcess = {0xB388F5E3, 0x94B2, 0x40FF, {0xBC, 0xE9, 0x0A, 0xC8, 0xDB, 0xF5, 0x51, 0xCB}};
constexpr SGuid IID_IAudioRawWriter = {0xB011FB4D, 0x3A88, 0x4A32, {0xBC, 0xD6, 0xDB, 0xF0, 0xDD, 0xBF, 0xCF, 0xC0}};

// Owns one reference and gives it back at the end of scope.
template <class TInterface>
class TRef
{
public:
    TRef() = default;
    ~TRef()
    {
        if (m_p != nullptr)
            m_p->Release();
    }
    TRef(const TRef&) = delete;
    TRef& operator=(const TRef&) = delete;

    // False when the object does not answer the identifier.
    bool Query(IUnknown* pFrom, const SGuid& iid)
    {
        void* pv = nullptr;
        if (pFrom->QueryInterface(iid, &pv) != 0 || pv == nullptr)
            return false;
        m_p = static_cast<TInterface*>(pv);
        return true;
    }
    TInterface* operator->() const { return m_p; }
    TInterface* Get() const { return m_p; }

private:
    TInterface* m_p = nullptr;
};

bool Same(const SAudioFormat& a, const SAudioFormat& b)
{
    return a.iSampleRate == b.iSampleRate && a.iBitsPerSample == b.iBitsPerSample && a.iChannels == b.iChannels;
}

// The bytes at the start of an interface's object: its table pointer and
// what follows, as far as a record written over the object would reach.
struct SObjectStart
{
    explicit SObjectStart(const void* pObject)
    {
        const auto* p = static_cast<const unsigned char*>(pObject);
        for (int i = 0; i < k_cb; ++i)
            ab[i] = p[i];
    }
    bool Matches(const void* pObject) const
    {
        const auto* p = static_cast<const unsigned char*>(pObject);
        for (int i = 0; i < k_cb; ++i)
        {
            if (ab[i] != p[i])
                return false;
        }
        return true;
    }

    // Puts the bytes back, so that the references can still be given back
    // through the table and the fault be reported instead of a crash.
    void Restore(void* pObject) const
    {
        auto* p = static_cast<unsigned char*>(pObject);
        for (int i = 0; i < k_cb; ++i)
            p[i] = ab[i];
    }

    static constexpr int k_cb = sizeof(SAudioFormat) + sizeof(void*);
    unsigned char ab[k_cb];
};

// The record, and the object it comes from, after two calls by value and one
// through the spelled-out form. Null when all is well, else what went wrong.
const char* CheckGetFormat(IAudioRawWriter* pWriter, SAudioFormat* pFormat)
{
    // A record written over the object replaces its table pointer, and the
    // next call through it would crash: look before calling again.
    const SObjectStart before(pWriter);
    const SAudioFormat first = pWriter->GetFormat();
    if (!before.Matches(pWriter))
    {
        before.Restore(pWriter);
        return "GetFormat wrote over the start of the target's object";
    }
    const SAudioFormat second = pWriter->GetFormat();
    if (!Same(first, second))
        return "two GetFormat calls gave different records";

    // Guards on both sides of the record show a write beyond it.
    struct SGuarded
    {
        UInt32 uBefore;
        SAudioFormat format;
        UInt32 uAfter;
    };
    constexpr UInt32 k_uGuard = 0xA5C3E1F7u;
    SGuarded guarded = {k_uGuard, {-1, -1, -1}, k_uGuard};
    auto* pSpelledOut = reinterpret_cast<IAudioRawWriterSpelledOut*>(pWriter);
    if (pSpelledOut->GetFormat(&guarded.format) != &guarded.format)
        return "GetFormat did not return the address of the caller's record";
    if (guarded.uBefore != k_uGuard || guarded.uAfter != k_uGuard)
        return "GetFormat wrote beside the caller's record";
    if (!Same(guarded.format, first))
        return "GetFormat gave another record through the spelled-out form";
    if (!before.Matches(pWriter))
    {
        before.Restore(pWriter);
        return "GetFormat wrote over the start of the target's object";
    }
    *pFormat = first;
    return nullptr;
}

// Location, format, and a file written; the target's references are given
// back on the way out.
const char* DriveTarget(IUnknown* pTarget, const wchar_t* pszLocation, const void* pPcm, Int32 cbPcm,
                        SAudioFormat* pFormat)
{
    TRef<IURLHolderW> pHolder;
    TRef<IAudioRawWriter> pWriter;
    TRef<IProcess> pProcess;
    if (!pHolder.Query(pTarget, IID_IURLHolderW))
        return "the target does not answer IURLHolderW";
    if (!pWriter.Query(pTarget, IID_IAudioRawWriter))
        return "the target does not answer IAudioRawWriter";
    if (!pProcess.Query(pTarget, IID_IProcess))
        return "the target does not answer IProcess";

    IStatus* pStatus = nullptr;
    const bool bLocated = pHolder->SetURLW(pszLocation, &pStatus);
    if (pStatus != nullptr)
        pStatus->Release();
    if (!bLocated)
        return "SetURLW refused the location";

    if (const char* pszFault = CheckGetFormat(pWriter.Get(), pFormat))
        return pszFault;

    if (!pProcess->Open(nullptr))
        return "Open failed";
    if (pProcess->IsOpen() != 1)
        return "IsOpen after Open is not 1";
    if (!pWriter->Write(pPcm, cbPcm, nullptr, nullptr))
        return "Write failed";
    if (!pProcess->Close(nullptr))
        return "Close failed";
    if (pProcess->IsOpen() != 0)
        return "IsOpen after Close is not 0";
    // The target is still whole at the end of its road.
    const SAudioFormat last = pWriter->GetFormat();
    if (!Same(last, *pFormat))
        return "GetFormat after Close gave another record";
    return nullptr;
}

}  // namespace

extern "C" const char* WxMsvcTargetRoad(IUnknown* pComponent, const SAudioFormat* pProposed, const wchar_t* pszLocation,
                                        const void* pPcm, Int32 cbPcm, SAudioFormat* pFormat)
{
    IUnknown* pTarget = nullptr;
    {
        void* pv = nullptr;
        if (pComponent->QueryInterface(IID_IURLAudioTargetFactory, &pv) != 0 || pv == nullptr)
            return "the component does not answer IURLAudioTargetFactory";
        auto* pFactory = static_cast<IURLAudioTargetFactory*>(pv);
        IStatus* pStatus = nullptr;
        const bool bCreated = pFactory->CreateTarget(&pTarget, pProposed, &pStatus);
        if (pStatus != nullptr)
            pStatus->Release();
        // The factory's table has no IUnknown operations: its second base gives
        // the reference back.
        static_cast<IURLSupport*>(pFactory)->Release();
        if (!bCreated || pTarget == nullptr)
            return "CreateTarget failed";
    }
    const char* pszFault = DriveTarget(pTarget, pszLocation, pPcm, cbPcm, pFormat);
    // Every other reference went back in DriveTarget: this is the last one.
    if (pTarget->Release() != 0 && pszFault == nullptr)
        pszFault = "the target kept references after the last Release";
    return pszFault;
}
