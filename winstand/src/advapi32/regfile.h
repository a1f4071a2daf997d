// The registry file on disk: finding it behind symbolic links, reading it, its lock with
// a bounded wait, its atomic replacement, and the removal of the temporary files that
// killed writers left behind. Every function returns ERROR_SUCCESS or the registry error.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <string>

#include <windows.h>

namespace winstand::reg
{

// An open file descriptor, closed with the object.
class CFd
{
public:
    CFd() = default;
    explicit CFd(int iFd) : m_iFd(iFd) {}
    ~CFd() { Reset(); }
    CFd(CFd&& other) noexcept : m_iFd(other.m_iFd) { other.m_iFd = -1; }
    CFd& operator=(CFd&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_iFd = other.m_iFd;
            other.m_iFd = -1;
        }
        return *this;
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;

    int Get() const { return m_iFd; }
    bool IsOpen() const { return m_iFd >= 0; }
    void Reset(int iFd = -1);

private:
    int m_iFd = -1;
};

// What tells one state of the file from another without reading it. An atomic
// replacement gives another inode; a change in place gives another size or modification
// time; a change of the permissions, another status change time.
struct SFileStamp
{
    bool bExists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static SFileStamp Of(const struct stat& st);
    bool operator==(const SFileStamp& other) const;
};

// The registry file: the path it was named by with every symbolic link followed to the
// file at the end of them, which need not exist yet.
struct SRegFile
{
    std::string sPath;    // the file at the end of the links
    std::string sFolder;  // its folder, where its lock and temporary files live
    std::string sName;    // its name in that folder
    bool bExists = false;
    struct stat st = {};  // what lstat said of sPath, when it exists
};

// The registry error for a write that failed with iErrno.
DWORD WriteError(int iErrno);

// Follows sNamed's links (at most 40, as the kernel does) and looks at the file.
DWORD LocateRegistryFile(const std::string& sNamed, SRegFile& file);
// Looks at file.sPath again, without following its links anew.
DWORD RestatRegistryFile(SRegFile& file);

// ERROR_CANTREAD for anything but a regular file: a FIFO, a device or a folder would block
// the reader, give no end or cannot be replaced.
DWORD CheckRegularFile(const SRegFile& file);

// Reads the whole file (which exists) into sText; fd is left open on it and stamp is what
// was read. A file that went away meanwhile is read as missing (stamp.bExists false).
DWORD ReadRegistryFile(const SRegFile& file, CFd& fd, SFileStamp& stamp, std::string& sText);

// Takes the lock of the registry file (flock on its path plus ".lock"), waiting for
// another holder for the set time at most. After one wait has run out (bBusy true), the
// following calls wait a moment only, until the lock is had again.
DWORD LockRegistryFile(const SRegFile& file, CFd& lock, bool& bBusy);

// With the lock held: removes the temporary files of writers that are gone, then writes
// sText to a new temporary file beside the file and renames it over the file (readers see
// the old file or the new one, never a part, and after a crash one of them is on disk).
// On success fd is open on the new file and stamp is its state.
DWORD ReplaceRegistryFile(const SRegFile& file, const std::string& sText, CFd& fd, SFileStamp& stamp);

// True when a change of the file in place could still keep stamp: its modification time
// is as recent as the file system's clock can tell from now.
bool StampIsRecent(const SFileStamp& stamp);

}  // namespace winstand::reg
