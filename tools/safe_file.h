#pragma once

// Writes a file so that its path never holds half of it. A regular file
// (new or old) is written to a new temporary file beside it, flushed to
// the disk and renamed over it only when complete: until then the path
// keeps what it held, and a failure removes only the temporary file. A
// symbolic link is followed, so the link stays and its target gets the new
// content. Character devices and pipes, and "-" for standard output, are
// written as streams and never removed; anything else that is not a
// regular file (a directory, a block device, a socket) is refused before
// anything is written.

#include <cstdio>
#include <string>

class CSafeFile
{
public:
    CSafeFile() = default;
    // Removes the temporary file of a write that was not committed.
    ~CSafeFile();
    CSafeFile(const CSafeFile&) = delete;
    CSafeFile& operator=(const CSafeFile&) = delete;

    // Opens pszPath for writing. Returns false with *pError ("cannot write
    // PATH: reason") when it cannot be written.
    bool Open(const char* pszPath, std::string* pError);
    // Where the content goes while the file is open.
    std::FILE* Stream() const { return m_pFile; }
    // Flushes everything to the disk and puts the new file in place.
    // Returns false with *pError giving the system's reason; the temporary
    // file is then gone and the path holds what it held before.
    bool Commit(std::string* pError);
    // Gives up the write: the temporary file is removed, the path untouched.
    void Abandon();
    // Remembers the system's reason for the first failed write to Stream().
    void NoteWriteError(int nErrno);

    // Makes SIGINT, SIGTERM and SIGHUP remove the temporary file of the
    // write in progress before the program ends as the signal asks.
    static void RemoveUnfinishedOnSignal();

private:
    bool Fail(const char* pszWhy, std::string* pError);
    bool OpenStream(int fd, std::string* pError);
    bool OpenTemporary(std::string strTarget, std::string* pError);

    std::string m_strPath;   // as the caller named it, for messages
    std::string m_strTarget; // the file the links lead to
    std::string m_strTemp;   // the temporary file; empty for a stream
    std::FILE* m_pFile = nullptr;
    bool m_bStdout = false;
    int m_nWriteErrno = 0;
};
