#pragma once

// What the viewer says about the picture in words: the window's title, and
// the status line shown over the picture (I key). Both take the figure's
// name from the caller, so any window that shows a figure, of the twelve or
// of another family, words its state the same way. They write into the
// caller's buffer, so that a frame which words them takes no memory.

#include <cstddef>
#include <string>

// The values the status line shows.
struct CViewerStatus
{
    double m_dRateX;  // radians a frame, plane (x, k)
    double m_dRateY;  // radians a frame, plane (y, k)
    double m_dRateZW; // radians a frame, plane (z, w)
    int m_nPlane;     // k: 2 for z, 3 for w
    float m_fEyeDist;
    float m_fRange;
    float m_fAperture;
    float m_fEyeW;
    bool m_bPaused;
};

// Room enough for either line with any figure's name.
constexpr size_t kViewerLineSize = 320;

// "Vexlor — 600-cell", cut to fit nSize bytes; returns pszOut.
const char* FormatViewerTitle(char* pszOut, size_t nSize, const char* pszFigure);

// Two lines: the figure, the speeds with their planes and whether the
// turning is paused; then the 3-D eye's distance, the range, the aperture
// and the 4-D eye. Cut to fit nSize bytes. Returns pszOut.
const char* FormatViewerStatus(char* pszOut, size_t nSize, const char* pszFigure, const CViewerStatus& status);

// The same as strings.
std::string ViewerTitle(const char* pszFigure);
std::string ViewerStatusLine(const char* pszFigure, const CViewerStatus& status);
