#pragma once

// The rasteriser under the device contexts: thin lines, wide lines and
// rectangle fills into a plain block of 32-bit pixels. Every routine clips
// to the block before it steps, with 64-bit (and, for wide lines far from
// the origin, 128-bit) integer arithmetic, so any 32-bit coordinates are
// safe, nothing lands outside the block, and the work done follows the
// visible part of a shape rather than its length. The pixels a routine
// draws inside the block are exactly those it would draw into a block large
// enough to hold the whole shape.

#include <climits>
#include <cstdint>

// Pixels m_nWidth x m_nHeight, row-major, top row first, 0x00RRGGBB.
// Drawing lands only in the rows m_nTop <= y < m_nBottom (a band; by
// default every row). When m_pDrawnLeft and m_pDrawnRight are given (one
// entry per row), every pixel written widens its row's drawn span
// [left, right] to cover it.
struct CRasterTarget
{
    uint32_t* m_pPixels = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nTop = 0;
    int m_nBottom = INT32_MAX;
    int32_t* m_pDrawnLeft = nullptr;
    int32_t* m_pDrawnRight = nullptr;

    int RowBegin() const { return m_nTop > 0 ? m_nTop : 0; }
    int RowEnd() const { return m_nBottom < m_nHeight ? m_nBottom : m_nHeight; }
    bool IsEmpty() const
    {
        return m_pPixels == nullptr || m_nWidth <= 0 || m_nHeight <= 0 || RowBegin() >= RowEnd();
    }
    // Widens row y's drawn span to cover the columns [xFirst, xLast].
    void MarkDrawn(int64_t y, int64_t xFirst, int64_t xLast) const
    {
        if (m_pDrawnLeft == nullptr)
            return;
        if (xFirst < m_pDrawnLeft[y])
            m_pDrawnLeft[y] = static_cast<int32_t>(xFirst);
        if (xLast > m_pDrawnRight[y])
            m_pDrawnRight[y] = static_cast<int32_t>(xLast);
    }
};

// A one-pixel line from (x0, y0) towards (x1, y1), leaving out (x1, y1).
// It takes max(|dx|, |dy|) steps along the major axis (x when |dx| >= |dy|);
// at step i the minor offset is i * minor / major rounded to the nearest
// integer, an exact half rounding away from the start point. A line of
// length zero draws nothing: its only pixel is its last.
void RasterThinLine(const CRasterTarget& target, int x0, int y0, int x1, int y1, uint32_t nPixel);

// Every pixel whose centre lies within nWidth / 2 (inclusive) of the segment
// between the centres of (x0, y0) and (x1, y1): a capsule with round ends;
// a segment of length zero gives a disc. Meant for nWidth >= 2.
void RasterWideLine(const CRasterTarget& target, int x0, int y0, int x1, int y1, int nWidth, uint32_t nPixel);

// The pixels with left <= x < right and top <= y < bottom.
void RasterFillRect(const CRasterTarget& target, int left, int top, int right, int bottom, uint32_t nPixel);
