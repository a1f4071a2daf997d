#include "input/SoundFile.h"

#ifdef _WIN32
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

#include <sstream>

#include "platform/Text.h"

namespace
{

// Whether every frame of the subtype has the same size (the bits of
// BitsOfSubtype per sample), so that a byte count gives a frame count.
bool HasFixedFrameSize(int iFormat)
{
    switch (iFormat & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW: return true;
    default: return false;
    }
}

int BitsOfSubtype(int iFormat)
{
    switch (iFormat & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW: return 8;
    case SF_FORMAT_PCM_24: return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 32;
    case SF_FORMAT_DOUBLE: return 64;
    default: return 16;
    }
}

SNDFILE* OpenForReading(const std::filesystem::path& path, SF_INFO* pInfo)
{
#ifdef _WIN32
    return sf_wchar_open(path.wstring().c_str(), SFM_READ, pInfo);
#else
    return sf_open(path.c_str(), SFM_READ, pInfo);
#endif
}

}  // namespace

CSoundFile::~CSoundFile()
{
    if (m_pFile != nullptr)
        sf_close(m_pFile);
}

bool CSoundFile::Open(const std::filesystem::path& path, std::string& sError, const SRawPcm* pRaw)
{
    SF_INFO info{};
    if (pRaw != nullptr)
    {
        info.samplerate = pRaw->iRate;
        info.channels = pRaw->iChannels;
        info.format = pRaw->iFormat;
    }
    m_pFile = OpenForReading(path, &info);
    if (m_pFile == nullptr)
    {
        sError = sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.samplerate < 1)
    {
        sError = "the file holds no audio channels";
        return false;
    }
    m_iFormat = info.format;
    m_iSampleRate = info.samplerate;
    m_iChannels = info.channels;
    m_iBitsPerSample = BitsOfSubtype(info.format);
    m_bPcm16 = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    m_nFrames = info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : 0;
    m_nDeclaredFrames = m_nFrames;
    if (HasFixedFrameSize(info.format))
    {
        std::string sLog(16384, '\0');
        const int n = sf_command(m_pFile, SFC_GET_LOG_INFO, sLog.data(), static_cast<int>(sLog.size()));
        sLog.resize(n > 0 ? static_cast<size_t>(n) : 0);
        const uint64_t nBytesPerFrame =
            static_cast<uint64_t>(m_iBitsPerSample / 8) * static_cast<uint64_t>(m_iChannels);
        const uint64_t nDeclared = nBytesPerFrame > 0 ? DeclaredAudioBytesOfLog(sLog) / nBytesPerFrame : 0;
        if (nDeclared > static_cast<uint64_t>(m_nFrames) && nDeclared < static_cast<uint64_t>(SF_COUNT_MAX))
            m_nDeclaredFrames = static_cast<int64_t>(nDeclared);
    }
    return true;
}

std::vector<int> CSoundFile::ChannelMap() const
{
    std::vector<int> aMap(static_cast<size_t>(m_iChannels));
    if (m_pFile == nullptr || sf_command(m_pFile, SFC_GET_CHANNEL_MAP_INFO, aMap.data(),
                                         static_cast<int>(aMap.size() * sizeof(int))) != SF_TRUE)
        aMap.clear();
    return aMap;
}

std::string CSoundFile::Tag(int iStrType) const
{
    const char* psz = m_pFile != nullptr ? sf_get_string(m_pFile, iStrType) : nullptr;
    return psz != nullptr ? Utf8FromUnknown(psz) : std::string();
}

size_t CSoundFile::ReadFrames(float* pFrames, size_t nFrames)
{
    if (m_pFile == nullptr || Failed())
        return 0;
    return CountRead(sf_readf_float(m_pFile, pFrames, static_cast<sf_count_t>(nFrames)), nFrames);
}

size_t CSoundFile::ReadFrames16(int16_t* pFrames, size_t nFrames)
{
    if (m_pFile == nullptr || Failed())
        return 0;
    return CountRead(sf_readf_short(m_pFile, pFrames, static_cast<sf_count_t>(nFrames)), nFrames);
}

size_t CSoundFile::CountRead(int64_t nRead, size_t nWanted)
{
    if (nRead < static_cast<int64_t>(nWanted) && sf_error(m_pFile) != SF_ERR_NO_ERROR)
    {
        // libsndfile's texts read "Error : flac decoder lost sync.".
        std::string sText = sf_strerror(m_pFile);
        if (sText.rfind("Error : ", 0) == 0)
            sText.erase(0, 8);
        while (!sText.empty() && (sText.back() == '.' || sText.back() == ' '))
            sText.pop_back();
        m_sReadError = sText.empty() ? "read error" : sText;
    }
    if (nRead <= 0)
        return 0;
    m_nFramesRead += nRead;
    return static_cast<size_t>(nRead);
}

uint64_t DeclaredAudioBytesOfLog(const std::string& sLog)
{
    std::istringstream lines(sLog);
    for (std::string sLine; std::getline(lines, sLine);)
    {
        const size_t iStart = sLine.find_first_not_of(' ');
        if (iStart == std::string::npos)
            continue;
        const std::string_view line = std::string_view(sLine).substr(iStart);
        const bool bWave = line.starts_with("data : ");
        if (!bWave && !line.starts_with("SSND : "))
            continue;
        unsigned long long nDeclared = 0;
        unsigned long long nThere = 0;
        std::istringstream fields{std::string(line.substr(7))};
        std::string sShould, sBe;
        if (!(fields >> nDeclared >> sShould >> sBe >> nThere) || sShould != "(should" || sBe != "be" ||
            nDeclared == 0xFFFFFFFFull || nDeclared <= nThere)
            continue;
        const unsigned long long nHeader = bWave ? 0 : 8;
        return nDeclared > nHeader ? nDeclared - nHeader : 0;
    }
    return 0;
}
