// Writing pictures without losing anything: a failed or killed write
// leaves the path as it was (the old picture, or nothing), symbolic links
// and devices are never removed, the message gives the system's reason,
// and running out of memory while encoding is a failure like any other.

#include "io/png_file.h"
#include "io/safe_file.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_probe.h"

namespace {

// A directory of its own for each test, removed with what is left in it.
class CScratchDir
{
public:
    CScratchDir()
    {
        char szTemplate[] = "/tmp/vexlor-safe-file-XXXXXX";
        m_strPath = mkdtemp(szTemplate);
    }
    ~CScratchDir()
    {
        for (const std::string& strName : Names())
            unlink(Path(strName).c_str());
        rmdir(m_strPath.c_str());
    }
    std::string Path(const std::string& strName) const { return m_strPath + "/" + strName; }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        if (DIR* pDir = opendir(m_strPath.c_str())) {
            while (dirent* pEntry = readdir(pDir))
                if (std::string(pEntry->d_name) != "." && std::string(pEntry->d_name) != "..")
                    names.insert(pEntry->d_name);
            closedir(pDir);
        }
        return names;
    }

private:
    std::string m_strPath;
};

std::string ReadAll(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& strPath, const std::string& strContent)
{
    std::ofstream(strPath, std::ios::binary) << strContent;
}

// A whole PNG file starts with the signature and ends with the IEND chunk.
bool IsWholePng(const std::string& strBytes)
{
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
    static const std::string kEnd("IEND\xae\x42\x60\x82", 8);
    return strBytes.size() > 16 && strBytes.compare(0, 8, kSignature) == 0 &&
           strBytes.compare(strBytes.size() - 8, 8, kEnd) == 0;
}

// Pixels that do not compress: some tens of kilobytes of PNG at 128x128.
std::vector<uint32_t> Noise(int nWidth, int nHeight)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(nWidth) * nHeight);
    uint32_t n = 12345;
    for (uint32_t& nPixel : pixels) {
        n = n * 1664525u + 1013904223u;
        nPixel = n >> 8;
    }
    return pixels;
}

bool WriteNoise(const std::string& strPath, std::string* pError)
{
    const std::vector<uint32_t> pixels = Noise(128, 128);
    return WritePng(strPath.c_str(), pixels.data(), 128, 128, false, pError);
}

// An old picture that a later write must not harm.
std::string WriteOldPicture(const std::string& strPath)
{
    const uint32_t aPixels[4] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
    std::string strError;
    EXPECT_TRUE(WritePng(strPath.c_str(), aPixels, 2, 2, false, &strError)) << strError;
    return ReadAll(strPath);
}

// Runs fnChild in a child process, which ends with status 0 when it
// returns true; returns the child's wait status.
template <typename F>
int RunInChild(F fnChild)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(fnChild() ? 0 : 1);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    return nStatus;
}

TEST(SafeFile, NewPictureIsWholeAndAlone)
{
    CScratchDir dir;
    std::string strError;
    ASSERT_TRUE(WriteNoise(dir.Path("new.png"), &strError)) << strError;
    EXPECT_TRUE(IsWholePng(ReadAll(dir.Path("new.png"))));
    EXPECT_EQ(dir.Names(), std::set<std::string>{"new.png"});
}

TEST(SafeFile, RewriteKeepsTheOldFilesMode)
{
    CScratchDir dir;
    const std::string strPath = dir.Path("old.png");
    WriteOldPicture(strPath);
    ASSERT_EQ(chmod(strPath.c_str(), 0640), 0);
    std::string strError;
    ASSERT_TRUE(WriteNoise(strPath, &strError)) << strError;
    struct stat st;
    ASSERT_EQ(stat(strPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(IsWholePng(ReadAll(strPath)));
    EXPECT_EQ(dir.Names(), std::set<std::string>{"old.png"});
}

// A file-size limit stands for a full disk: the write fails part way, the
// old picture stays as it was and the half-written one is gone.
TEST(SafeFile, FailedRewriteLeavesTheOldPictureAndSaysWhy)
{
    CScratchDir dir;
    const std::string strPath = dir.Path("picture.png");
    const std::string strOld = WriteOldPicture(strPath);
    const std::string strErrorFile = dir.Path("error.txt");
    // The child tells its outcome through a file: a checker such as
    // valgrind may put its own status on a child's exit.
    const int nStatus = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string strError;
        if (WriteNoise(strPath, &strError))
            strError = "written past the limit";
        WriteAll(strErrorFile, strError);
        return true;
    });
    ASSERT_TRUE(WIFEXITED(nStatus)) << "wait status " << nStatus;
    EXPECT_EQ(ReadAll(strErrorFile), "cannot write " + strPath + ": File too large");
    EXPECT_EQ(ReadAll(strPath), strOld);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"picture.png", "error.txt"}));
}

