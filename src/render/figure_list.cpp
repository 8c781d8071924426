#include "figures/figure_list.h"

#include "figures/cell120.h"
#include "figures/cell600.h"
#include "figures/classic_polytopes.h"
#include "figures/great_circles.h"
#include "figures/icosahedral.h"
#include "figures/tesseract.h"
#include "platform/gdi.h"
#include "render/pens.h"

namespace {

template <class TFigure>
CFigure* Build()
{
    return new TFigure;
}

// Slot i shows the figure the key table of the window gives it: keys 1 to 9
// select slots 0 to 8, key 0 slot 9, E slot 10 and R slot 11.
CFigure* (*const kSlotBuilders[CFigureList::kSlots])() = {
    Build<C16Cell>,         Build<CTesseract>,   Build<CTesseractCompound>, Build<C24Cell>,        Build<C600Cell>,
    Build<C120Cell>,        Build<C5Cell>,       Build<CLinkedCircles>,     Build<CGreatHexagons>, Build<CTorusGrid>,
    Build<CIcosaMeridians>, Build<CIcosaLayers>,
};

} // namespace

CFigureList::CFigureList() : m_apFigures{}, m_nCurrent(0)
{
    try {
        for (int i = 0; i < kSlots; ++i)
            m_apFigures[i] = kSlotBuilders[i]();
    } catch (...) {
        DestroyFigures();
        throw;
    }
    BuildPens(thePenWidth);
}

CFigureList::~CFigureList()
{
    DestroyFigures();
    DestroyPens();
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
    CGdiObject* pPen = dc.GetCurrentObject(OBJ_PEN);
    m_apFigures[m_nCurrent]->Render(dc);
    dc.SelectObject(pPen);
}
