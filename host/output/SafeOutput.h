// One output, written so that nothing of the user's is put at risk. The
// module writes a hidden temporary file in the output's own folder
// (".song.mp3.Xk3j9q.part": a name no other file has, in plain ASCII, so that
// the module's ANSI file calls can create it whatever the output is called).
// Only a complete file is renamed over the output, and over a file that is
// there only where the user agreed to replace it; a failure or a stop removes
// the temporary file and leaves the output as it was. Outputs that are no
// regular files (standard output, a device, a pipe) cannot be renamed over:
// their MP3 is encoded into a temporary file in the temporary folder (the
// encoder rewrites the file's first frame at the end) and copied out once
// complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wexa/base.h>

#include "output/SafeOutputSignals.h"

enum class EOutputKind
{
    file,    // a regular file, or nothing yet
    stream,  // standard output, or something other than a regular file: copied into
};

// Where one input's MP3 goes, as planned before anything is written.
struct SOutputPlan
{
    std::filesystem::path path;  // absolute, symbolic links resolved; empty for standard output
    std::string sName;           // as shown to the user
    EOutputKind eKind = EOutputKind::file;
    bool bReplace = false;  // the user agreed to replace the file that is there
};

class CSafeOutput
{
public:
    CSafeOutput() = default;
    // Removes a temporary file that was not published.
    ~CSafeOutput();
    CSafeOutput(const CSafeOutput&) = delete;
    CSafeOutput& operator=(const CSafeOutput&) = delete;

    // Creates the temporary file that the module is to write. False with a
    // one-line reason: no such folder, no permission, a read-only file
    // system, the disk is full, a folder name the module cannot open.
    bool Create(const SOutputPlan& plan, std::string& sError);
    // The temporary file's location in the form the module takes.
    const std::basic_string<WXCHAR>& Location() const { return m_sLocation; }
    const std::filesystem::path& TemporaryPath() const { return m_temporary; }

    // Why writing the temporary file failed, as far as the host can tell
    // ("the disk is full", ...), from the system error that the module's
    // failed call left (LastSystemError right after it); empty when unknown.
    std::string WriteFailureReason(int iSystemError) const;

    // After the module closed the file: puts abHead (an ID3v2 tag) in front
    // of it. For a file, a second temporary file beside the output gets
    // abHead and then the module's file in one pass; every write and the
    // final size are checked and the data is on the disk before it takes the
    // first one's place (which is removed). A stream gets abHead first when
    // it is published. False with a one-line reason ("the disk is full",
    // ...); the temporary files are then the module's alone, the output as it
    // was. With bDropId3v1 the module's file loses its last 128 bytes first,
    // which must be its ID3v1 block ("TAG").
    bool PutInFront(const std::vector<char>& abHead, bool bDropId3v1, std::string& sError);

    // After the module closed the file: renames it over the output, or copies
    // it into the stream. False with a reason (the output appeared meanwhile
    // and may not be replaced, another program holds it, the stream failed);
    // the temporary file is gone either way, the output as it was.
    bool Publish(std::string& sError);
    // Removes the temporary file; the output stays as it was. On Windows the
    // module must have closed its file first.
    void Abandon();

    // The size of the published file; nothing for a stream.
    std::optional<uintmax_t> PublishedSize() const { return m_nSize; }

    // The hidden temporary name for an output called sName (UTF-8): the name's
    // plain ASCII letters, each other character as '_', and sRandom.
    static std::string TemporaryName(const std::string& sName, const std::string& sRandom);

private:
    bool PublishFile(std::string& sError);
    bool PublishStream(std::string& sError);
    // Cuts the ID3v1 block off the end of the module's file.
    bool DropId3v1Block(std::string& sError);
    // The message for a failed PutInFront.
    std::string CannotTag(const std::string& sReason) const;

    SOutputPlan m_plan;
    std::filesystem::path m_folder;     // where the temporary file is
    std::filesystem::path m_temporary;  // the temporary file
    std::basic_string<WXCHAR> m_sLocation;
    CRemoveOnStop m_removeOnStop;
    bool m_bCreated = false;
    std::optional<uintmax_t> m_nSize;
    std::vector<char> m_abStreamHead;  // written into the stream before the file
#ifndef _WIN32
    int m_iFolderFd = -1;  // the folder, for the calls that name the file in it
#endif
};