TEST(SafeFile, LinkStaysAndItsTargetGetsThePicture)
{
    CScratchDir dir;
    WriteOldPicture(dir.Path("target.png"));
    ASSERT_EQ(symlink("target.png", dir.Path("link.png").c_str()), 0);
    ASSERT_EQ(symlink("missing.png", dir.Path("dangling.png").c_str()), 0);
    std::string strError;
    ASSERT_TRUE(WriteNoise(dir.Path("link.png"), &strError)) << strError;
    ASSERT_TRUE(WriteNoise(dir.Path("dangling.png"), &strError)) << strError;
    for (const char* pszLink : {"link.png", "dangling.png"}) {
        struct stat st;
        ASSERT_EQ(lstat(dir.Path(pszLink).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << pszLink;
    }
    EXPECT_EQ(ReadAll(dir.Path("target.png")), ReadAll(dir.Path("missing.png")));
    EXPECT_TRUE(IsWholePng(ReadAll(dir.Path("missing.png"))));
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"target.png", "link.png", "dangling.png", "missing.png"}));
}

// A link to a full device: the device says why, and nothing is removed.
TEST(SafeFile, LinkToAFullDeviceStaysAndTheReasonIsTheSystems)
{
    CScratchDir dir;
    ASSERT_EQ(symlink("/dev/full", dir.Path("full.png").c_str()), 0);
    std::string strError;
    EXPECT_FALSE(WriteNoise(dir.Path("full.png"), &strError));
    EXPECT_EQ(strError, "cannot write " + dir.Path("full.png") + ": No space left on device");
    struct stat st;
    ASSERT_EQ(lstat(dir.Path("full.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(dir.Names(), std::set<std::string>{"full.png"});
}

// Things that are not regular files are written as streams or refused,
// never replaced or removed.
TEST(SafeFile, NonRegularTargetsAreStreamedOrRefusedNeverRemoved)
{
    CScratchDir dir;
    std::string strError;

    ASSERT_EQ(mkdir(dir.Path("adir").c_str(), 0755), 0);
    EXPECT_FALSE(WriteNoise(dir.Path("adir"), &strError));
    EXPECT_EQ(strError, "cannot write " + dir.Path("adir") + ": Is a directory");

    // A pipe streams the picture to its reader.
    ASSERT_EQ(mkfifo(dir.Path("pipe").c_str(), 0600), 0);
    const std::string strPipe = dir.Path("pipe"), strCopy = dir.Path("copy.png");
    const pid_t pidReader = fork();
    if (pidReader == 0) {
        WriteAll(strCopy, ReadAll(strPipe));
        _exit(0);
    }
    EXPECT_TRUE(WriteNoise(strPipe, &strError)) << strError;
    waitpid(pidReader, nullptr, 0);
    EXPECT_TRUE(IsWholePng(ReadAll(strCopy)));

    // A device node like /dev/full, where the system lets us make one.
    const bool bDevice = mknod(dir.Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    if (bDevice) {
        EXPECT_FALSE(WriteNoise(dir.Path("full"), &strError));
        EXPECT_EQ(strError, "cannot write " + dir.Path("full") + ": No space left on device");
    }

    for (const char* pszName : {"adir", "pipe", "full"}) {
        struct stat st;
        if (std::string(pszName) == "full" && !bDevice)
            continue;
        ASSERT_EQ(lstat(dir.Path(pszName).c_str(), &st), 0) << pszName << " was removed";
        EXPECT_FALSE(S_ISREG(st.st_mode)) << pszName << " was replaced";
    }
    rmdir(dir.Path("adir").c_str());
}

// A write that is killed part way: the path holds the old picture, or
// nothing when there was none. A signal the program can catch also takes
// the unfinished file away; SIGKILL cannot be caught, and leaves only a
// hidden file beside the path.
TEST(SafeFile, KilledWriteLeavesTheOldFileOrNothing)
{
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        for (bool bOld : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(nSignal)) + (bOld ? ", over an old picture" : ", a new file"));
            CScratchDir dir;
            const std::string strPath = dir.Path("picture.png");
            const std::string strOld = bOld ? WriteOldPicture(strPath) : "";
            const int nStatus = RunInChild([&] {
                CSafeFile::RemoveUnfinishedOnSignal();
                CSafeFile file;
                std::string strError;
                if (!file.Open(strPath.c_str(), &strError))
                    return false;
                // The start of a picture, flushed to the file, then the end.
                std::fputs("\x89PNG\r\n\x1a\n", file.Stream());
                std::fflush(file.Stream());
                std::raise(nSignal);
                return false;
            });
            ASSERT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == nSignal);
            const std::set<std::string> names = dir.Names();
            if (bOld)
                EXPECT_EQ(ReadAll(strPath), strOld);
            else
                EXPECT_EQ(names.count("picture.png"), 0u);
            for (const std::string& strName : names)
                if (strName != "picture.png") {
                    EXPECT_EQ(nSignal, SIGKILL) << strName << " was left behind";
                    EXPECT_EQ(strName.rfind(".picture.png.", 0), 0u) << strName;
                }
        }
    }
}

