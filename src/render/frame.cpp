#include "render/frame.h"

#include <cassert>

#include "figures/figure_list.h"
#include "figures/mesh.h"
#include "platform/gdi.h"
#include "render/band_pool.h"
#include "render/frame_bands.h"
#include "render/pens.h"

void DrawFrame(CDC* pWindowDC, CBitmap& bitmap, const CRect& rcClient, CFigureList* pFigures)
{
    CFigure* pFigure = nullptr;
    if (pFigures) {
        assert(pFigures->m_nCurrent >= 0 && pFigures->m_nCurrent < CFigureList::kSlots &&
               "the current slot must name one of the twelve figures");
        pFigure = pFigures->m_apFigures[pFigures->m_nCurrent];
        pFigure->BuildDrawList();
    }
    // The clear and the lines, in bands on the frame's threads; what the
    // last frame drew is all the clear has to black.
    DrawInBands(theFrameBands(), bitmap, rcClient, pFigure, theLastPenKey);
    if (pWindowDC) {
        CDC memDC;
        memDC.CreateCompatibleDC(pWindowDC);
        CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);
        pWindowDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &memDC, 0, 0, SRCCOPY);
        if (pOldBitmap)
            memDC.SelectObject(pOldBitmap);
        memDC.DeleteDC();
    }
}
