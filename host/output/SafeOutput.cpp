/*
 * Writes an output so that its final name never shows a half-written file: the data first goes to
 * a hidden temporary file, which is then renamed into place or copied into a stream. Create comes
 * first and yields m_sLocation, the place where the module writes; PutInFront may then add a tag,
 * and Publish finishes. m_temporary names the current temporary file and m_bCreated says that it
 * is still this object's to delete, which Abandon does after a failure, after a stream copy or on
 * destruction. The Linux half works relative to an open handle of the folder, the Windows half by
 * full paths.
 */
#include "output/SafeOutput.h"

#include <array>
#include <atomic>
#include <random>
#include <system_error>
#include <vector>

#include "platform/Platform.h"
#include "platform/SystemHandle.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace
{

namespace fs = std::filesystem;

// Bounds the search for a free name, so that a folder which keeps answering "exists" ends in an
// error and not in an endless loop.
constexpr int k_nNameTries = 100;
// A copy (the tagged file, or into a stream) goes in blocks of this size:
// few system calls, little memory.
constexpr size_t k_cbCopyBlock = 1024 * 1024;

std::string Quoted(const std::string& s)
{
    return "'" + s + "'";
}

// Six letters and digits, different in every call.
std::string RandomPart()
{
    // The counter is mixed in so that calls differ in their input even if random_device repeats
    // itself; being atomic, it serves several threads. A clash is still possible and harmless,
    // since CreateTemporary creates exclusively and tries another name.
    static std::atomic<uint64_t> s_nCalls{0};
    static constexpr char k_szAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    uint64_t u = (uint64_t{random()} << 32) ^ random() ^ (++s_nCalls * 0x9E3779B97F4A7C15u);
    std::string s;
    // Takes six digits of u in base 62, the size of the alphabet.
    for (int i = 0; i < 6; ++i, u /= 62)
        s += k_szAlphabet[u % 62];
    return s;
}

std::string CannotCreate(const SOutputPlan& plan)
{
    return "cannot create output file " + Quoted(plan.sName) + ": ";
}

}  // namespace

std::string CSafeOutput::TemporaryName(const std::string& sName, const std::string& sRandom)
{
    // Long names are cut: the temporary name must fit where the output's does.
    constexpr size_t k_nMaxKept = 48;
    std::string sKept;
    size_t nKept = 0;
    // nKept counts the characters kept and i the bytes read; they part where one "_" stands for a
    // longer sequence. "My Söng.mp3" with "aB3xY9" gives ".My_S_ng.mp3.aB3xY9.part". With a
    // six-character random part the result is at most 61 bytes, all ASCII, so only the folder can
    // put other characters into the path.
    for (size_t i = 0; i < sName.size() && nKept < k_nMaxKept; ++nKept)
    {
        const auto c = static_cast<unsigned char>(sName[i]);
        const bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                            c == '-' || c == '_' || c == '+';
        sKept += bPlain ? static_cast<char>(c) : '_';
        // One '_' for a whole UTF-8 sequence.
        ++i;
        while (c >= 0x80 && i < sName.size() && (static_cast<unsigned char>(sName[i]) & 0xC0) == 0x80)
            ++i;
    }
    return "." + sKept + "." + sRandom + ".part";
}

CSafeOutput::~CSafeOutput()
{
    // Has to come before the folder handle is closed, because Abandon on Linux deletes relative to
    // it.
    Abandon();
#ifndef _WIN32
    if (m_iFolderFd >= 0)
        close(m_iFolderFd);
#endif
}

std::string CSafeOutput::CannotTag(const std::string& sReason) const
{
    return "cannot write the tagged file " + Quoted(m_plan.sName) + ": " + sReason;
}

bool CSafeOutput::Publish(std::string& sError)
{
    // Either way the temporary name is gone afterwards. After a rename Abandon finds m_bCreated
    // false and does nothing; after a stream copy, a failure or the link fallback of PublishFile
    // it removes the file.
    const bool bPublished = m_plan.eKind == EOutputKind::file ? PublishFile(sError) : PublishStream(sError);
    Abandon();
    return bPublished;
}

#ifndef _WIN32