// A picture of one pixel, nColor, written as a new file: its path, or ""
// with *pError saying why.
std::string WriteNewDot(const std::string& strPath, uint32_t nColor, std::string* pError)
{
    std::string strNewPath;
    if (!WritePng(strPath.c_str(), &nColor, 1, 1, false, pError, nullptr, &strNewPath))
        return "";
    return strNewPath;
}

// The bytes a one-pixel picture of nColor has.
std::string DotBytes(uint32_t nColor)
{
    CScratchDir dir;
    std::string strError;
    EXPECT_TRUE(WritePng(dir.Path("dot.png").c_str(), &nColor, 1, 1, false, &strError)) << strError;
    return ReadAll(dir.Path("dot.png"));
}

// Claims names from a given way on, as a file system that lacks the ways
// before it; the usual ways again when a test ends.
class CClaimWays
{
public:
    explicit CClaimWays(CSafeFile::EClaimWay eWay) { CSafeFile::StartClaimsWith(eWay); }
    ~CClaimWays() { CSafeFile::StartClaimsWith(CSafeFile::EClaimWay::RenameNoReplace); }
};

struct CClaimWayCase
{
    CSafeFile::EClaimWay eWay;
    const char* pszName;
};
const CClaimWayCase theClaimWays[] = {
    {CSafeFile::EClaimWay::RenameNoReplace, "by a rename that refuses to replace"},
    {CSafeFile::EClaimWay::HardLink, "by a hard link"},
    {CSafeFile::EClaimWay::EmptyFile, "by an empty file made first"},
};

