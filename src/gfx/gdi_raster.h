#pragma once

// The rasteriser under the device contexts: thin lines, wide lines and
// rectangle fills into a plain block of 32-bit pixels. Every routine clips
// to the block before it steps, with 64-bit (and, for wide lines far from
// the origin, 128-bit) integer arithmetic, so any 32-bit coordinates are
// safe, nothing lands outside the block, and the work done follows the
// visible part of a shape rather than its length. The pixels a routine
// draws inside the block are exactly those it would draw into a block large
// enough to hold the whole shape.

#include <algorithm>
#include <climits>
#include <cstdint>

// The drawn tiles of a row: the row split into at most 64 column tiles of
// 2^shift pixels each (the last one may reach past the row's end), bit k of
// the row's word set when a pixel of columns [k << shift, (k + 1) << shift)
// may be other than black. A clear or a copy then skips the tiles where a
// row is black, which for a wire frame is most of each row even between
// its leftmost and rightmost pixels.

// The smallest shift that splits nWidth columns into at most 64 tiles.
inline int TileShiftFor(int nWidth)
{
    int nShift = 0;
    while (nWidth > 0 && ((nWidth - 1) >> nShift) >= 64)
        ++nShift;
    return nShift;
}

// The bits of tiles nFirst..nLast, 0 <= nFirst <= nLast <= 63.
inline uint64_t TileRun(int64_t nFirst, int64_t nLast)
{
    return (~uint64_t(0) << nFirst) & (~uint64_t(0) >> (63 - nLast));
}

// The tiles that lie wholly inside the columns [xFirst, xLast] of a row
// nWidth pixels wide (the last tile counts as whole when the columns reach
// the row's end); 0 <= xFirst <= xLast < nWidth.
inline uint64_t TilesCovered(int64_t xFirst, int64_t xLast, int nWidth, int nShift)
{
    const int64_t nFirst = (xFirst + (int64_t(1) << nShift) - 1) >> nShift;
    const int64_t nLast = xLast == nWidth - 1 ? xLast >> nShift : ((xLast + 1) >> nShift) - 1;
    return nFirst <= nLast ? TileRun(nFirst, nLast) : 0;
}

// The lowest and the highest tile of nTiles, which is not 0.
inline int LowestTile(uint64_t nTiles)
{
    return __builtin_ctzll(nTiles);
}

inline int HighestTile(uint64_t nTiles)
{
    return 63 - __builtin_clzll(nTiles);
}

// The columns from the first of the lowest tile to the last of the highest
// one (at most nLast): the span that holds every drawn pixel of a row;
// nTiles is not 0.
inline void SpanOfTiles(uint64_t nTiles, int nShift, int64_t nLast, int64_t& nSpanLeft, int64_t& nSpanRight)
{
    nSpanLeft = int64_t(LowestTile(nTiles)) << nShift;
    nSpanRight = std::min(((int64_t(HighestTile(nTiles)) + 1) << nShift) - 1, nLast);
}

// Calls f(l, r) for the columns of a row to black or copy, given its tiles
// to black or copy, nTiles (not 0): each run of adjacent tiles in nTiles,
// or all from the first to the last, clipped to [xFirst, xLast], which
// every tile of nTiles must reach.
template <typename F>
void ForEachRun(uint64_t nTiles, int nShift, int64_t xFirst, int64_t xLast, F f)
{
    // Where at least half the tiles from the first drawn one to the last
    // are drawn, one memset or memcpy over all of them costs less than one
    // per run: a long one writes whole cache lines without reading them
    // first, short ones read every line they write (measured on the dense
    // figures' frames). The tiles between the runs are black in both.
    const int nLow = LowestTile(nTiles), nHigh = HighestTile(nTiles);
    if (2 * __builtin_popcountll(nTiles) >= nHigh - nLow + 1)
        nTiles = TileRun(nLow, nHigh);
    while (nTiles != 0) {
        // Adding the lowest set bit carries through the lowest run and
        // clears it (a run up to bit 63 carries out of the word).
        const uint64_t nRun = nTiles & ~(nTiles + (nTiles & (~nTiles + 1)));
        nTiles ^= nRun;
        int64_t l, r;
        SpanOfTiles(nRun, nShift, xLast, l, r);
        f(std::max(l, xFirst), r);
    }
}

// Pixels m_nWidth x m_nHeight, row-major, top row first, 0x00RRGGBB.
// Drawing lands only in the rows m_nTop <= y < m_nBottom (a band; by
// default every row). When m_pDrawnTiles is given (one word per row, tiles
// of 2^m_nTileShift columns), every pixel written sets its tile's bit in its
// row's word; a band writes only its own rows' words.
struct CRasterTarget
{
    uint32_t* m_pPixels = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nTop = 0;
    int m_nBottom = INT32_MAX;
    uint64_t* m_pDrawnTiles = nullptr;
    int m_nTileShift = 0;

    int RowBegin() const { return m_nTop > 0 ? m_nTop : 0; }
    int RowEnd() const { return m_nBottom < m_nHeight ? m_nBottom : m_nHeight; }
    bool IsEmpty() const { return m_pPixels == nullptr || m_nWidth <= 0 || m_nHeight <= 0 || RowBegin() >= RowEnd(); }
    // Marks the tiles of the columns [xFirst, xLast] of row y as drawn;
    // 0 <= xFirst <= xLast < m_nWidth.
    void MarkDrawn(int64_t y, int64_t xFirst, int64_t xLast) const
    {
        if (m_pDrawnTiles != nullptr)
            m_pDrawnTiles[y] |= TileRun(xFirst >> m_nTileShift, xLast >> m_nTileShift);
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

// Half the span of a disc of diameter nWidth in the row v from its centre,
// 0 <= v <= nWidth / 2: the largest s with 4 * (s*s + v*v) <= nWidth^2.
// DiscHalfSpanComputed works it out; DiscHalfSpan is what the wide line
// reads, from a table built once for pens up to kDiscWidestCached wide.
constexpr int kDiscWidestCached = 64;
int64_t DiscHalfSpanComputed(int64_t nWidth, int64_t v);
int64_t DiscHalfSpan(int64_t nWidth, int64_t v);

// The pixels with left <= x < right and top <= y < bottom.
void RasterFillRect(const CRasterTarget& target, int left, int top, int right, int bottom, uint32_t nPixel);
