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
//
// A file opened with OpenNew never replaces anything: the finished file
// takes its name only if the name is free at that instant (a file that
// appears there meanwhile, from another program, keeps it), else the first
// free of NAME-2.EXT, NAME-3.EXT and so on.
//
// The temporary file is ".NAME.PID-SERIAL.tmp" and holds a lock while it is
// written. One that a killed process left behind is removed by the next
// write into the same folder: when its process no longer runs and no one
// holds its lock.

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
    // Opens a new file to be named pszPath or, when that is taken at the
    // commit, PATH-2.EXT and so on. False with *pError as Open.
    bool OpenNew(const char* pszPath, std::string* pError);
    // Where the content goes while the file is open.
    std::FILE* Stream() const { return m_pFile; }
    // Flushes everything to the disk and puts the new file in place.
    // Returns false with *pError giving the system's reason; the temporary
    // file is then gone and the path holds what it held before.
    bool Commit(std::string* pError);
    // The path the committed file has: the one opened, or for OpenNew the
    // free name it took. Taking it needs no memory.
    void TakeCommittedPath(std::string* pPath) { pPath->swap(m_strCommitted); }
    // Gives up the write: the temporary file is removed, the path untouched.
    void Abandon();
    // Remembers the system's reason for the first failed write to Stream().
    void NoteWriteError(int nErrno);

    // Makes SIGINT, SIGTERM and SIGHUP remove the temporary file of the
    // write in progress before the program ends as the signal asks.
    static void RemoveUnfinishedOnSignal();
    // The ways a new file claims its name, each tried when the file system
    // lacks the one before: a rename that refuses to replace, a hard link,
    // and an empty file made only where no file is, then replaced.
    enum class EClaimWay
    {
        RenameNoReplace,
        HardLink,
        EmptyFile
    };
    // Skips the ways before eWay, as a file system that lacks them would;
    // for tests of each way.
    static void StartClaimsWith(EClaimWay eWay);

private:
    bool Fail(const char* pszWhy, std::string* pError);
    bool OpenStream(int fd, std::string* pError);
    bool OpenTemporary(std::string strTarget, bool bReplacing, std::string* pError);
    // Gives the finished temporary file the first free of the names
    // OpenNew promises; 0 or the system's reason.
    int ClaimFreeName();

    std::string m_strPath;   // as the caller named it, for messages
    std::string m_strTarget; // the file the links lead to
    std::string m_strTemp;   // the temporary file; empty for a stream
    std::string m_strCommitted;
    bool m_bNewName = false; // opened by OpenNew
    std::FILE* m_pFile = nullptr;
    bool m_bStdout = false;
    int m_nWriteErrno = 0;
};
