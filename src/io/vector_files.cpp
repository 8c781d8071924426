/*
 * Writes bytes held in memory through CSafeFile, which either replaces pszPath or, when pNewPath
 * is given, opens a file under a free name. WriteSvgFile builds the SVG text with FormatSvg and
 * hands it to WriteWholeFile; Commit reports any write error noted before it.
 */
#include "io/vector_files.h"

#include <cerrno>
#include <cstdio>
#include <new>

#include "io/safe_file.h"
#include "io/svg_picture.h"

bool WriteWholeFile(const char* pszPath, const std::string& strBytes, std::string* pError, std::string* pNewPath)
{
    CSafeFile file;
    if (!(pNewPath != nullptr ? file.OpenNew(pszPath, pError) : file.Open(pszPath, pError)))
        return false;
    // errno is cleared so that a short write which sets no errno is still reported, as EIO.
    errno = 0;
    if (std::fwrite(strBytes.data(), 1, strBytes.size(), file.Stream()) != strBytes.size())
        file.NoteWriteError(errno != 0 ? errno : EIO);
    if (!file.Commit(pError))
        return false;
    if (pNewPath != nullptr)
        file.TakeCommittedPath(pNewPath);
    return true;
}

bool WriteSvgFile(const char* pszPath, const CStrokeList& strokes, const char* pszView, std::string* pError,
                  std::string* pNewPath)
{
    try {
        return WriteWholeFile(pszPath, FormatSvg(strokes, pszView), pError, pNewPath);
    } catch (const std::bad_alloc&) {
        *pError = std::string("cannot write ") + pszPath + ": out of memory";
        return false;
    }
}
