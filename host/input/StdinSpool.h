// Audio from standard input or a named pipe. libsndfile seeks in most formats
// (the chunks of WAV and AIFF, FLAC's metadata, Ogg's last page for the
// length), which a pipe cannot do, and TagLib opens the file again by its
// name, so the bytes go into a temporary file first; the host reads that like
// any input, tags included. The file goes at the end, and on a stop request.
#pragma once

#include <filesystem>
#include <string>

#include "output/SafeOutputSignals.h"

class CStdinSpool
{
public:
    CStdinSpool() = default;
    ~CStdinSpool();
    CStdinSpool(const CStdinSpool&) = delete;
    CStdinSpool& operator=(const CStdinSpool&) = delete;

    // Reads standard input to its end. False with a one-line reason, also
    // when a stop request came while it waited for more.
    bool Fill(std::string& sError);
#ifndef _WIN32
    // Reads a named pipe (sName as the user wrote it) to its end. The pipe
    // is opened without waiting for a writer, and a writer gets a short time
    // to come; then the pipe is read until its last writer closes it. False
    // with a one-line reason naming the pipe: no writer came, a stop request
    // (its reason in the line), an error. Windows reads no named pipes.
    bool FillFromPipe(const std::filesystem::path& pipe, const std::string& sName, std::string& sError);
    // True for a path that leads to a named pipe.
    static bool IsNamedPipe(const std::filesystem::path& path);
#endif
    const std::filesystem::path& Path() const
    {
        return m_path;
    }

private:
#ifndef _WIN32
    // Makes the temporary file in the folder; its descriptor, or -1 with the
    // reason (sWhat names what it would keep).
    int MakeFile(const std::filesystem::path& folder, const std::string& sWhat, std::string& sError);
    bool WriteAll(int iFd, const char* pBytes, size_t nBytes, const std::string& sWhat, std::string& sError) const;
#endif

    std::filesystem::path m_path;
    CRemoveOnStop m_removeOnStop;
};
