#include "input/SoundFile.h"

#ifdef _WIN32
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

#include <sstream>
#include <string_view>

#include "platform/Platform.h"
#include "platform/SystemHandle.h"
#include "platform/Text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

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

// What a file that is no regular file is, for the message.
#ifndef _WIN32
std::string NotAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder, not an audio file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not an audio file";
    if (S_ISFIFO(mode))
        return "is a named pipe, not an audio file";
    if (S_ISSOCK(mode))
        return "is a socket, not an audio file";
    return "is not a regular file";
}

// Why a file cannot be opened, in the words of the input's message.
std::string CannotOpen(int iError)
{
    switch (iError)
    {
    case ENOENT: return "no such file";
    case EACCES:
    case EPERM: return "no permission to read it";
    default: return DescribeSystemError(iError);
    }
}
#else
std::string CannotOpen(DWORD dwError)
{
    switch (dwError)
    {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "no such file";
    case ERROR_ACCESS_DENIED: return "no permission to read it";
    default: return DescribeSystemError(static_cast<int>(dwError));
    }
}

#endif

// One of libsndfile's texts ("Error : flac decoder lost sync.") without its
// "Error : " and closing full stop.
std::string_view LibraryText(std::string_view text)
{
    if (text.starts_with("Error : "))
        text.remove_prefix(8);
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

// libsndfile's reason for a file it cannot open; empty where it adds nothing
// to "not an audio format the host reads" (or, for a file that is there,
// says something untrue).
std::string OpenFailureReason()
{
    if (sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT)
        return {};
    const std::string_view text = LibraryText(sf_strerror(nullptr));
    // Said of a file that is there (by the guess from its name, ".mp3"), and
    // of a format this libsndfile was built without.
    if (text.starts_with("File does not exist or is not a regular file") ||
        text == "File contains data in an unimplemented format")
        return {};
    return std::string(text);
}

}  // namespace

CSoundFile::~CSoundFile()
{
    if (m_pFile != nullptr)
        sf_close(m_pFile);
}

#ifndef _WIN32
namespace
{

// The file opened for reading once it is known to be a regular file that is
// not empty: looked at before it is opened, since opening a named pipe or a
// device could wait for ever, and each gets its own reason. -1 with the
// reason.
int OpenRegularFile(const std::filesystem::path& path, std::string& sError)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0)
    {
        sError = CannotOpen(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode))
    {
        sError = NotAFile(st.st_mode);
        return -1;
    }
    const int iFd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (iFd < 0 || fstat(iFd, &st) != 0)
    {
        sError = CannotOpen(errno);
        if (iFd >= 0)
            close(iFd);
        return -1;
    }
    if (!S_ISREG(st.st_mode) || st.st_size == 0)
    {
        sError = S_ISREG(st.st_mode) ? "the file is empty" : NotAFile(st.st_mode);
        close(iFd);
        return -1;
    }
    return iFd;
}

}  // namespace

bool CSoundFile::CheckReadable(const std::filesystem::path& path, std::string& sError)
{
    const int iFd = OpenRegularFile(path, sError);
    if (iFd < 0)
        return false;
    close(iFd);
    return true;
}
#endif

bool CSoundFile::OpenAudio(const std::filesystem::path& path, SF_INFO& info, std::string& sError)
{
#ifdef _WIN32
    {
        // Opened without access first: that tells a folder, a device or a
        // pipe from a file without reading anything of it.
        SHandle probe;
        probe.h = CreateFileW(path.wstring().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        BY_HANDLE_FILE_INFORMATION about = {};
        if (probe.h == INVALID_HANDLE_VALUE)
        {
            sError = CannotOpen(GetLastError());
            return false;
        }
        if (GetFileType(probe.h) != FILE_TYPE_DISK)
        {
            sError = "is a device or a pipe, which the host does not read; give its audio on standard input (-)";
            return false;
        }
        if (GetFileInformationByHandle(probe.h, &about) && (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        {
            sError = "is a folder, not an audio file";
            return false;
        }
        SHandle file;
        file.h = CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        LARGE_INTEGER size = {};
        if (file.h == INVALID_HANDLE_VALUE || !GetFileSizeEx(file.h, &size))
        {
            sError = CannotOpen(GetLastError());
            return false;
        }
        if (size.QuadPart == 0)
        {
            sError = "the file is empty";
            return false;
        }
    }
    m_pFile = sf_wchar_open(path.wstring().c_str(), SFM_READ, &info);
#else
    const int iFd = OpenRegularFile(path, sError);
    if (iFd < 0)
        return false;
    // By the descriptor: the file looked at is the file read. libsndfile
    // then knows formats by their content only, which also keeps a file
    // that merely ends in .mp3 away from the MPEG decoder (and its notes on
    // stderr). A file without a header of its own, whose format only the
    // name gives (raw u-law .au), is still opened by its name. libsndfile
    // owns the descriptor from here: it closes it with the file, and also
    // when it cannot open the file, whatever it was told.
    m_pFile = sf_open_fd(iFd, SFM_READ, &info, SF_TRUE);
    if (m_pFile == nullptr && sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT && path.extension() != ".mp3")
    {
        info = SF_INFO{};
        m_pFile = sf_open(path.c_str(), SFM_READ, &info);
    }
#endif
    if (m_pFile == nullptr)
    {
        const std::string sReason = OpenFailureReason();
        sError = sReason.empty() ? "not an audio format the host reads" : "cannot read audio: " + sReason;
        return false;
    }
    return true;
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
    if (!OpenAudio(path, info, sError))
        return false;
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

TDecoderTexts CSoundFile::Texts() const
{
    static constexpr std::pair<int, const char*> k_aFields[] = {
        {SF_STR_TITLE, "TITLE"},
        {SF_STR_ARTIST, "ARTIST"},
        {SF_STR_ALBUM, "ALBUM"},
        {SF_STR_DATE, "DATE"},
        {SF_STR_GENRE, "GENRE"},
        {SF_STR_COMMENT, "COMMENT"},
        {SF_STR_TRACKNUMBER, "TRACKNUMBER"},
    };
    TDecoderTexts texts;
    for (const auto& [iStrType, pszKey] : k_aFields)
        if (std::string sText = Tag(iStrType); !sText.empty())
            texts.emplace(pszKey, std::move(sText));
    return texts;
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
        const std::string_view text = LibraryText(sf_strerror(m_pFile));
        m_sReadError = text.empty() ? "read error" : std::string(text);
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
