#include "app/viewer/viewer_status.h"

#include <cstdio>

// A middle dot between the parts, spliced into the formats.
#define VEXLOR_DOT " \xc2\xb7 "

const char* FormatViewerTitle(char* pszOut, size_t nSize, const char* pszFigure)
{
    std::snprintf(pszOut, nSize, "Vexlor \xe2\x80\x94 %s", pszFigure);
    return pszOut;
}

const char* FormatViewerStatus(char* pszOut, size_t nSize, const char* pszFigure, const CViewerStatus& status)
{
    // The axis the pointer's two planes share: z or w.
    const char cAxis = status.m_nPlane == 3 ? 'w' : 'z';
    // Two lines, each short enough for a small window: what turns and how
    // fast, then where the eye is.
    std::snprintf(pszOut, nSize,
                  "%s" VEXLOR_DOT "turning x%c %+.4f, y%c %+.4f, zw %+.4f rad/frame%s\n"
                  "eye %.2f" VEXLOR_DOT "range %.2f" VEXLOR_DOT "aperture %.3f" VEXLOR_DOT "4-D eye w %.2f",
                  pszFigure, cAxis, status.m_dRateX, cAxis, status.m_dRateY, status.m_dRateZW,
                  status.m_bPaused ? VEXLOR_DOT "paused" : "", static_cast<double>(status.m_fEyeDist),
                  static_cast<double>(status.m_fRange), static_cast<double>(status.m_fAperture),
                  static_cast<double>(status.m_fEyeW));
    return pszOut;
}

std::string ViewerTitle(const char* pszFigure)
{
    char szTitle[kViewerLineSize];
    return FormatViewerTitle(szTitle, sizeof szTitle, pszFigure);
}

std::string ViewerStatusLine(const char* pszFigure, const CViewerStatus& status)
{
    char szLine[kViewerLineSize];
    return FormatViewerStatus(szLine, sizeof szLine, pszFigure, status);
}
