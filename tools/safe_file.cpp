#include "safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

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

bool CSafeFile::Open(const char* pszPath, std::string* pError)
{
    Abandon();
    m_strPath = pszPath;
    m_nWriteErrno = 0;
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
    return OpenTemporary(strTarget, pError);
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

bool CSafeFile::OpenTemporary(std::string strTarget, std::string* pError)
{
    struct stat stOld;
    const bool bOld = stat(strTarget.c_str(), &stOld) == 0;
    const std::string strDir = DirectoryOf(strTarget);
    // A hidden name of the target's own, short enough for any file system.
    const std::string strStem = strDir + "/." + BaseOf(strTarget).substr(0, 200) + "." + std::to_string(getpid());
    static unsigned s_nSerial = 0;
    int fd = -1;
    std::string strTemp;
    for (int nTry = 0; fd < 0; ++nTry) {
        // A name of fixed length, so that every try costs the same.
        char szSerial[16];
        std::snprintf(szSerial, sizeof szSerial, "-%08x.tmp", s_nSerial++);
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
        if (std::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
            nErrno = errno;
        } else {
            ForgetUnfinished();
            m_strTemp.clear();
            SyncDirectory(strDir);
        }
    }
    if (nErrno != 0) {
        Abandon();
        return Fail(std::strerror(nErrno), pError);
    }
    return true;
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
