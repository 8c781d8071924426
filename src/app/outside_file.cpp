/*
 * Opens and reads files named from outside the program, refusing anything but a regular file
 * within a size bound. OpenOutsideFile checks a path's kind and size before handing back a stdio
 * stream, and ReadOutsideFile builds on it, reading that stream whole while holding to the same
 * bound again as bytes arrive. Every refusal leaves one line in *pError that starts with the
 * action and the path's printable form; Fail and KindOf only shape those lines.
 */
#include "app/outside_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/quoted_text.h"

#if defined(_WIN32)
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Stores the reason and returns false, so a caller can fail and record why in one expression.
bool Fail(std::string* pError, const std::string& strWhy)
{
    *pError = strWhy;
    return false;
}

// What a file of another kind is, for a message.
const char* KindOf(mode_t nMode)
{
    // Block and character devices both read as "a device"; on Windows only folders and character
    // devices are told apart from the rest.
    if (S_ISDIR(nMode))
        return "a folder";
#if !defined(_WIN32)
    if (S_ISFIFO(nMode))
        return "a pipe";
    if (S_ISSOCK(nMode))
        return "a socket";
    if (S_ISBLK(nMode))
        return "a device";
#endif
    if (S_ISCHR(nMode))
        return "a device";
    return "not a regular file";
}

} // namespace

std::FILE* OpenOutsideFile(const std::string& strPath, uint64_t nMaxBytes, std::string* pError)
{
    // Every message below shows the path through PrintableText, made once here.
    const std::string strShown = PrintableText(strPath);
#if defined(_WIN32)
    struct _stat64 info;
    // Here kind and size are taken from the path before it is opened.
    if (_stat64(strPath.c_str(), &info) != 0) {
        Fail(pError, "cannot open " + strShown + ": " + std::strerror(errno));
        return nullptr;
    }
    if (!(info.st_mode & _S_IFREG)) {
        Fail(pError, "cannot open " + strShown + ": it is not a regular file");
        return nullptr;
    }
    std::FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (pFile == nullptr)
        Fail(pError, "cannot open " + strShown + ": " + std::strerror(errno));
    const uint64_t nSize = static_cast<uint64_t>(info.st_size);
#else
    // O_NONBLOCK: opening a FIFO with no writer, or a device that waits for
    // a carrier, returns at once; what it is is then asked of the open file
    // itself, so that nothing can be swapped in between.
    const int fd = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        Fail(pError, "cannot open " + strShown + ": " + std::strerror(errno));
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        Fail(pError, "cannot open " + strShown + ": " + std::strerror(errno));
        close(fd);
        return nullptr;
    }
    // The kind is asked of the open descriptor; each refusal from here on closes fd itself.
    if (!S_ISREG(info.st_mode)) {
        Fail(pError, "cannot open " + strShown + ": it is " + KindOf(info.st_mode) + ", not a file");
        close(fd);
        return nullptr;
    }
    // A regular file never waits; reads go on as usual.
    const int nFlags = fcntl(fd, F_GETFL);
    // If the flags cannot be read, the descriptor simply stays non-blocking.
    if (nFlags != -1)
        fcntl(fd, F_SETFL, nFlags & ~O_NONBLOCK);
    // On success the stream owns fd; fd is closed here only when fdopen fails.
    std::FILE* pFile = fdopen(fd, "rb");
    if (pFile == nullptr) {
        Fail(pError, "cannot open " + strShown + ": " + std::strerror(errno));
        close(fd);
        return nullptr;
    }
    const uint64_t nSize = static_cast<uint64_t>(info.st_size);
#endif
    // The bound uses the size seen at the stat: a 10000-byte file with nMaxBytes 8192 is closed
    // and refused here.
    if (pFile != nullptr && nSize > nMaxBytes) {
        std::fclose(pFile);
        Fail(pError, "cannot open " + strShown + ": it is " + std::to_string(nSize) + " bytes long, more than the " +
                         std::to_string(nMaxBytes) + " it may have");
        return nullptr;
    }
    return pFile;
}

bool ReadOutsideFile(const std::string& strPath, size_t nMaxBytes, std::string* pText, std::string* pError,
                     bool* pbMissing)
{
    // Whether the path is missing is asked apart from opening and ignores its own errors; it is
    // set even when the open below succeeds.
    if (pbMissing != nullptr) {
        std::error_code error;
        *pbMissing = std::filesystem::status(strPath, error).type() == std::filesystem::file_type::not_found;
    }
    std::FILE* pFile = OpenOutsideFile(strPath, nMaxBytes, pError);
    if (pFile == nullptr)
        return false;
    std::string strText;
    char aBuffer[4096];
    bool bOk = true;
    for (;;) {
        const size_t nRead = std::fread(aBuffer, 1, sizeof aBuffer, pFile);
        // Checked before appending, so strText never passes the bound: with nMaxBytes 5000, a
        // first read of 4096 passes and a second full read, making 8192, fails.
        if (strText.size() + nRead > nMaxBytes) {
            bOk = Fail(pError, "cannot read " + PrintableText(strPath) + ": it grew past the " +
                                   std::to_string(nMaxBytes) + " bytes it may have");
            break;
        }
        strText.append(aBuffer, nRead);
        // A read shorter than the buffer means end of file or an error; ferror tells which.
        if (nRead < sizeof aBuffer) {
            if (std::ferror(pFile))
                bOk = Fail(pError, "cannot read " + PrintableText(strPath) + ": " + std::strerror(errno));
            break;
        }
    }
    std::fclose(pFile);
    // On failure *pText is left as it was.
    if (bOk)
        *pText = std::move(strText);
    return bOk;
}
