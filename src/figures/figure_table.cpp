#include "figures/figure_table.h"

#include "figures/cell120.h"
#include "figures/cell600.h"
#include "figures/classic_polytopes.h"
#include "figures/great_circles.h"
#include "figures/icosahedral.h"
#include "figures/tesseract.h"

namespace {

template <class TFigure>
CFigure* Build()
{
    return new TFigure;
}

} // namespace

// The digits choose slots 0 to 8 in key order, then 0 chooses slot 9, after
// 9; the slots do not follow the figures' families: the 16-cell comes before
// the tesseract and the 5-cell after the 120-cell. Constant, so the table is
// whole before any static constructor can read it.
constexpr CFigureTableRow kFigureTable[kFigureSlots] = {
    {0, '1', "16-cell", "16-cell", Build<C16Cell>},
    {1, '2', "tesseract", "tesseract", Build<CTesseract>},
    {2, '3', "tesseract and 16-cell compound", "compound", Build<CTesseractCompound>},
    {3, '4', "24-cell", "24-cell", Build<C24Cell>},
    {4, '5', "600-cell", "600-cell", Build<C600Cell>},
    {5, '6', "120-cell", "120-cell", Build<C120Cell>},
    {6, '7', "5-cell", "5-cell", Build<C5Cell>},
    {7, '8', "two linked great circles", "linked-circles", Build<CLinkedCircles>},
    {8, '9', "four great hexagons", "great-hexagons", Build<CGreatHexagons>},
    {9, '0', "torus grid", "torus-grid", Build<CTorusGrid>},
    {10, 'E', "icosahedral meridians", "icosa-meridians", Build<CIcosaMeridians>},
    {11, 'R', "layered icosahedra", "icosa-layers", Build<CIcosaLayers>},
};

namespace {

constexpr bool SlotsInOrder()
{
    for (int i = 0; i < kFigureSlots; ++i)
        if (kFigureTable[i].m_nSlot != i)
            return false;
    return true;
}
static_assert(SlotsInOrder(), "row i of the figure table must describe slot i");

} // namespace

int FigureSlotForKey(unsigned nChar)
{
    for (const CFigureTableRow& row : kFigureTable)
        if (nChar == static_cast<unsigned char>(row.m_cKey))
            return row.m_nSlot;
    return -1;
}
