#include "input/MediaPart.h"

#include <dlfcn.h>

#include "platform/Platform.h"

namespace
{

// The part, open from the first input that needs it until the program ends.
class CMediaPart
{
public:
    CMediaPart()
    {
        const std::string sPath = MediaPartPath();
        // Only a path with a folder: a bare name would make the loader search
        // its library path, or load a file of the current folder.
        if (sPath.find('/') == std::string::npos)
        {
            m_sError = "the program's folder is unknown";
            return;
        }
        // RTLD_NODELETE: the part and FFmpeg's libraries stay mapped after
        // the close at the program's end, as linked libraries do. Some of
        // them keep memory from their start-up that only their globals point
        // to, which would become unreachable with an unload (and show as
        // leaks in the sanitizer build's check at exit).
        m_hPart = dlopen(sPath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (m_hPart == nullptr)
        {
            m_sError = LoaderError();
            return;
        }
        m_pfnNewDecoder = reinterpret_cast<PFN_NewMediaDecoder>(dlsym(m_hPart, k_szMediaPartFactory));
        if (m_pfnNewDecoder == nullptr)
            m_sError = LoaderError();
    }
    ~CMediaPart()
    {
        if (m_hPart != nullptr)
            dlclose(m_hPart);
    }
    CMediaPart(const CMediaPart&) = delete;
    CMediaPart& operator=(const CMediaPart&) = delete;

    std::unique_ptr<IMediaDecoder> NewDecoder(std::string& sError) const
    {
        std::unique_ptr<IMediaDecoder> pDecoder;
        std::string sWhy = m_sError;
        if (m_pfnNewDecoder != nullptr)
        {
            pDecoder.reset(m_pfnNewDecoder(k_iMediaDecoderVersion));
            sWhy = "it belongs to another version of di3vud-host";
        }
        if (!pDecoder)
            sError = std::string("needs FFmpeg's decoders, which this installation lacks (") + k_szMediaPartName +
                     ": " + sWhy + ")";
        return pDecoder;
    }

private:
    static std::string LoaderError()
    {
        const char* pszReason = dlerror();
        return pszReason != nullptr ? pszReason : "unknown reason";
    }

    void* m_hPart = nullptr;
    PFN_NewMediaDecoder m_pfnNewDecoder = nullptr;
    std::string m_sError;
};

}  // namespace

std::string MediaPartPath()
{
    return ProgramFolder().empty() ? std::string() : InstalledFilePath(k_szMediaPartName);
}

std::unique_ptr<IMediaDecoder> NewMediaDecoder(std::string& sError)
{
    // Made on the first call; C++ makes the other threads wait for it.
    static const CMediaPart s_part;
    return s_part.NewDecoder(sError);
}
