/*
 * Reads sound files through libsndfile. Open takes the format from the file's header, after which
 * the frames come out as float or as 16-bit samples. Both read methods go through CountRead, which
 * tells the end of the file from an error, keeps the error text and adds up the frames delivered.
 * Without an open file, or once Failed() holds, they deliver nothing.
 */
#include "SoundFile.h"

#ifdef _WIN32
// Has to stand before the include: sndfile.h declares sf_wchar_open only when this is defined.
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

#include "Text.h"

namespace
{

int BitsOfSubtype(int iFormat)
{
    switch (iFormat & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 8;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 32;
    case SF_FORMAT_DOUBLE:
        return 64;
    default:
        // Covers 16-bit PCM, and also the compressed subtypes that have no sample width of their
        // own.
        return 16;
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

bool CSoundFile::Open(const std::filesystem::path& path, std::string& sError)
{
    // libsndfile expects the format field to be zero when it opens a file for reading, so the
    // braces matter.
    SF_INFO info{};
    m_pFile = OpenForReading(path, &info);
    if (m_pFile == nullptr)
    {
        // There is no handle to ask after a failed open; null asks for the error of that last
        // open.
        sError = sf_strerror(nullptr);
        return false;
    }
    // The handle stays in m_pFile on this failure too, and the destructor closes it.
    if (info.channels < 1 || info.samplerate < 1)
    {
        sError = "the file holds no audio channels";
        return false;
    }
    m_iSampleRate = info.samplerate;
    m_iChannels = info.channels;
    m_iBitsPerSample = BitsOfSubtype(info.format);
    m_bPcm16 = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    // A count that is not positive, or is SF_COUNT_MAX, tells no usable length; either is kept as
    // 0.
    m_nFrames = info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : 0;
    return true;
}

std::vector<int> CSoundFile::ChannelMap() const
{
    std::vector<int> aMap(static_cast<size_t>(m_iChannels));
    // The size is in bytes and has to fit the channel count: two channels make 8 bytes with a
    // 4-byte int. An empty map tells that the file names no channel positions.
    if (m_pFile == nullptr ||
        sf_command(m_pFile, SFC_GET_CHANNEL_MAP_INFO, aMap.data(), static_cast<int>(aMap.size() * sizeof(int))) !=
            SF_TRUE)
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
    // A short read alone may just be the end of the file; only sf_error tells the two apart. With
    // 1024 frames wanted and 300 read, the result is 300 at the end of the file, but 0 after an
    // error, and those 300 are not counted.
    if (nRead < static_cast<int64_t>(nWanted) && sf_error(m_pFile) != SF_ERR_NO_ERROR)
    {
        m_sReadError = sf_strerror(m_pFile);
        return 0;
    }
    if (nRead <= 0)
        return 0;
    m_nFramesRead += nRead;
    return static_cast<size_t>(nRead);
}
