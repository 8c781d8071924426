// One frame of a figure: turn, project, queue the drawable edges by depth
// and draw them far to near with the pens of their depth steps.

#include "base/verify.h"
#include "gfx/gdi.h"
#include "render/camera.h"
#include "render/draw_list.h"
#include "render/pens.h"

void CFigure::Render(CDC& dc)
{
    BuildDrawList();
    DrawList(dc);
}

void CFigure::DrawList(CDC& dc)
{
    DrawList(dc, theLastPenKey);
}

void CFigure::DrawList(CDC& dc, int& nLastPenKey) const
{
    // A new frame's device context holds no table pen yet.
    nLastPenKey = -1;
    for (const CEdge* e = m_pDrawList; e; e = e->m_pNext) {
        const int nKey = PenKey(e->m_fDepth, e->m_nColor);
        if (nKey != nLastPenKey) {
            // Checked only when the pen changes, a few dozen times a frame.
            VEXLOR_VERIFY(nKey >= 0 && (nKey >> 8) < kPenSchemes && (nKey & 0xFF) < kPenSteps,
                          "a pen key must name a pen of the table");
            dc.SelectObject(thePenTable[nKey >> 8][nKey & 0xFF]);
            nLastPenKey = nKey;
        }
        const CScreenPos from = e->FromPoint();
        const CScreenPos to = e->ToPoint();
        dc.MoveTo(from.x, from.y);
        dc.LineTo(to.x, to.y);
    }
}
