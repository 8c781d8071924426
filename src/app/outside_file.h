#pragma once

// Files the viewer reads from outside (a picture named on the command line,
// the user's user-dirs.dirs): only regular files, opened without waiting,
// and never more of one than its purpose needs. A FIFO with no writer, a
// device such as /dev/zero, a folder or a file far larger than any the
// program means to read is refused at once with one line, instead of
// holding the program (and Escape) or filling its memory.

#include <cstdint>
#include <cstdio>
#include <string>

// Opens strPath for reading when it is a regular file of at most nMaxBytes
// (links followed); null with *pError saying in one line why not: no such
// file, a folder, a pipe, a device, too large. The caller closes it.
std::FILE* OpenOutsideFile(const std::string& strPath, uint64_t nMaxBytes, std::string* pError);

// The whole of a regular file of at most nMaxBytes, read as OpenOutsideFile
// opens it; a file that grows past the bound while it is read is refused
// too. *pbMissing tells (when not null) that there is no such file at all.
bool ReadOutsideFile(const std::string& strPath, size_t nMaxBytes, std::string* pText, std::string* pError,
                     bool* pbMissing = nullptr);
