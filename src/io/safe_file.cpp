#include "io/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The temporary file of the write in progress, for the signal handler: a
// fixed buffer, since a handler may not allocate.
char g_szUnfinished[PATH_MAX];
volatile std::sig_atomic_t g_bUnfinished = 0;

void NoteUnfinished(const std::string& strTemp)
{
    g_bUnfinished = 0;
    if (strTemp.size() >= sizeof g_szUnfinished)
        return;
    std::memcpy(g_szUnfinished, strTemp.c_str(), strTemp.size() + 1);
    g_bUnfinished = 1;
}

void ForgetUnfinished()
{
    g_bUnfinished = 0;
}

extern "C" void RemoveUnfinishedAndEnd(int nSignal)
{
    if (g_bUnfinished)
        unlink(g_szUnfinished);
    std::signal(nSignal, SIG_DFL);
    std::raise(nSignal);
}

std::string DirectoryOf(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

std::string BaseOf(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

// Follows symbolic links from strPath to the file they lead to, which need
// not exist yet (a dangling link gets its target made). False with errno
// set when a link cannot be read or the links go round in a loop.
bool FollowLinks(std::string strPath, std::string* pTarget)
{
    for (int nLinks = 0; nLinks < 40; ++nLinks) {
        struct stat st;
        if (lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *pTarget = strPath;
            return true;
        }
        char szLink[PATH_MAX];
        const ssize_t nLength = readlink(strPath.c_str(), szLink, sizeof szLink);
        if (nLength < 0)
            return false;
        if (nLength == static_cast<ssize_t>(sizeof szLink)) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string strLink(szLink, static_cast<size_t>(nLength));
        strPath = strLink[0] == '/' ? strLink : DirectoryOf(strPath) + "/" + strLink;
    }
    errno = ELOOP;
    return false;
}

// The most numbered names a new file tries: far more than anyone makes of
// one name in the time a picture takes.
constexpr int kMaxNumberedNames = 1000;

CSafeFile::EClaimWay theFirstClaimWay = CSafeFile::EClaimWay::RenameNoReplace;

// Moves strFrom to strTo only if strTo is free, in one step no other
// program can come between; 0, or EEXIST when the name is taken, or the
// system's reason.
int MoveToFreeName(const std::string& strFrom, const std::string& strTo)
{
#if defined(__linux__) && defined(SYS_renameat2)
    if (theFirstClaimWay == CSafeFile::EClaimWay::RenameNoReplace) {
        constexpr unsigned kRenameNoReplace = 1;
        if (syscall(SYS_renameat2, AT_FDCWD, strFrom.c_str(), AT_FDCWD, strTo.c_str(), kRenameNoReplace) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
    }
#endif
    // A file system that cannot refuse in a rename can still refuse a
    // second name where one exists: a hard link, then the hidden name goes.
    if (theFirstClaimWay != CSafeFile::EClaimWay::EmptyFile) {
        if (link(strFrom.c_str(), strTo.c_str()) == 0) {
            unlink(strFrom.c_str());
            return 0;
        }
        if (errno == EEXIST)
            return EEXIST;
    }
    // One with no hard links either: the name is claimed by making an
    // empty file there, which only this program then replaces.
    const int fd = open(strTo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    close(fd);
    if (std::rename(strFrom.c_str(), strTo.c_str()) != 0) {
        const int nErrno = errno;
        unlink(strTo.c_str());
        return nErrno;
    }
    return 0;
}

// The process that made a temporary file named ".NAME.PID-XXXXXXXX.tmp",
// or 0 when strName is no such name.
pid_t TemporaryFileMaker(std::string_view strName)
{
    const size_t nSize = strName.size();
    // The shortest: "." NAME "." PID "-" 8 hex digits ".tmp".
    if (nSize < 17 || strName[0] != '.' || strName.substr(nSize - 4) != ".tmp")
        return 0;
    const size_t nDash = nSize - 13;
    if (strName[nDash] != '-')
        return 0;
    for (size_t i = nDash + 1; i < nSize - 4; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(strName[i])))
            return 0;
    const size_t nDot = strName.rfind('.', nDash - 1);
    if (nDot == std::string_view::npos || nDot < 2 || nDash - nDot < 2 || nDash - nDot > 10)
        return 0;
    long nPid = 0;
    for (size_t i = nDot + 1; i < nDash; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(strName[i])))
            return 0;
        nPid = nPid * 10 + (strName[i] - '0');
    }
    return static_cast<pid_t>(nPid);
}

// Whether a process may still be running: only "no such process" says
// it is gone. Where the system cannot tell (the WebAssembly tools under
// node), every process may run, and nothing is removed.
bool ProcessMayRun(pid_t nPid)
{
    return kill(nPid, 0) == 0 || errno != ESRCH;
}

// Removes the temporary files that writers killed before they could remove
// their own left in strDir: this user's regular files whose process is
// gone and whose lock no one holds (a writer in another pid namespace, whose
// pid means nothing here, still holds its lock).
void RemoveAbandonedTemporaries(const std::string& strDir)
{
    DIR* pDir = opendir(strDir.c_str());
    if (pDir == nullptr)
        return;
    const int nDirFd = dirfd(pDir);
    while (const dirent* pEntry = readdir(pDir)) {
        const pid_t nPid = TemporaryFileMaker(pEntry->d_name);
        if (nPid <= 0 || nPid == getpid() || ProcessMayRun(nPid))
            continue;
        const int fd = openat(nDirFd, pEntry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(nDirFd, pEntry->d_name, 0);
        close(fd);
    }
    closedir(pDir);
}

// Asks the file system to keep a rename in the directory; best effort, as
// some file systems cannot sync a directory.
void SyncDirectory(const std::string& strDir)
{
    const int fd = open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

CSafeFile::~CSafeFile()
{
    Abandon();
}

void CSafeFile::RemoveUnfinishedOnSignal()
{
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(nSignal, RemoveUnfinishedAndEnd);
}

bool CSafeFile::Fail(const char* pszWhy, std::string* pError)
{
    *pError = "cannot write " + m_strPath + ": " + pszWhy;
    return false;
}

void CSafeFile::NoteWriteError(int nErrno)
{
    if (m_nWriteErrno == 0)
        m_nWriteErrno = nErrno != 0 ? nErrno : EIO;
}

void CSafeFile::StartClaimsWith(EClaimWay eWay)
{
    theFirstClaimWay = eWay;
}

bool CSafeFile::OpenNew(const char* pszPath, std::string* pError)
{
    Abandon();
    m_strPath = pszPath;
    m_nWriteErrno = 0;
    m_strCommitted.clear();
    m_bNewName = true;
    if (m_strPath.empty() || m_strPath.back() == '/')
        return Fail(std::strerror(m_strPath.empty() ? ENOENT : EISDIR), pError);
    // Whatever holds the name, a link included, keeps it: nothing is
    // followed, nothing replaced.
    return OpenTemporary(m_strPath, false, pError);
}

bool CSafeFile::Open(const char* pszPath, std::string* pError)
{
    Abandon();
    m_strPath = pszPath;
    m_nWriteErrno = 0;
    m_strCommitted.clear();
    m_bNewName = false;
    if (m_strPath == "-") {
        // A picture is no use on a terminal and may upset it.
        if (isatty(STDOUT_FILENO))
            return Fail("standard output is a terminal; send it to a file or a pipe", pError);
        m_bStdout = true;
        m_pFile = stdout;
        return true;
    }
    if (m_strPath.empty() || m_strPath.back() == '/')
        return Fail(std::strerror(m_strPath.empty() ? ENOENT : EISDIR), pError);
    std::string strTarget;
    if (!FollowLinks(m_strPath, &strTarget))
        return Fail(std::strerror(errno), pError);
    struct stat st;
    if (stat(strTarget.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            return Fail(std::strerror(EISDIR), pError);
        if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
            return Fail("not a regular file, a character device or a pipe, so it is left alone", pError);
        const int fd = open(strTarget.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return Fail(std::strerror(errno), pError);
        // Whatever was put there since the check must be a stream too:
        // a regular file is never written in place.
        if (fstat(fd, &st) != 0 || S_ISREG(st.st_mode)) {
            close(fd);
            return Fail("the file changed while it was being opened", pError);
        }
        return OpenStream(fd, pError);
    }
    return OpenTemporary(strTarget, true, pError);
}

bool CSafeFile::OpenStream(int fd, std::string* pError)
{
    m_pFile = fdopen(fd, "wb");
    if (m_pFile == nullptr) {
        const int nErrno = errno;
        close(fd);
        return Fail(std::strerror(nErrno), pError);
    }
    return true;
}

bool CSafeFile::OpenTemporary(std::string strTarget, bool bReplacing, std::string* pError)
{
    struct stat stOld;
    const bool bOld = bReplacing && stat(strTarget.c_str(), &stOld) == 0;
    const std::string strDir = DirectoryOf(strTarget);
    RemoveAbandonedTemporaries(strDir);
    // A hidden name of the target's own, short enough for any file system.
    const std::string strStem = strDir + "/." + BaseOf(strTarget).substr(0, 200) + "." + std::to_string(getpid());
    static std::atomic<unsigned> s_nSerial{0};
    int fd = -1;
    std::string strTemp;
    for (int nTry = 0; fd < 0; ++nTry) {
        // A name of fixed length, so that every try costs the same.
        char szSerial[16];
        std::snprintf(szSerial, sizeof szSerial, "-%08x.tmp", s_nSerial++ & 0xFFFFFFFFu);
        strTemp = strStem + szSerial;
        // The mode a newly made file gets (the umask applies); a file that
        // is replaced keeps its own below.
        fd = open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || nTry == 100))
            return Fail(std::strerror(errno), pError);
    }
    // From here on nothing may throw before the file is ours to remove.
    m_strTemp.swap(strTemp);
    m_strTarget.swap(strTarget);
    NoteUnfinished(m_strTemp);
    // Held until the file is closed: a later write in the folder leaves a
    // file alone while someone holds its lock.
    flock(fd, LOCK_EX | LOCK_NB);
    if (bOld) {
        fchmod(fd, stOld.st_mode & 07777);
        if (fchown(fd, stOld.st_uid, stOld.st_gid) != 0) {
            // Only the owner's own files can be given away; the content
            // still belongs where the user asked.
        }
    }
    if (!OpenStream(fd, pError)) {
        Abandon();
        return false;
    }
    return true;
}

bool CSafeFile::Commit(std::string* pError)
{
    if (m_pFile == nullptr)
        return Fail("the file is not open", pError);
    // Taken now: once the new file is in place nothing may fail.
    const std::string strDir = DirectoryOf(m_strTarget);
    std::string strCommitted = m_bNewName ? std::string() : m_strPath;
    int nErrno = m_nWriteErrno;
    if (std::fflush(m_pFile) != 0 && nErrno == 0)
        nErrno = errno;
    if (std::ferror(m_pFile) && nErrno == 0)
        nErrno = EIO;
    // A disk that fills up or fails may tell only when the blocks go out.
    if (nErrno == 0 && !m_strTemp.empty() && fsync(fileno(m_pFile)) != 0)
        nErrno = errno;
    if (m_bStdout) {
        m_pFile = nullptr;
        m_bStdout = false;
    } else {
        if (std::fclose(m_pFile) != 0 && nErrno == 0)
            nErrno = errno;
        m_pFile = nullptr;
    }
    if (nErrno == 0 && !m_strTemp.empty()) {
        if (m_bNewName)
            nErrno = ClaimFreeName();
        else if (std::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
            nErrno = errno;
        else
            m_strCommitted.swap(strCommitted);
        if (nErrno == 0) {
            ForgetUnfinished();
            m_strTemp.clear();
            SyncDirectory(strDir);
        }
    } else if (nErrno == 0) {
        m_strCommitted.swap(strCommitted);
    }
    if (nErrno != 0) {
        Abandon();
        if (m_bNewName && nErrno == EEXIST)
            return Fail(
                ("it and every numbered name up to -" + std::to_string(kMaxNumberedNames) + " are taken").c_str(),
                pError);
        return Fail(std::strerror(nErrno), pError);
    }
    return true;
}

int CSafeFile::ClaimFreeName()
{
    // "NAME.EXT" gives "NAME-2.EXT"; a name with no extension, or only
    // the leading dot of a hidden name, gets the number at its end.
    const size_t nSlash = m_strTarget.rfind('/');
    const size_t nBase = nSlash == std::string::npos ? 0 : nSlash + 1;
    const size_t nDot = m_strTarget.rfind('.');
    const bool bExtension = nDot != std::string::npos && nDot > nBase;
    const std::string strStem = bExtension ? m_strTarget.substr(0, nDot) : m_strTarget;
    const std::string strExtension = bExtension ? m_strTarget.substr(nDot) : std::string();
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        std::string strName = n == 1 ? m_strTarget : strStem + "-" + std::to_string(n) + strExtension;
        const int nErrno = MoveToFreeName(m_strTemp, strName);
        if (nErrno == 0) {
            m_strCommitted.swap(strName);
            return 0;
        }
        if (nErrno != EEXIST)
            return nErrno;
    }
    return EEXIST;
}

void CSafeFile::Abandon()
{
    if (m_pFile != nullptr && !m_bStdout)
        std::fclose(m_pFile);
    m_pFile = nullptr;
    m_bStdout = false;
    if (!m_strTemp.empty()) {
        unlink(m_strTemp.c_str());
        ForgetUnfinished();
        m_strTemp.clear();
    }
}
