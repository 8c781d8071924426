// The browser's build has no cairo: it writes no PDF and says so.

#include <string>

#include "io/vector_files.h"

bool WritePdfFile(const char* pszPath, const CStrokeList& /*strokes*/, const char* /*pszView*/, std::string* pError,
                  std::string* /*pNewPath*/)
{
    *pError = std::string("cannot write ") + pszPath + ": this build writes no PDF (the desktop's vexlor-snap does)";
    return false;
}

bool FormatPdf(const CStrokeList& /*strokes*/, const char* /*pszView*/, std::string* /*pBytes*/, std::string* pError)
{
    *pError = "this build writes no PDF (the desktop's vexlor-snap does)";
    return false;
}
