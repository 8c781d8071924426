#include "render/edge_bins.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "base/verify.h"
#include "figures/mesh.h"
#include "gfx/gdi.h"
#include "gfx/stroke_list.h"
#include "render/camera.h"
#include "render/pens.h"

namespace {

// The band entries set aside when a figure is first drawn at a size: as
// many as its segments can ever need (each edge in every band), up to this
// many; only a frame that needs more than that grows the room to what it
// needs.
constexpr int64_t kEntriesSetAside = int64_t(1) << 21;

} // namespace

int CEdgeBins::BandOfRow(int64_t y, int nHeight, int nBands)
{
    // Band b starts at row floor(nHeight * b / nBands): row y lies in the
    // last band that starts at or above it.
    return static_cast<int>(((y + 1) * nBands - 1) / nHeight);
}

void CEdgeBins::SetAsideFor(int nEdges)
{
    m_nEdgesSetAside = std::max(m_nEdgesSetAside, nEdges);
}

void CEdgeBins::Reserve(int nEdges, int nHeight, int nBands)
{
    nEdges = std::max(nEdges, m_nEdgesSetAside);
    if (nHeight > m_nRowRoom) {
        m_pnBandOfRow.reset(new uint32_t[static_cast<size_t>(nHeight)]);
        m_nRowRoom = nHeight;
        m_nTableHeight = 0;
    }
    if (nEdges > m_nSegmentRoom) {
        m_pSegments.reset(new CBinnedSegment[static_cast<size_t>(nEdges)]);
        m_pListSegments.reset(new CBandSegment[static_cast<size_t>(nEdges)]);
        m_nSegmentRoom = nEdges;
    }
    // A run a segment at most, and the context's own pen's before them:
    // a list of no edge has that one run too.
    if (nEdges + 1 > m_nPenRunRoom) {
        m_pPenRuns.reset(new CPenRun[static_cast<size_t>(nEdges) + 1]);
        m_nPenRunRoom = nEdges + 1;
    }
    if (nBands + 1 > m_nBandRoom) {
        m_pnBandStart.reset(new uint32_t[static_cast<size_t>(nBands) + 1]);
        m_nBandRoom = nBands + 1;
    }
    const int64_t nEntries = std::min(int64_t(nEdges) * nBands, kEntriesSetAside);
    if (nEntries > m_nEntryRoom) {
        // Not zero-filled: the pages a frame never reaches are never
        // touched.
        m_pEntries.reset(new CBandSegment[static_cast<size_t>(nEntries)]);
        m_nEntryRoom = nEntries;
    }
}

namespace {

// a + b, saturated to an int, as a screen point adds the centre to an
// offset.
inline int SaturatedSum(int a, int b)
{
    const int64_t s = int64_t{a} + b;
    return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : static_cast<int>(s);
}

} // namespace

