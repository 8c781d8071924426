#pragma once

// A frame as strokes rather than pixels: each segment the frame drew, in
// the order it drew them (far to near), from one pixel position to another
// with the width and colour of its pen. A stroke's ends are pixel
// positions; the pixel (x, y) is the unit square whose centre is
// (x + 0.5, y + 0.5), as the line rasteriser has it. The vector pictures
// (SVG, PDF) are written from it, so that they show what the frame showed.

#include <cstdint>
#include <vector>

struct CStrokePen
{
    int m_nWidth;      // the pen's width in pixels; 0 and 1 draw one-pixel lines
    uint32_t m_nPixel; // 0x00RRGGBB
};

struct CStroke
{
    int m_nX0;
    int m_nY0;
    int m_nX1;
    int m_nY1;
    int m_nPen; // index into the list's pens
};

struct CStrokeList
{
    int m_nWidth = 0; // the picture's size in pixels
    int m_nHeight = 0;
    std::vector<CStrokePen> m_aPens; // one per run of strokes drawn with the same pen
    std::vector<CStroke> m_aStrokes; // in draw order: farthest first
};
