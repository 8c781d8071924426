#include "app/viewer/slice_view.h"

#include <algorithm>
#include <cmath>

#include "figures/section_mesh.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_shape.h"
#include "geometry/matrix5.h"

CSliceView::CSliceView() : m_bOn(false), m_fHeight(0.0f), m_nFigure(-1)
{}

CSliceView::~CSliceView() = default;

void CSliceView::Move(int nSteps)
{
    // Counted in whole steps from 0, so that stepping down and up again
    // comes back to the very same h.
    const long nAt = std::lround(m_fHeight / kStep) + nSteps;
    const long nMost = std::lround(kLimit / kStep);
    m_fHeight = static_cast<float>(std::max(-nMost, std::min(nMost, nAt))) * kStep;
}

void CSliceView::FollowFigure(int nNumber, int nSlot, const CFigure* pSlotFigure, const CUniformChoice* pChoice)
{
    if (nNumber == m_nFigure)
        return;
    m_elements = CFigureElements();
    if (pChoice != nullptr) {
        CUniformShape shape;
        std::string strError;
        if (BuildUniformShape(*pChoice, &shape, &strError))
            FamilyElements(*pChoice, shape, &m_elements);
    } else if (pSlotFigure != nullptr) {
        SlotElements(nSlot, *pSlotFigure, &m_elements);
    }
    m_nFigure = nNumber;
}

const CFigureSection& CSliceView::Cut(const CMatrix5& orientation)
{
    // A model point's view w is its product with the orientation's column
    // 3: that column, as a model direction, is the eye's axis.
    double adAxis[4];
    for (int k = 0; k < 4; ++k)
        adAxis[k] = orientation.m_fCell[k][3];
    CutFigure(m_elements, adAxis, m_fHeight, &m_section);
    return m_section;
}

CFigure* CSliceView::SectionMesh(const CMatrix5& orientation)
{
    Cut(orientation);
    m_pMesh.reset();
    m_pMesh.reset(new CSectionMesh(m_section));
    return m_pMesh.get();
}

std::string CSliceView::StatusText() const
{
    return "section: " + std::to_string(m_section.Points()) + " points, " + std::to_string(m_section.Arcs()) + " arcs";
}
