/*
 * Builds the twelve figures, then the shared pen table, sets frame room aside for the largest
 * figure, and marks itself as the live catalogue. The destructor frees the figures, then the pens,
 * and clears the mark.
 */
#include "render/figure_list.h"

#include <algorithm>

#include "base/verify.h"
#include "figures/mesh.h"
#include "gfx/gdi.h"
#include "render/frame_bands.h"
#include "render/pens.h"

namespace {

// The catalogue that lives now, or null: the owner of the pen table.
const CFigureList* theLiveCatalogue = nullptr;

} // namespace

CFigureList::CFigureList() : m_apFigures{}, m_nCurrent(0)
{
    // This is checked before anything is built, so a second catalogue stops before it touches the
    // pen table.
    VEXLOR_VERIFY(theLiveCatalogue == nullptr,
                  "only one figure catalogue may live at a time: the pen table is shared, so delete the first before "
                  "making another");
    try {
        for (int i = 0; i < kSlots; ++i)
            m_apFigures[i] = kFigureTable[i].m_pfnBuild();
    } catch (...) {
        // Slots not built yet are still null from the initialiser, and deleting null does nothing.
        DestroyFigures();
        throw;
    }
    BuildPens(thePenWidth);
    // Choosing another of the twelve must not make a frame allocate.
    int nMostEdges = 0;
    for (const CFigure* pFigure : m_apFigures)
        nMostEdges = std::max(nMostEdges, pFigure->m_nEdges);
    SetFrameRoomAside(nMostEdges);
    theLiveCatalogue = this;
}

CFigureList::~CFigureList()
{
    DestroyFigures();
    DestroyPens();
    theLiveCatalogue = nullptr;
}

bool CFigureList::Exists()
{
    return theLiveCatalogue != nullptr;
}

void CFigureList::DestroyFigures()
{
    for (CFigure*& pFigure : m_apFigures) {
        delete pFigure;
        pFigure = nullptr;
    }
}

void CFigureList::DrawCurrent(CDC& dc)
{
    VEXLOR_VERIFY(m_nCurrent >= 0 && m_nCurrent < kSlots, "the current slot must name one of the twelve figures");
    // The pen in use before rendering is selected back afterwards.
    CGdiObject* pPen = dc.GetCurrentObject(OBJ_PEN);
    m_apFigures[m_nCurrent]->Render(dc);
    dc.SelectObject(pPen);
}