void CEdgeBins::Bin(const CFigure& figure, int nWidth, int nHeight, int nBands, int& nLastPenKey)
{
    VEXLOR_VERIFY(nWidth >= 1 && nHeight >= 1 && nBands >= 1 && nBands <= nHeight,
                  "a frame's bands must split a target of at least one pixel");
    Reserve(figure.m_nEdges, nHeight, nBands);
    if (m_nTableHeight != nHeight || m_nTableBands != nBands) {
        for (int y = 0; y < nHeight; ++y)
            m_pnBandOfRow[y] = static_cast<uint32_t>(BandOfRow(y, nHeight, nBands));
        m_nTableHeight = nHeight;
        m_nTableBands = nBands;
    }

    // First the list's segments as they come, with the pen each is drawn
    // with: the last pen of the table that a device context took on the
    // way through the list (a missing pen is not taken, and the context
    // keeps the one it has), or its own. The walk from edge to edge is a
    // chain of loads; nothing in it waits on the vertices' loads, so those
    // of many edges are under way at once.
    nLastPenKey = -1;
    CPen* pPen = nullptr;
    int nEdges = 0;
    // Until a table pen is taken the context draws with its own: black,
    // one pixel.
    m_nPenRuns = 0;
    m_pPenRuns[m_nPenRuns++] = CPenRun{0, 0, 0};
    // The key follows from the depth and the colour alone, and the edges a
    // vertex queued share its depth: it is worked out only when either
    // differs from the edge before's.
    uint32_t nLastDepthBits = 0;
    int nLastColor = -1;
    for (const CEdge* e = figure.m_pDrawList; e; e = e->m_pNext) {
        uint32_t nDepthBits;
        std::memcpy(&nDepthBits, &e->m_fDepth, sizeof nDepthBits);
        const int nKey =
            nDepthBits == nLastDepthBits && e->m_nColor == nLastColor ? nLastPenKey : PenKey(e->m_fDepth, e->m_nColor);
        nLastDepthBits = nDepthBits;
        nLastColor = e->m_nColor;
        if (nKey != nLastPenKey) {
            VEXLOR_VERIFY(nKey >= 0 && (nKey >> 8) < kPenSchemes && (nKey & 0xFF) < kPenSteps,
                          "a pen key must name a pen of the table");
            CPen* const pTablePen = thePenTable[nKey >> 8][nKey & 0xFF];
            if (pTablePen != nullptr && pTablePen->IsCreated() && pTablePen != pPen) {
                pPen = pTablePen;
                // A run's pen replaces one that drew nothing yet.
                if (m_pPenRuns[m_nPenRuns - 1].m_nFirst == nEdges)
                    --m_nPenRuns;
                m_pPenRuns[m_nPenRuns++] = CPenRun{nEdges, pPen->Width(), pPen->Pixel()};
            }
            nLastPenKey = nKey;
        }
        VEXLOR_VERIFY(nEdges < m_nSegmentRoom, "a draw list holds each edge of its figure at most once");
        CBandSegment& segment = m_pListSegments[nEdges++];
        segment.m_nX0 = e->m_pFrom->m_ptScreen.x;
        segment.m_nY0 = e->m_pFrom->m_ptScreen.y;
        segment.m_nX1 = e->m_pTo->m_ptScreen.x;
        segment.m_nY1 = e->m_pTo->m_ptScreen.y;
        segment.m_pPen = pPen;
    }

    // Then, in one sweep, the segments that can touch the target kept (in
    // their order), each with its screen points and its bands, and each
    // band's count.
    uint32_t* const pnCount = m_pnBandStart.get();
    std::fill(pnCount, pnCount + nBands + 1, 0u);
    const int nCenterX = theCamera.m_ptCenter.x, nCenterY = theCamera.m_ptCenter.y;
    int nSegments = 0;
    m_nListSegments = nEdges;
    m_nListWidth = nWidth;
    m_nListHeight = nHeight;
    m_nListCenterX = nCenterX;
    m_nListCenterY = nCenterY;
    for (int n = 0; n < nEdges; ++n) {
        CBandSegment segment = m_pListSegments[n];
        segment.m_nX0 = SaturatedSum(segment.m_nX0, nCenterX);
        segment.m_nY0 = SaturatedSum(segment.m_nY0, nCenterY);
        segment.m_nX1 = SaturatedSum(segment.m_nX1, nCenterX);
        segment.m_nY1 = SaturatedSum(segment.m_nY1, nCenterY);
        // A wide pen reaches width / 2 rows and columns beyond the
        // segment's ends; a one-pixel line stays between them.
        const int nPenWidth = segment.m_pPen != nullptr ? segment.m_pPen->Width() : 1;
        const int64_t nReach = nPenWidth > 1 ? nPenWidth / 2 : 0;
        const int64_t nTop = std::max<int64_t>(int64_t(std::min(segment.m_nY0, segment.m_nY1)) - nReach, 0);
        const int64_t nBottom =
            std::min<int64_t>(int64_t(std::max(segment.m_nY0, segment.m_nY1)) + nReach, nHeight - 1);
        const int64_t nLeft = std::max<int64_t>(int64_t(std::min(segment.m_nX0, segment.m_nX1)) - nReach, 0);
        const int64_t nRight = std::min<int64_t>(int64_t(std::max(segment.m_nX0, segment.m_nX1)) + nReach, nWidth - 1);
        if (nTop > nBottom || nLeft > nRight)
            continue; // wholly off the target
        const int nFirstBand = static_cast<int>(m_pnBandOfRow[nTop]);
        const int nLastBand = static_cast<int>(m_pnBandOfRow[nBottom]);
        m_pSegments[nSegments++] = CBinnedSegment{segment, nFirstBand, nLastBand};
        for (int b = nFirstBand; b <= nLastBand; ++b)
            ++pnCount[b];
    }
    m_nSegments = nSegments;

    // Each band's count becomes the end of its entries; then, filling from
    // the last segment back, each band's end moves down to its start and
    // its segments stay in draw order.
    uint64_t nTotal = 0;
    for (int b = 0; b < nBands; ++b) {
        nTotal += pnCount[b];
        VEXLOR_VERIFY(nTotal <= UINT32_MAX, "a frame's band entries must be counted in 32 bits");
        pnCount[b] = static_cast<uint32_t>(nTotal);
    }
    pnCount[nBands] = static_cast<uint32_t>(nTotal);
    if (int64_t(nTotal) > m_nEntryRoom) {
        m_pEntries.reset(new CBandSegment[static_cast<size_t>(nTotal)]);
        m_nEntryRoom = static_cast<int64_t>(nTotal);
    }
    CBandSegment* const pEntries = m_pEntries.get();
    for (int n = nSegments - 1; n >= 0; --n) {
        const CBinnedSegment& binned = m_pSegments[n];
        for (int b = binned.m_nFirstBand; b <= binned.m_nLastBand; ++b)
            pEntries[--pnCount[b]] = binned.m_segment;
    }
}

void CEdgeBins::Forget(int nWidth, int nHeight)
{
    m_nListSegments = 0;
    m_nPenRuns = 0;
    m_nListWidth = nWidth;
    m_nListHeight = nHeight;
}

void CEdgeBins::TakeStrokes(CStrokeList* pStrokes) const
{
    pStrokes->m_nWidth = m_nListWidth;
    pStrokes->m_nHeight = m_nListHeight;
    pStrokes->m_aPens.clear();
    pStrokes->m_aStrokes.clear();
    pStrokes->m_aStrokes.reserve(static_cast<size_t>(m_nListSegments));
    pStrokes->m_aPens.reserve(static_cast<size_t>(m_nPenRuns));
    int nRun = 0;
    for (int n = 0; n < m_nListSegments; ++n) {
        while (nRun < m_nPenRuns && m_pPenRuns[nRun].m_nFirst <= n) {
            pStrokes->m_aPens.push_back(CStrokePen{m_pPenRuns[nRun].m_nWidth, m_pPenRuns[nRun].m_nPixel});
            ++nRun;
        }
        const CBandSegment& segment = m_pListSegments[n];
        pStrokes->m_aStrokes.push_back(
            CStroke{SaturatedSum(segment.m_nX0, m_nListCenterX), SaturatedSum(segment.m_nY0, m_nListCenterY),
                    SaturatedSum(segment.m_nX1, m_nListCenterX), SaturatedSum(segment.m_nY1, m_nListCenterY),
                    static_cast<int>(pStrokes->m_aPens.size()) - 1});
    }
}