// A new file replaces nothing, whatever holds its name; it takes the first
// free numbered name, whichever way the file system lets it claim one.
TEST(SafeFile, NewFileTakesTheFirstFreeNameAndReplacesNothing)
{
    const struct
    {
        const char* pszTaken; // what holds the names before the write
        const char* pszName;  // the name asked for
        const char* pszGot;   // the name the file takes
    } cases[] = {
        {"", "shot.png", "shot.png"},
        {"file:shot.png", "shot.png", "shot-2.png"},
        {"link:shot.png", "shot.png", "shot-2.png"},
        {"dir:shot.png", "shot.png", "shot-2.png"},
        {"file:shot.png file:shot-2.png link:shot-3.png", "shot.png", "shot-4.png"},
        {"file:shot", "shot", "shot-2"},
        {"file:.hidden", ".hidden", ".hidden-2"},
        {"file:a.b.png", "a.b.png", "a.b-2.png"},
    };
    for (const CClaimWayCase& way : theClaimWays) {
        const CClaimWays claim(way.eWay);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.pszName) + ": " + c.pszTaken + " -> " + c.pszName);
            CScratchDir dir;
            std::set<std::string> expected{c.pszGot};
            std::istringstream taken(c.pszTaken);
            for (std::string strItem; taken >> strItem;) {
                const std::string strKind = strItem.substr(0, strItem.find(':'));
                const std::string strName = strItem.substr(strItem.find(':') + 1);
                expected.insert(strName);
                if (strKind == "file")
                    WriteAll(dir.Path(strName), "theirs");
                else if (strKind == "link")
                    ASSERT_EQ(symlink("nowhere", dir.Path(strName).c_str()), 0);
                else
                    ASSERT_EQ(mkdir(dir.Path(strName).c_str(), 0755), 0);
            }
            std::string strError;
            EXPECT_EQ(WriteNewDot(dir.Path(c.pszName), 0x123456, &strError), dir.Path(c.pszGot)) << strError;
            EXPECT_EQ(ReadAll(dir.Path(c.pszGot)), DotBytes(0x123456));
            EXPECT_EQ(dir.Names(), expected) << "something was replaced or left behind";
            for (const std::string& strName : expected) {
                struct stat st;
                ASSERT_EQ(lstat(dir.Path(strName).c_str(), &st), 0);
                if (S_ISREG(st.st_mode) && strName != c.pszGot) {
                    EXPECT_EQ(ReadAll(dir.Path(strName)), "theirs") << strName;
                }
                if (S_ISDIR(st.st_mode))
                    rmdir(dir.Path(strName).c_str());
            }
        }
    }
}

// Writers started in the same instant on the same name, as two viewers
// saving in the same second: every picture is kept, each under a name of
// its own.
TEST(SafeFile, RacingNewFilesEachKeepTheirOwnName)
{
    constexpr int kWriters = 8;
    for (const CClaimWayCase& way : theClaimWays) {
        SCOPED_TRACE(way.pszName);
        const CClaimWays claim(way.eWay);
        CScratchDir dir;
        int aGo[2];
        ASSERT_EQ(pipe(aGo), 0);
        std::vector<pid_t> writers;
        for (int i = 0; i < kWriters; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                close(aGo[1]);
                char c;
                if (read(aGo[0], &c, 1) != 0) // the end of the pipe is the start
                    _exit(2);
                std::string strError;
                const std::string strPath = WriteNewDot(dir.Path("race.png"), 0x010101u * (i + 1), &strError);
                WriteAll(dir.Path("result-" + std::to_string(i)), strPath.empty() ? "error: " + strError : strPath);
                _exit(0);
            }
            writers.push_back(pid);
        }
        close(aGo[0]);
        close(aGo[1]);
        for (pid_t pid : writers)
            waitpid(pid, nullptr, 0);
        std::set<std::string> paths;
        for (int i = 0; i < kWriters; ++i) {
            const std::string strPath = ReadAll(dir.Path("result-" + std::to_string(i)));
            ASSERT_EQ(strPath.rfind(dir.Path("race"), 0), 0u) << strPath;
            EXPECT_EQ(ReadAll(strPath), DotBytes(0x010101u * (i + 1))) << strPath << " is not writer " << i << "'s";
            paths.insert(strPath);
        }
        EXPECT_EQ(paths.size(), static_cast<size_t>(kWriters)) << "two writers were given the same name";
        EXPECT_EQ(dir.Names().size(), static_cast<size_t>(2 * kWriters)) << "a picture is missing or a file is left";
    }
}

