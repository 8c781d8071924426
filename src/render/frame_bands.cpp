#include "render/frame_bands.h"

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

void DrawInBands(CBandPool& pool, CBitmap& bitmap, const CRect& rcClear, const CFigure* pFigure, int& nLastPenKey)
{
    if (bitmap.Width() == 0)
        return;
    CBandJob job{&bitmap, rcClear, pFigure, bitmap.Height(), nLastPenKey};
    // A band per thread, but no band without a row.
    pool.Run(DrawBand, &job, bitmap.Height() < pool.Threads() ? bitmap.Height() : pool.Threads());
    // The bands leave the record of changed pixels to the caller: all of
    // the rectangle may have changed.
    bitmap.AddChanged(rcClear);
    nLastPenKey = job.m_nLastPenKey;
}
