#pragma once

// A frame's draw list sorted by the bands of rows it touches, once per
// frame, so that each band walks only the segments that can reach its rows
// rather than the whole list. Each segment is taken down with what drawing
// it needs (its two screen points and the pen the list has selected by
// then), and every band gets its segments in draw order, one array for all
// bands (offsets per band, then the segments, a segment that spans several
// bands once in each): a band draws its segments with exactly the writes,
// in exactly the order, the whole list drawn in that band would give, and
// reads them one after the other.
//
// The room grows only: it is sized for the largest figure and band count
// drawn so far, so a frame of a figure already drawn at that size
// allocates nothing.

#include <cstdint>
#include <memory>

class CFigure;
class CPen;
struct CStrokeList;

// One segment of the draw list as a band draws it: MoveTo (x0, y0), LineTo
// (x1, y1) with m_pPen, or with a device context's own pen while m_pPen is
// null (no pen of the table selected yet).
struct CBandSegment
{
    int m_nX0;
    int m_nY0;
    int m_nX1;
    int m_nY1;
    CPen* m_pPen;
};

class CEdgeBins
{
public:
    // Takes down figure's draw list as it stands for a target nWidth x
    // nHeight drawn in nBands bands (band b holds the rows from
    // nHeight * b / nBands up to nHeight * (b + 1) / nBands), leaving out
    // the segments that can touch no pixel of it. nLastPenKey gets the key
    // of the table pen the list ends with, as CFigure::DrawList leaves it
    // (-1 for an empty list). nWidth, nHeight and nBands are at least 1.
    void Bin(const CFigure& figure, int nWidth, int nHeight, int nBands, int& nLastPenKey);

    // Sets room aside for figures of up to nEdges edges, so that the first
    // frame of each of them allocates nothing (the catalogue does this for
    // its largest). Room already there is kept.
    void SetAsideFor(int nEdges);

    // The band of row y (0 <= y < nHeight) among nBands over nHeight rows.
    static int BandOfRow(int64_t y, int nHeight, int nBands);

    // The segments of band nBand, in draw order.
    const CBandSegment* BandBegin(int nBand) const { return m_pEntries.get() + m_pnBandStart[nBand]; }
    const CBandSegment* BandEnd(int nBand) const { return m_pEntries.get() + m_pnBandStart[nBand + 1]; }
    // How many segments of the last list binned can touch the target.
    int Segments() const { return m_nSegments; }

    // The last list binned as the frame drew it, every segment in draw
    // order with its pen's width and colour as they were then (the pens
    // may have been made anew since), for the vector pictures: taken from
    // the very walk the bands draw from, so that they show what the
    // bitmap shows. Forget leaves an empty list for a frame that drew no
    // figure.
    void TakeStrokes(CStrokeList* pStrokes) const;
    void Forget(int nWidth, int nHeight);

private:
    // A segment of the list while it is binned: its rows lie within the
    // bands m_nFirstBand to m_nLastBand.
    struct CBinnedSegment
    {
        CBandSegment m_segment;
        int m_nFirstBand;
        int m_nLastBand;
    };

    // Makes room for nEdges segments in nBands bands over nHeight rows,
    // keeping what is there when it is large enough already.
    void Reserve(int nEdges, int nHeight, int nBands);

    // A run of the list's segments drawn with one pen, from m_nFirst on.
    struct CPenRun
    {
        int m_nFirst;
        int m_nWidth;
        uint32_t m_nPixel;
    };

    // The list's segments as the walk took them down (offsets from the
    // centre), kept until the next frame for TakeStrokes.
    std::unique_ptr<CBandSegment[]> m_pListSegments;
    int m_nListSegments = 0;
    // The pens of the list's runs, as many as the list has segments at most.
    std::unique_ptr<CPenRun[]> m_pPenRuns;
    int64_t m_nPenRunRoom = 0;
    int m_nPenRuns = 0;
    int m_nListWidth = 0;
    int m_nListHeight = 0;
    int m_nListCenterX = 0;
    int m_nListCenterY = 0;
    std::unique_ptr<CBinnedSegment[]> m_pSegments;
    // Per band its first entry, and the end of the last band's.
    std::unique_ptr<uint32_t[]> m_pnBandStart;
    // Every band's segments, one band after the other.
    std::unique_ptr<CBandSegment[]> m_pEntries;
    // The band of each row, for m_nTableHeight rows in m_nTableBands bands.
    std::unique_ptr<uint32_t[]> m_pnBandOfRow;
    int m_nTableHeight = 0;
    int m_nTableBands = 0;
    int64_t m_nRowRoom = 0;
    int64_t m_nSegmentRoom = 0;
    int64_t m_nBandRoom = 0;
    int64_t m_nEntryRoom = 0;
    int m_nSegments = 0;
    // The fewest edges the room is made for (SetAsideFor).
    int m_nEdgesSetAside = 0;
};
