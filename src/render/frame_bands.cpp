#include "render/frame_bands.h"

#include <algorithm>

#include "figures/mesh.h"
#include "platform/gdi.h"
#include "render/band_pool.h"

namespace {

struct CBandJob
{
    CBitmap* m_pBitmap;
    CRect m_rcClear;
    const CFigure* m_pFigure;
    int m_nHeight;
    int m_nLastPenKey; // band 0's, which every band ends with alike
};

void DrawBand(void* pContext, int nBand, int nBands)
{
    CBandJob& job = *static_cast<CBandJob*>(pContext);
    // Rows split as evenly as whole rows allow; the product fits 64 bits.
    const int nTop = static_cast<int>(static_cast<long long>(job.m_nHeight) * nBand / nBands);
    const int nBottom = static_cast<int>(static_cast<long long>(job.m_nHeight) * (nBand + 1) / nBands);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(job.m_pBitmap);
    dc.SetBand(nTop, nBottom);
    dc.FillSolidRect(job.m_rcClear, RGB(0, 0, 0));
    if (job.m_pFigure != nullptr) {
        int nLastPenKey = -1;
        job.m_pFigure->DrawList(dc, nLastPenKey);
        if (nBand == 0)
            job.m_nLastPenKey = nLastPenKey;
    }
    dc.DeleteDC();
}

} // namespace

int BandsFor(int nWidth, int nHeight, int nThreads)
{
    // The lines of a frame land all over its rows in the order of their
    // depth: a band small enough to stay in a core's cache while its lines
    // are drawn turns most of their stores into cache hits, at the cost of
    // one walk of the draw list per band.
    constexpr long long kBandBytes = 1 << 20;
    const long long nRowBytes = static_cast<long long>(nWidth) * 4;
    const long long nRows = std::max(1LL, kBandBytes / std::max(1LL, nRowBytes));
    const long long nBands = std::max<long long>(nThreads, (nHeight + nRows - 1) / nRows);
    // No band without a row.
    return static_cast<int>(std::max(1LL, std::min<long long>(nBands, nHeight)));
}

void DrawInBands(CBandPool& pool, CBitmap& bitmap, const CRect& rcClear, const CFigure* pFigure, int& nLastPenKey)
{
    if (bitmap.Width() == 0)
        return;
    CBandJob job{&bitmap, rcClear, pFigure, bitmap.Height(), nLastPenKey};
    pool.Run(DrawBand, &job, BandsFor(bitmap.Width(), bitmap.Height(), pool.Threads()));
    // The bands leave the record of changed pixels to the caller: all of
    // the rectangle may have changed.
    bitmap.AddChanged(rcClear);
    nLastPenKey = job.m_nLastPenKey;
}
