#include "render/frame_bands.h"

#include <algorithm>

#include "base/verify.h"
#include "figures/mesh.h"
#include "gfx/gdi.h"
#include "render/band_pool.h"
#include "render/edge_bins.h"

namespace {

struct CBandJob
{
    CBitmap* m_pBitmap;
    CBitmap* m_pWindowPixels; // null: nothing to copy to
    CRect m_rcClear;
    // The figure's segments by band; null for a frame with nothing drawn.
    const CEdgeBins* m_pBins;
    int m_nHeight;
    // The bounds of what each thread's copies changed in the window.
    CRect m_arcCopied[CBandPool::kMaxThreads];
};

// The bounds of what copying the rows nTop <= y < nBottom of bitmap to the
// same place in the window's pixels may change: per row, the drawn spans
// of both, since each row is black outside its span.
CRect CopyBounds(const CBitmap& bitmap, const CBitmap& window, int nTop, int nBottom)
{
    const int nRight = std::min(bitmap.Width(), window.Width()) - 1;
    nBottom = std::min(nBottom, std::min(bitmap.Height(), window.Height()));
    // The bounds of the rows' spans, gathered as four numbers rather than a
    // rectangle joined per row.
    int nBoundsLeft = nRight + 1, nBoundsRight = -1, nBoundsTop = nBottom, nBoundsBottom = nTop;
    for (int y = nTop; y < nBottom; ++y) {
        int nLeft = 0, nRightDrawn = -1;
        int l = nRight + 1, r = -1;
        if (bitmap.DrawnSpan(y, nLeft, nRightDrawn)) {
            l = std::min(l, nLeft);
            r = std::max(r, nRightDrawn);
        }
        if (window.DrawnSpan(y, nLeft, nRightDrawn)) {
            l = std::min(l, nLeft);
            r = std::max(r, nRightDrawn);
        }
        r = std::min(r, nRight);
        if (l <= r) {
            nBoundsLeft = std::min(nBoundsLeft, l);
            nBoundsRight = std::max(nBoundsRight, r);
            nBoundsTop = std::min(nBoundsTop, y);
            nBoundsBottom = y + 1;
        }
    }
    if (nBoundsLeft > nBoundsRight)
        return CRect();
    return CRect(nBoundsLeft, nBoundsTop, nBoundsRight + 1, nBoundsBottom);
}

// The segments of the draw list that reach the band's rows, in draw order,
// each with the pen the whole list would have selected by then: the band's
// pixels get the writes of the whole list, less those clipped away.
void DrawBandSegments(CDC& dc, const CEdgeBins& bins, int nBand)
{
    const CPen* pSelected = nullptr; // the context's own pen
    const CBandSegment* const pEnd = bins.BandEnd(nBand);
    for (const CBandSegment* pSegment = bins.BandBegin(nBand); pSegment != pEnd; ++pSegment) {
        const CBandSegment& segment = *pSegment;
        if (segment.m_pPen != pSelected) {
            // A segment with no table pen comes before any with one.
            dc.SelectObject(segment.m_pPen);
            pSelected = segment.m_pPen;
        }
        dc.MoveTo(segment.m_nX0, segment.m_nY0);
        dc.LineTo(segment.m_nX1, segment.m_nY1);
    }
}

// The frame's segments by band: one frame at a time, as the pool runs one
// job at a time.
CEdgeBins& theFrameBins()
{
    static CEdgeBins bins;
    return bins;
}

void DrawBand(void* pContext, int nBand, int nBands, int nThread)
{
    CBandJob& job = *static_cast<CBandJob*>(pContext);
    // Rows split as evenly as whole rows allow; the product fits 64 bits.
    const int nTop = static_cast<int>(static_cast<long long>(job.m_nHeight) * nBand / nBands);
    const int nBottom = static_cast<int>(static_cast<long long>(job.m_nHeight) * (nBand + 1) / nBands);
    VEXLOR_VERIFY(0 <= nTop && nTop < nBottom && nBottom <= job.m_nHeight,
                  "every band must hold at least one row of the frame and no row outside it");
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(job.m_pBitmap);
    dc.SetBand(nTop, nBottom);
    dc.FillSolidRect(job.m_rcClear, RGB(0, 0, 0));
    if (job.m_pBins != nullptr)
        DrawBandSegments(dc, *job.m_pBins, nBand);
    if (job.m_pWindowPixels != nullptr) {
        // The band's rows go to the window while they are still in this
        // core's cache.
        CRect& rcCopied = job.m_arcCopied[nThread];
        rcCopied = Union(rcCopied, CopyBounds(*job.m_pBitmap, *job.m_pWindowPixels, nTop, nBottom));
        CDC windowDC;
        windowDC.CreateCompatibleDC(nullptr);
        windowDC.SelectObject(job.m_pWindowPixels);
        windowDC.SetBand(nTop, nBottom);
        windowDC.BitBlt(0, 0, job.m_pBitmap->Width(), job.m_nHeight, &dc, 0, 0, SRCCOPY);
        windowDC.DeleteDC();
    }
    dc.DeleteDC();
}

} // namespace

void SetFrameRoomAside(int nEdges)
{
    theFrameBins().SetAsideFor(nEdges);
}

int BandsFor(int nWidth, int nHeight, int nThreads)
{
    // The lines of a frame land all over its rows in the order of their
    // depth: a band small enough to stay in a core's cache while its lines
    // are drawn turns most of their stores into cache hits. Each band draws
    // only the segments binned to it, so the count does not depend on the
    // figure. (Bands of half and a quarter of a megabyte measured no faster
    // for the twelve nor for the uniform family's largest.)
    constexpr long long kBandBytes = 1 << 20;
    const long long nRowBytes = static_cast<long long>(nWidth) * 4;
    const long long nRows = std::max(1LL, kBandBytes / std::max(1LL, nRowBytes));
    long long nBands = (nHeight + nRows - 1) / nRows;
    nBands = std::max<long long>(nThreads, nBands);
    // No band without a row.
    return static_cast<int>(std::max(1LL, std::min<long long>(nBands, nHeight)));
}

void DrawInBands(CBandPool& pool, CBitmap& bitmap, const CRect& rcClear, const CFigure* pFigure, int& nLastPenKey,
                 CBitmap* pWindowPixels)
{
    if (bitmap.Width() == 0)
        return;
    const int nBands = BandsFor(bitmap.Width(), bitmap.Height(), pool.Threads());
    const CEdgeBins* pBins = nullptr;
    if (pFigure != nullptr) {
        // On this thread, before the bands: the list is one sequence.
        theFrameBins().Bin(*pFigure, bitmap.Width(), bitmap.Height(), nBands, nLastPenKey);
        pBins = &theFrameBins();
    }
    CBandJob job{&bitmap, pWindowPixels, rcClear, pBins, bitmap.Height(), {}};
    pool.Run(DrawBand, &job, nBands);
    // The bands leave the record of changed pixels to the caller: all of
    // the rectangle may have changed, and in the window what the copies
    // found differing.
    bitmap.AddChanged(rcClear);
    if (pWindowPixels != nullptr) {
        CRect rcCopied;
        for (const CRect& rc : job.m_arcCopied)
            rcCopied = Union(rcCopied, rc);
        pWindowPixels->AddChanged(rcCopied);
    }
}
