#include "figures/figure_list.h"

#include <cassert>

#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "platform/gdi.h"
#include "render/pens.h"

CFigureList::CFigureList() : m_apFigures{}, m_nCurrent(0)
{
    try {
        for (int i = 0; i < kSlots; ++i)
            m_apFigures[i] = kFigureTable[i].m_pfnBuild();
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
    assert(m_nCurrent >= 0 && m_nCurrent < kSlots && "the current slot must name one of the twelve figures");
    CGdiObject* pPen = dc.GetCurrentObject(OBJ_PEN);
    m_apFigures[m_nCurrent]->Render(dc);
    dc.SelectObject(pPen);
}
