#include "render/frame.h"

#include "base/verify.h"
#include "figures/mesh.h"
#include "gfx/gdi.h"
#include "render/band_pool.h"
#include "render/figure_list.h"
#include "render/frame_bands.h"
#include "render/pens.h"

void DrawFrame(CDC* pWindowDC, CBitmap& bitmap, const CRect& rcClient, CFigureList* pFigures)
{
    CFigure* pFigure = nullptr;
    if (pFigures) {
        VEXLOR_VERIFY(pFigures->m_nCurrent >= 0 && pFigures->m_nCurrent < CFigureList::kSlots,
                      "the current slot must name one of the twelve figures");
        pFigure = pFigures->m_apFigures[pFigures->m_nCurrent];
    }
    DrawFigureFrame(pWindowDC, bitmap, rcClient, pFigure);
}

void DrawFigureFrame(CDC* pWindowDC, CBitmap& bitmap, const CRect& rcClient, CFigure* pFigure)
{
    if (pFigure)
        pFigure->BuildDrawList();
    // The clear, the lines and the copy to the window, in bands on the
    // frame's threads; what the last frame drew is all the clear has to
    // black.
    DrawInBands(theFrameBands(), bitmap, rcClient, pFigure, theLastPenKey,
                pWindowDC != nullptr ? pWindowDC->GetTargetBitmap() : nullptr);
}