namespace
{

bool IsPlainAscii(const std::string& s)
{
    // The unsigned type matters: with a signed char no byte would reach 0x80.
    for (const unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// A write that goes on after a signal unless the host is asked to stop.
bool WriteAll(int iFd, const char* p, size_t cb, int& iError)
{
    while (cb > 0)
    {
        // write may take fewer bytes than asked, for instance into a pipe, so the rest is offered
        // again from where it stopped.
        const ssize_t n = write(iFd, p, cb);
        if (n < 0)
        {
            // With a stop requested, EINTR is handed back as the error; the callers turn it into
            // StopReason.
            if (errno == EINTR && !StopRequested())
                continue;
            iError = errno;
            return false;
        }
        p += n;
        cb -= static_cast<size_t>(n);
    }
    return true;
}

// True when another open file holds a lock on the file: a program that has
// it open through the Win32 stand-in with a share mode (which takes such
// locks), or any program that locks what it works on.
bool LockedByAnotherFile(int iFolderFd, const char* pszName)
{
    // O_NONBLOCK keeps the open from waiting on a pipe, and O_NOFOLLOW refuses a symbolic link. A
    // file that cannot be opened counts as not locked, and the rename then decides.
    const int iFd = openat(iFolderFd, pszName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (iFd < 0)
        return false;
    struct flock lock = {};
    // Asks about a write lock because that conflicts with read locks and write locks alike.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // all of it, and beyond its end
    // F_OFD_GETLK takes no lock: it puts a conflicting lock into the structure, or sets l_type to
    // F_UNLCK when there is none. Its owner is the open file description, so a lock held through
    // another descriptor of this same process is seen too. l_pid has to be 0 for this call, which
    // the initialisation provides.
    const bool bLocked = fcntl(iFd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    close(iFd);
    return bLocked;
}

// Creates a new hidden temporary file for sShownName in the folder, open for
// writing; -1 with errno when none can be made. The file is registered for
// removal on a stop before it exists, so that a stop cannot come in between.
int CreateTemporary(int iFolderFd, const fs::path& folder, const std::string& sShownName, std::string& sName,
                    CRemoveOnStop& removeOnStop)
{
    int iFd = -1;
    // Only a name that is already taken leads to another try; errors such as a missing permission
    // would come back with each name.
    for (int iTry = 0; iTry < k_nNameTries && iFd < 0; ++iTry)
    {
        sName = CSafeOutput::TemporaryName(sShownName, RandomPart());
        removeOnStop = CRemoveOnStop(folder / sName);
        // O_EXCL makes the creation fail when the name exists, even as a symbolic link, so a
        // foreign file is never opened. The mode 0666 is narrowed by the umask, as for an ordinary
        // new file.
        iFd = openat(iFolderFd, sName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (iFd < 0 && errno != EEXIST)
            break;
    }
    if (iFd < 0)
    {
        // Kept aside because the assignment may change errno, which the caller reads.
        const int iError = errno;
        removeOnStop = CRemoveOnStop();
        errno = iError;
    }
    return iFd;
}

}  // namespace

bool CSafeOutput::Create(const SOutputPlan& plan, std::string& sError)
{
    m_plan = plan;
    std::error_code ec;
    // plan.path needs a folder part: a bare "song.mp3" has an empty parent path, which open
    // refuses as "no such folder". A failed look-up of the temporary folder also gives an empty
    // path, so ec needs no test of its own.
    m_folder = plan.eKind == EOutputKind::file ? plan.path.parent_path() : fs::temp_directory_path(ec);
    // Stays open for the life of the object. Later calls name files relative to it, so they reach
    // the same folder even if its path has come to mean another one.
    m_iFolderFd = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_iFolderFd < 0)
    {
        const int iError = errno;
        const std::string sFolder = Quoted(Utf8FromPath(m_folder));
        // A stream's user never named this folder, so the message speaks of the temporary folder
        // and not of the output file.
        if (plan.eKind == EOutputKind::stream)
            sError = "cannot open the temporary folder " + sFolder + ": " + DescribeSystemError(iError);
        else if (iError == ENOENT)
            sError = CannotCreate(plan) + "no such folder";
        else if (iError == ENOTDIR)
            sError = CannotCreate(plan) + "a part of its folder " + sFolder + " is not a folder";
        else
            sError = CannotCreate(plan) + "cannot open its folder: " + DescribeSystemError(iError);
        return false;
    }
    const std::string sShownName =
        plan.eKind == EOutputKind::file ? Utf8FromPath(plan.path.filename()) : std::string("di3vud-host-stdout");
    std::string sName;
    const int iFd = CreateTemporary(m_iFolderFd, m_folder, sShownName, sName, m_removeOnStop);
    if (iFd < 0)
    {
        const int iError = errno;
        m_removeOnStop = CRemoveOnStop();
        if (iError == EACCES || iError == EPERM)
            sError = CannotCreate(plan) + "no permission to write in its folder";
        else
            sError = CannotCreate(plan) + DescribeSystemError(iError);
        return false;
    }
    // The module opens the file itself through m_sLocation; here it only had to be made, so that
    // the name is taken. From m_bCreated on, Abandon deletes it.
    close(iFd);
    m_bCreated = true;
    m_temporary = m_folder / sName;

    // The module opens the file by its path on the stand-in's drive Z:. A
    // folder whose name the module's ANSI calls might not carry (anything
    // beyond ASCII, or what Windows cannot hold) is reached through this
    // process's own handle of it, whose path is plain ASCII.
    std::string sWhy;
    if (!IsPlainAscii(Utf8FromPath(m_temporary)) || !TargetLocationOf(m_temporary, m_sLocation, sWhy))
    {
        // With handle 5 this is "/proc/self/fd/5/" and the temporary name. The path holds only
        // within this process and while m_iFolderFd is open, so the handle must outlive the
        // module's use of m_sLocation.
        const fs::path viaHandle = fs::path("/proc/self/fd") / std::to_string(m_iFolderFd) / sName;
        if (!TargetLocationOf(viaHandle, m_sLocation, sWhy))
        {
            sError = CannotCreate(plan) + "the path of its temporary file " + sWhy;
            Abandon();
            return false;
        }
    }
    return true;
}

bool CSafeOutput::DropId3v1Block(std::string& sError)
{
    SFd file;
    file.i = openat(m_iFolderFd, m_temporary.filename().c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    struct stat st = {};
    if (file.i < 0 || fstat(file.i, &st) != 0)
    {
        sError = CannotTag("cannot read the encoded file: " + DescribeSystemError(errno));
        return false;
    }
    std::array<char, 128> abBlock{};
    // An ID3v1 block is the last 128 bytes of a file and begins with "TAG". In a file of 1000128
    // bytes it is read at 1000000, and the file is later cut there. The size is tested first,
    // since a shorter file would give a negative offset.
    if (st.st_size < 128 || pread(file.i, abBlock.data(), abBlock.size(), st.st_size - 128) != 128 ||
        abBlock[0] != 'T' || abBlock[1] != 'A' || abBlock[2] != 'G')
    {
        // A missing block is an error and not a file already done, so bDropId3v1 must be set only
        // for an encoding that ends in one.
        sError = CannotTag("the encoded file does not end in an ID3v1 block");
        return false;
    }
    if (ftruncate(file.i, st.st_size - 128) != 0)
    {
        sError = CannotTag(WriteFailureReason(errno));
        return false;
    }
    return true;
}

bool CSafeOutput::PutInFront(const std::vector<char>& abHead, bool bDropId3v1, std::string& sError)
{
    // Comes before the size is taken below, so that the expected size is that of the shortened
    // file.
    if (bDropId3v1 && !DropId3v1Block(sError))
        return false;
    if (m_plan.eKind == EOutputKind::stream)
    {
        // A stream needs no second file: PublishStream sends these bytes ahead of the encoded
        // data.
        m_abStreamHead = abHead;
        return true;
    }
    SFd in;
    // Bytes cannot be inserted at the front of a file, so the tag and the encoded data are written
    // to a second temporary file that then replaces the first. Until that moment m_temporary still
    // names the first one, and a failure leaves it for Abandon.
    in.i = openat(m_iFolderFd, m_temporary.filename().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat stIn = {};
    if (in.i < 0 || fstat(in.i, &stIn) != 0)
    {
        sError = CannotTag("cannot read the encoded file: " + DescribeSystemError(errno));
        return false;
    }
    std::string sName;
    // Covers the second file while the member still covers the first, so a stop during the copy
    // finds both registered.
    CRemoveOnStop removeOnStop;
    SFd out;
    out.i = CreateTemporary(m_iFolderFd, m_folder, Utf8FromPath(m_plan.path.filename()), sName, removeOnStop);
    if (out.i < 0)
    {
        sError = CannotTag(WriteFailureReason(errno));
        return false;
    }
    // The tag, then the module's file behind it, each write checked; then
    // the size, and the data on the disk (where a delayed write fails too).
    int iError = 0;
    bool bDone = WriteAll(out.i, abHead.data(), abHead.size(), iError);
    std::vector<char> aBlock(k_cbCopyBlock);
    while (bDone)
    {
        const ssize_t n = read(in.i, aBlock.data(), aBlock.size());
        if (n < 0 && errno == EINTR && !StopRequested())
            continue;
        if (n <= 0)
        {
            // A read of 0 bytes is the normal end of the file and keeps bDone true; a negative
            // result is a failure with its errno.
            iError = n < 0 ? errno : 0;
            bDone = n == 0;
            break;
        }
        bDone = WriteAll(out.i, aBlock.data(), static_cast<size_t>(n), iError);
    }
    // A tag of 4096 bytes before 1000000 bytes of data has to give 1004096. A copy that came out
    // shorter without an error is caught by this comparison.
    const auto nExpected = static_cast<uintmax_t>(abHead.size()) + static_cast<uintmax_t>(stIn.st_size);
    struct stat stOut = {};
    std::string sWhy;
    // The stop is asked about first because it is the true cause of a copy broken off by it. The
    // remaining tests run in order and end at the first failure, so fsync is reached only for a
    // file of the right size.
    if (StopRequested())
        sWhy = StopReason();
    else if (!bDone)
        sWhy = iError == EINTR ? std::string(StopReason()) : WriteFailureReason(iError);
    else if (fstat(out.i, &stOut) != 0)
        sWhy = DescribeSystemError(errno);
    else if (static_cast<uintmax_t>(stOut.st_size) != nExpected)
        sWhy = "it holds " + std::to_string(stOut.st_size) + " bytes, not " + std::to_string(nExpected);
    else if (fsync(out.i) != 0)
        sWhy = WriteFailureReason(errno);
    if (sWhy.empty())
    {
        // The handle is taken out of its holder and closed by hand, because close can still report
        // a failed write and that result must be seen.
        const int iFd = out.i;
        out.i = -1;
        if (close(iFd) != 0)
            sWhy = WriteFailureReason(errno);
    }
    if (!sWhy.empty())
    {
        sError = CannotTag(sWhy);
        unlinkat(m_iFolderFd, sName.c_str(), 0);
        return false;
    }
    // The tagged file takes the module's file's place.
    unlinkat(m_iFolderFd, m_temporary.filename().c_str(), 0);
    // From here on Publish and Abandon work on the tagged file; m_bCreated stays true, as there is
    // still one temporary file to answer for.
    m_temporary = m_folder / sName;
    m_removeOnStop = std::move(removeOnStop);
    return true;
}

std::string CSafeOutput::WriteFailureReason(int iSystemError) const
{
    // A full disk is reported as such even if the failed call gave another error. f_bavail counts
    // the blocks open to ordinary users, so space reserved for root does not hide the shortage.
    struct statvfs fsInfo = {};
    if (m_iFolderFd >= 0 && fstatvfs(m_iFolderFd, &fsInfo) == 0 && fsInfo.f_bavail == 0)
        return DescribeSystemError(ENOSPC);
    return DescribeSystemError(iSystemError);
}

bool CSafeOutput::PublishFile(std::string& sError)
{
    const std::string sName = m_temporary.filename().string();
    const std::string sFinal = m_plan.path.filename().string();
    // The data reaches the disk before the name points at it, so that a
    // crash right after the rename cannot leave an empty file in its place.
    const int iFd = openat(m_iFolderFd, sName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st = {};
    // fsync also works on a descriptor opened for reading. The same fstat supplies the size
    // reported at the end and the owner compared below.
    if (iFd < 0 || fsync(iFd) != 0 || fstat(iFd, &st) != 0)
    {
        sError = "cannot finish output file " + Quoted(m_plan.sName) + ": " + DescribeSystemError(errno);
        if (iFd >= 0)
            close(iFd);
        return false;
    }
    struct stat stOld = {};
    // Looks at the name itself and does not follow a symbolic link. Only a regular file passes on
    // its owner and permissions; a link's target is not consulted.
    const bool bOldIsFile =
        fstatat(m_iFolderFd, sFinal.c_str(), &stOld, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(stOld.st_mode);
    if (m_plan.bReplace && bOldIsFile)
    {
        // The file that replaces it keeps its owner, where the host may give
        // it away, and its permissions.
        if (st.st_uid != stOld.st_uid || st.st_gid != stOld.st_gid)
        {
            // Goes before fchmod because a change of owner can clear the set-user-ID and
            // set-group-ID bits. It may fail for an ordinary user, and the output is still good
            // then, so the result is dropped.
            [[maybe_unused]] const int iIgnored = fchown(iFd, stOld.st_uid, stOld.st_gid);
        }
        fchmod(iFd, stOld.st_mode & 07777);
    }
    close(iFd);
    // A rename on Linux succeeds even while another program has the old file open, and that
    // program would go on with a file that has lost its name. Hence the question before it.
    if (m_plan.bReplace && bOldIsFile && LockedByAnotherFile(m_iFolderFd, sFinal.c_str()))
    {
        sError = "cannot replace " + Quoted(m_plan.sName) + ": another program has it open";
        return false;
    }

    // With RENAME_NOREPLACE the kernel tests for an existing file and renames in one step, so a
    // file that appears at the last moment is not overwritten.
    int iResult =
        renameat2(m_iFolderFd, sName.c_str(), m_iFolderFd, sFinal.c_str(), m_plan.bReplace ? 0 : RENAME_NOREPLACE);
    bool bRenamed = iResult == 0;
    // EINVAL is the answer of a file system that does not know the flag. With bReplace the flags
    // are 0 and this way is not taken.
    if (iResult != 0 && errno == EINVAL && !m_plan.bReplace)
    {
        // A file system that cannot rename without replacing: a second name
        // cannot replace anything either (the temporary name goes after).
        iResult = linkat(m_iFolderFd, sName.c_str(), m_iFolderFd, sFinal.c_str(), 0);
    }
    if (iResult != 0)
    {
        // errno comes from the last call made, the rename or the link; both say EEXIST when the
        // name is taken.
        const int iError = errno;
        if (iError == EEXIST)
            sError = Quoted(m_plan.sName) + " appeared while it was encoded; it is left as it is";
        else
            sError = "cannot rename the finished file to " + Quoted(m_plan.sName) + ": " + DescribeSystemError(iError);
        return false;
    }
    // After the link fallback the data has two names. m_bCreated then stays true on purpose, so
    // that Abandon in Publish removes the temporary one and leaves the output's.
    if (bRenamed)
    {
        m_bCreated = false;
        m_removeOnStop = CRemoveOnStop();
    }
    // Brings the new folder entry to the disk as well. The output is already in place, so a
    // failure here does not change the result.
    fsync(m_iFolderFd);
    m_nSize = static_cast<uintmax_t>(st.st_size);
    return true;
}

bool CSafeOutput::PublishStream(std::string& sError)
{
    const std::string sName = m_temporary.filename().string();
    const int iIn = openat(m_iFolderFd, sName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (iIn < 0)
    {
        sError =
            "cannot read the finished file " + Quoted(Utf8FromPath(m_temporary)) + ": " + DescribeSystemError(errno);
        return false;
    }
    // An empty path in the plan means standard output; otherwise the path names a pipe or device
    // to open.
    int iOut = STDOUT_FILENO;
    if (!m_plan.path.empty())
    {
        // A pipe waits here for its reader; a stop request ends the wait.
        do
            iOut = open(m_plan.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        while (iOut < 0 && errno == EINTR && !StopRequested());
    }
    // From here iError alone steers the copy: once it is not 0, the remaining steps are skipped
    // down to the closing of the handles.
    int iError = iOut < 0 ? errno : 0;
    // Without an earlier PutInFront the head is empty and this writes nothing.
    if (iError == 0)
        WriteAll(iOut, m_abStreamHead.data(), m_abStreamHead.size(), iError);
    std::vector<char> aBlock(k_cbCopyBlock);
    while (iError == 0)
    {
        const ssize_t n = read(iIn, aBlock.data(), aBlock.size());
        if (n < 0 && errno == EINTR && !StopRequested())
            continue;
        if (n < 0)
            iError = errno;
        if (n <= 0 || !WriteAll(iOut, aBlock.data(), static_cast<size_t>(n), iError))
            break;
    }
    // A failed close counts only if nothing failed before it, so the first cause is kept. Standard
    // output belongs to the process and stays open.
    if (iOut >= 0 && iOut != STDOUT_FILENO && close(iOut) != 0 && iError == 0)
        iError = errno;
    close(iIn);
    // Turns whatever a stop led to into EINTR, so that the message gives the stop as its reason.
    // Bytes already sent cannot be taken back.
    if (StopRequested())
        iError = EINTR;
    if (iError != 0)
    {
        sError = "cannot write to " + Quoted(m_plan.sName) + ": " +
                 (iError == EINTR ? std::string(StopReason()) : DescribeSystemError(iError));
        return false;
    }
    return true;
}

void CSafeOutput::Abandon()
{
    // Makes repeated calls harmless: Publish calls this and the destructor does so again.
    if (!m_bCreated)
        return;
    // The file goes before its registration does, so a stop between the two steps still knows of
    // it.
    unlinkat(m_iFolderFd, m_temporary.filename().c_str(), 0);
    m_bCreated = false;
    m_removeOnStop = CRemoveOnStop();
}

#else  // _WIN32

namespace
{

// Whether the module's ANSI calls carry the path unchanged.
bool FitsAnsiCodePage(const std::wstring& s)
{
    // With UTF-8 as the code page every path fits, and WideCharToMultiByte refuses both the flag
    // and the last argument used below for that code page.
    if (GetACP() == CP_UTF8)
        return true;
    BOOL bUsedDefault = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a character could turn into a similar one unnoticed and the
    // path would name another file. No buffer is given: the call only measures and sets
    // bUsedDefault if something has no equivalent.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, s.c_str(), static_cast<int>(s.size()), nullptr, 0,
                                      nullptr, &bUsedDefault);
    return n > 0 && !bUsedDefault;
}

std::wstring ShortPathOf(const std::wstring& sPath)
{
    std::wstring sShort(MAX_PATH, L'\0');
    DWORD n = GetShortPathNameW(sPath.c_str(), sShort.data(), static_cast<DWORD>(sShort.size()));
    // When the buffer is too small the call returns the size it needs, including the terminator;
    // on success it returns the length without it.
    if (n > sShort.size())
    {
        sShort.resize(n);
        n = GetShortPathNameW(sPath.c_str(), sShort.data(), static_cast<DWORD>(sShort.size()));
    }
    // Failure (0), or a size that still does not fit, gives an empty string, which Create takes as
    // "no short name".
    sShort.resize(n < sShort.size() ? n : 0);
    return sShort;
}

// Creates a new hidden temporary file for sShownName in the folder, open for
// writing; INVALID_HANDLE_VALUE with dwError when none can be made.
HANDLE CreateTemporary(const fs::path& folder, const std::string& sShownName, std::string& sName, DWORD& dwError)
{
    // Set in advance so that the loop starts. It ends on success or on an error other than a taken
    // name; after the last try ERROR_FILE_EXISTS remains for the caller.
    dwError = ERROR_FILE_EXISTS;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int iTry = 0; iTry < k_nNameTries && dwError == ERROR_FILE_EXISTS; ++iTry)
    {
        sName = CSafeOutput::TemporaryName(sShownName, RandomPart());
        h = CreateFileW((folder / sName).wstring().c_str(), GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        dwError = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    }
    return h;
}

// Writes all of the bytes; false with dwError.
bool WriteAll(HANDLE h, const char* p, size_t cb, DWORD& dwError)
{
    while (cb > 0)
    {
        // WriteFile takes a 32-bit count, so larger data goes out in parts of at most one block.
        const DWORD cbPart = static_cast<DWORD>(cb < k_cbCopyBlock ? cb : k_cbCopyBlock);
        DWORD cbWritten = 0;
        if (!WriteFile(h, p, cbPart, &cbWritten, nullptr))
        {
            dwError = GetLastError();
            return false;
        }
        // A successful call that wrote nothing would repeat forever, so it is made an error. On
        // success dwError is left untouched, which PublishStream relies on when it tests dwError
        // afterwards.
        if (cbWritten == 0)
        {
            dwError = ERROR_WRITE_FAULT;
            return false;
        }
        p += cbWritten;
        cb -= cbWritten;
    }
    return true;
}

}  // namespace

bool CSafeOutput::Create(const SOutputPlan& plan, std::string& sError)
{
    m_plan = plan;
    std::error_code ec;
    m_folder = plan.eKind == EOutputKind::file ? plan.path.parent_path() : fs::temp_directory_path(ec);
    // Checks the folder first to give a clear message. No handle of it is kept, so the later steps
    // use its path again.
    const DWORD dwAttributes = GetFileAttributesW(m_folder.wstring().c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    {
        const DWORD dwError = dwAttributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY;
        if (plan.eKind == EOutputKind::stream)
            sError = "cannot open the temporary folder " + Quoted(Utf8FromPath(m_folder)) + ": " +
                     DescribeSystemError(static_cast<int>(dwError));
        else if (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND || dwError == ERROR_DIRECTORY)
            sError = CannotCreate(plan) + "no such folder";
        else
            sError = CannotCreate(plan) + "cannot open its folder: " + DescribeSystemError(static_cast<int>(dwError));
        return false;
    }
    const std::string sShownName =
        plan.eKind == EOutputKind::file ? Utf8FromPath(plan.path.filename()) : std::string("di3vud-host-stdout");
    std::string sName;
    DWORD dwError = ERROR_SUCCESS;
    {
        // Lives in a block of its own so that the handle is closed before the module opens the
        // file.
        SHandle file;
        file.h = CreateTemporary(m_folder, sShownName, sName, dwError);
    }
    if (dwError != ERROR_SUCCESS)
    {
        if (dwError == ERROR_ACCESS_DENIED)
            sError = CannotCreate(plan) + "no permission to write in its folder";
        else
            sError = CannotCreate(plan) + DescribeSystemError(static_cast<int>(dwError));
        return false;
    }
    m_bCreated = true;
    m_temporary = m_folder / sName;

    // The module opens the file with the ANSI calls. A folder whose name the
    // code page cannot carry is named by its short name instead.
    std::wstring sPath = m_temporary.wstring();
    if (!FitsAnsiCodePage(sPath))
    {
        // Only the folder needs a short name, because TemporaryName gives plain ASCII. m_temporary
        // keeps the long path for this class's own calls; only m_sLocation gets the short one.
        const std::wstring sShortFolder = ShortPathOf(m_folder.wstring());
        sPath = sShortFolder.empty() ? std::wstring() : (fs::path(sShortFolder) / sName).wstring();
        // The short name is tested as well, since a volume without short names can return the long
        // one unchanged.
        if (sPath.empty() || !FitsAnsiCodePage(sPath))
        {
            sError = CannotCreate(plan) +
                     "the name of its folder holds characters outside the ANSI code page, "
                     "which the module cannot open, and the folder has no short name";
            Abandon();
            return false;
        }
    }
    std::string sWhy;
    if (!TargetLocationOf(fs::path(sPath), m_sLocation, sWhy))
    {
        sError = CannotCreate(plan) + "the path of its temporary file " + sWhy;
        Abandon();
        return false;
    }
    return true;
}

bool CSafeOutput::DropId3v1Block(std::string& sError)
{
    SHandle file;
    // Shares reading only, so the open fails while some other handle can still write to the file.
    file.h = CreateFileW(m_temporary.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size{};
    if (file.h == INVALID_HANDLE_VALUE || !GetFileSizeEx(file.h, &size))
    {
        sError = CannotTag("cannot read the encoded file: " + DescribeSystemError(static_cast<int>(GetLastError())));
        return false;
    }
    std::array<char, 128> abBlock{};
    LARGE_INTEGER end{};
    end.QuadPart = size.QuadPart - 128;
    DWORD cbRead = 0;
    // The size test comes first and stops a file under 128 bytes, for which end is negative,
    // before the position is used.
    if (size.QuadPart < 128 || !SetFilePointerEx(file.h, end, nullptr, FILE_BEGIN) ||
        !ReadFile(file.h, abBlock.data(), static_cast<DWORD>(abBlock.size()), &cbRead, nullptr) || cbRead != 128 ||
        abBlock[0] != 'T' || abBlock[1] != 'A' || abBlock[2] != 'G')
    {
        sError = CannotTag("the encoded file does not end in an ID3v1 block");
        return false;
    }
    // The read has moved the position to the end of the file. It has to go back, because
    // SetEndOfFile cuts at the current position.
    if (!SetFilePointerEx(file.h, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.h))
    {
        sError = CannotTag(WriteFailureReason(static_cast<int>(GetLastError())));
        return false;
    }
    return true;
}

bool CSafeOutput::PutInFront(const std::vector<char>& abHead, bool bDropId3v1, std::string& sError)
{
    if (bDropId3v1 && !DropId3v1Block(sError))
        return false;
    if (m_plan.eKind == EOutputKind::stream)
    {
        // Held in memory until PublishStream writes it before the encoded data; the temporary file
        // stays as it is.
        m_abStreamHead = abHead;
        return true;
    }
    SHandle in;
    in.h = CreateFileW(m_temporary.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER sizeIn{};
    if (in.h == INVALID_HANDLE_VALUE || !GetFileSizeEx(in.h, &sizeIn))
    {
        sError = CannotTag("cannot read the encoded file: " + DescribeSystemError(static_cast<int>(GetLastError())));
        return false;
    }
    std::string sName;
    DWORD dwError = ERROR_SUCCESS;
    std::string sWhy;
    {
        // The block bounds the life of the output handle, so the second file is closed before it
        // is deleted or takes over below.
        SHandle out;
        out.h = CreateTemporary(m_folder, Utf8FromPath(m_plan.path.filename()), sName, dwError);
        if (out.h == INVALID_HANDLE_VALUE)
        {
            sError = CannotTag(WriteFailureReason(static_cast<int>(dwError)));
            return false;
        }
        // The tag, then the module's file behind it, each write checked; then
        // the size, and the data on the disk.
        bool bDone = WriteAll(out.h, abHead.data(), abHead.size(), dwError);
        std::vector<char> aBlock(k_cbCopyBlock);
        // A stop ends the loop with bDone still true, which is why the tests afterwards ask for
        // the stop first.
        while (bDone && !StopRequested())
        {
            DWORD cbRead = 0;
            if (!ReadFile(in.h, aBlock.data(), static_cast<DWORD>(aBlock.size()), &cbRead, nullptr))
            {
                dwError = GetLastError();
                bDone = false;
            }
            // Ends the loop at the end of the file and also after a failed read, where cbRead is 0
            // and bDone already false.
            if (cbRead == 0)
                break;
            bDone = WriteAll(out.h, aBlock.data(), cbRead, dwError);
        }
        LARGE_INTEGER sizeOut{};
        const auto nExpected = static_cast<uintmax_t>(abHead.size()) + static_cast<uintmax_t>(sizeIn.QuadPart);
        if (StopRequested())
            sWhy = StopReason();
        else if (!bDone)
            sWhy = WriteFailureReason(static_cast<int>(dwError));
        else if (!GetFileSizeEx(out.h, &sizeOut))
            sWhy = DescribeSystemError(static_cast<int>(GetLastError()));
        else if (static_cast<uintmax_t>(sizeOut.QuadPart) != nExpected)
            sWhy = "it holds " + std::to_string(sizeOut.QuadPart) + " bytes, not " + std::to_string(nExpected);
        else if (!FlushFileBuffers(out.h))
            sWhy = WriteFailureReason(static_cast<int>(GetLastError()));
        if (sWhy.empty())
        {
            const HANDLE h = out.h;
            // Taken out of its holder so that the handle is closed once, here, where the result
            // can be checked.
            out.h = INVALID_HANDLE_VALUE;
            if (!CloseHandle(h))
                sWhy = WriteFailureReason(static_cast<int>(GetLastError()));
        }
    }
    const fs::path tagged = m_folder / sName;
    if (!sWhy.empty())
    {
        sError = CannotTag(sWhy);
        DeleteFileW(tagged.wstring().c_str());
        return false;
    }
    // The tagged file takes the module's file's place.
    CloseHandle(in.h);
    // The first file's handle is closed before the file is deleted, so that its name goes at once
    // and not with the last handle.
    in.h = INVALID_HANDLE_VALUE;
    DeleteFileW(m_temporary.wstring().c_str());
    m_temporary = tagged;
    return true;
}

std::string CSafeOutput::WriteFailureReason(int iSystemError) const
{
    ULARGE_INTEGER free{};
    // Asks for the space open to this user, so a used-up quota is reported as a full disk too.
    if (GetDiskFreeSpaceExW(m_folder.wstring().c_str(), &free, nullptr, nullptr) && free.QuadPart == 0)
        return DescribeSystemError(ERROR_DISK_FULL);
    return DescribeSystemError(iSystemError);
}

bool CSafeOutput::PublishFile(std::string& sError)
{
    {
        // The data reaches the disk before the name points at it.
        SHandle file;
        // FlushFileBuffers needs write access, although nothing is written here. The block closes
        // the handle again before the file is moved.
        file.h = CreateFileW(m_temporary.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        LARGE_INTEGER size{};
        if (file.h == INVALID_HANDLE_VALUE || !FlushFileBuffers(file.h) || !GetFileSizeEx(file.h, &size))
        {
            sError = "cannot finish output file " + Quoted(m_plan.sName) + ": " +
                     DescribeSystemError(static_cast<int>(GetLastError()));
            return false;
        }
        m_nSize = static_cast<uintmax_t>(size.QuadPart);
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name exists, which protects a file
    // that appeared during the encoding. MOVEFILE_WRITE_THROUGH makes the call return only once
    // the move is on the disk.
    const DWORD dwFlags = MOVEFILE_WRITE_THROUGH | (m_plan.bReplace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(m_temporary.wstring().c_str(), m_plan.path.wstring().c_str(), dwFlags))
    {
        const DWORD dwError = GetLastError();
        // The size was stored before the move, so a failed move takes it back.
        m_nSize.reset();
        if (dwError == ERROR_ALREADY_EXISTS || dwError == ERROR_FILE_EXISTS)
            sError = Quoted(m_plan.sName) + " appeared while it was encoded; it is left as it is";
        else if (dwError == ERROR_ACCESS_DENIED || dwError == ERROR_SHARING_VIOLATION)
            sError = "cannot replace " + Quoted(m_plan.sName) + ": another program has it open, or it is read-only";
        else
            sError = "cannot rename the finished file to " + Quoted(m_plan.sName) + ": " +
                     DescribeSystemError(static_cast<int>(dwError));
        return false;
    }
    // The temporary name no longer exists, so Abandon has nothing left to delete.
    m_bCreated = false;
    m_removeOnStop = CRemoveOnStop();
    return true;
}

bool CSafeOutput::PublishStream(std::string& sError)
{
    SHandle in;
    in.h = CreateFileW(m_temporary.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in.h == INVALID_HANDLE_VALUE)
    {
        sError = "cannot read the finished file " + Quoted(Utf8FromPath(m_temporary)) + ": " +
                 DescribeSystemError(static_cast<int>(GetLastError()));
        return false;
    }
    SHandle opened;
    // Standard output is used as it is and not put into opened, since this method does not own it;
    // only a handle opened from the plan's path goes there.
    HANDLE hOut = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!m_plan.path.empty())
    {
        opened.h = CreateFileW(m_plan.path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        hOut = opened.h;
    }
    DWORD dwError = hOut == INVALID_HANDLE_VALUE || hOut == nullptr ? GetLastError() : ERROR_SUCCESS;
    if (dwError == ERROR_SUCCESS)
        WriteAll(hOut, m_abStreamHead.data(), m_abStreamHead.size(), dwError);
    std::vector<char> aBlock(k_cbCopyBlock);
    while (dwError == ERROR_SUCCESS && !StopRequested())
    {
        DWORD cbRead = 0;
        if (!ReadFile(in.h, aBlock.data(), static_cast<DWORD>(aBlock.size()), &cbRead, nullptr))
            dwError = GetLastError();
        if (cbRead == 0)
            break;
        // A pipe may take part of a block, so the rest is offered again from cbDone. A failed
        // write sets dwError, which ends this loop and the outer one.
        for (DWORD cbDone = 0; cbDone < cbRead && dwError == ERROR_SUCCESS;)
        {
            DWORD cbWritten = 0;
            if (!WriteFile(hOut, aBlock.data() + cbDone, cbRead - cbDone, &cbWritten, nullptr))
                dwError = GetLastError();
            cbDone += cbWritten;
        }
    }
    // A stop leaves dwError at success, so it is asked for separately, and its reason is given in
    // preference to a system error.
    if (dwError != ERROR_SUCCESS || StopRequested())
    {
        sError = "cannot write to " + Quoted(m_plan.sName) + ": " +
                 (StopRequested() ? std::string(StopReason()) : DescribeSystemError(static_cast<int>(dwError)));
        return false;
    }
    return true;
}

void CSafeOutput::Abandon()
{
    if (!m_bCreated)
        return;
    // Deletes by full path, so handles to the file should be closed by now; m_bCreated then turns
    // later calls into no-ops.
    DeleteFileW(m_temporary.wstring().c_str());
    m_bCreated = false;
    m_removeOnStop = CRemoveOnStop();
}

#endif