// The hidden file a killed writer leaves is removed by the next write into
// the folder, once its process is gone and no one holds its lock; nothing
// else is touched.
TEST(SafeFile, NextWriteRemovesTheTemporaryFilesOfKilledWriters)
{
    CScratchDir dir;
    const pid_t pidGone = fork();
    if (pidGone == 0)
        _exit(0);
    waitpid(pidGone, nullptr, 0);
    const std::string strGone = std::to_string(pidGone);
    const std::string strLive = std::to_string(getppid());
    const std::string strOwn = std::to_string(getpid());

    const struct
    {
        std::string strName;
        bool bRemoved;
    } cases[] = {
        {".old.png." + strGone + "-0000002a.tmp", true},
        {".a.b.png." + strGone + "-ffffffff.tmp", true},
        {".old.png." + strLive + "-0000002a.tmp", false},    // its process runs
        {".old.png." + strOwn + "-0000002b.tmp", false},     // this process's own
        {".locked.png." + strGone + "-00000001.tmp", false}, // a writer whose pid is not ours to see
        {".old.png." + strGone + "-0000002.tmp", false},     // not a name of ours
        {"old.png." + strGone + "-0000002a.tmp", false},
        {".old.png." + strGone + "-0000002a.tmp~", false},
        {".old.png.x" + strGone + "-0000002a.tmp", false},
        {"." + strGone + "-0000002a.tmp", false},
        {"notes.txt", false},
    };
    for (const auto& c : cases)
        WriteAll(dir.Path(c.strName), "partial");
    const std::string strLinkName = ".link.png." + strGone + "-00000003.tmp";
    ASSERT_EQ(symlink("notes.txt", dir.Path(strLinkName).c_str()), 0);
    const int fdLocked = open(dir.Path(".locked.png." + strGone + "-00000001.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fdLocked, 0);
    ASSERT_EQ(flock(fdLocked, LOCK_EX), 0);

    std::string strError;
    ASSERT_TRUE(WriteNoise(dir.Path("new.png"), &strError)) << strError;
    close(fdLocked);

    std::set<std::string> expected{"new.png", strLinkName};
    for (const auto& c : cases)
        if (!c.bRemoved)
            expected.insert(c.strName);
    EXPECT_EQ(dir.Names(), expected);
    EXPECT_EQ(ReadAll(dir.Path("notes.txt")), "partial");
}

// Running out of memory anywhere in the encoding (the rows, the encoder's
// and the compressor's state) fails the write with "out of memory",
// leaves the old picture whole and every block given back.
TEST(SafeFile, OutOfMemoryWhileEncodingIsAFailureLikeAnyOther)
{
    CScratchDir dir;
    const std::string strPath = dir.Path("picture.png");
    const std::vector<uint32_t> pixels = Noise(64, 64);
    // A whole rewrite of the picture, counted.
    WriteOldPicture(strPath);
    long nTotal = 0;
    {
        CAllocProbe probe;
        std::string strError;
        ASSERT_TRUE(WritePng(strPath.c_str(), pixels.data(), 64, 64, false, &strError)) << strError;
        std::string().swap(strError);
        nTotal = probe.Allocations();
        EXPECT_EQ(probe.LiveBlocks(), 0);
    }
    const std::string strOld = WriteOldPicture(strPath);
    // The row buffer, the encoder's structures and zlib's state at least.
    ASSERT_GE(nTotal, 5);
    for (long k = 1; k <= nTotal; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(nTotal));
        char szError[512] = "";
        bool bWritten = true;
        bool bFailed = false;
        long nLive = 0;
        {
            CAllocProbe probe(k);
            std::string strError;
            bWritten = WritePng(strPath.c_str(), pixels.data(), 64, 64, false, &strError);
            // The message is the caller's to keep; it is counted out here.
            std::snprintf(szError, sizeof szError, "%s", strError.c_str());
            std::string().swap(strError);
            bFailed = probe.Failed();
            nLive = probe.LiveBlocks();
        }
        EXPECT_TRUE(bFailed);
        EXPECT_FALSE(bWritten);
        EXPECT_EQ(szError, "cannot write " + strPath + ": out of memory");
        EXPECT_EQ(nLive, 0);
        EXPECT_EQ(ReadAll(strPath), strOld);
        EXPECT_EQ(dir.Names(), std::set<std::string>{"picture.png"});
    }
}

} // namespace
