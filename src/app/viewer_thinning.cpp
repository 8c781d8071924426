// Thinning a dense figure so that its structure reads while it turns: its
// edges by class (K), and the 4-D depth cap (D on and off, [ and ] move
// it), which cuts the edges beyond a distance from the 4-D eye. Both are
// off at the start and leave every picture as it was until switched on.

#include <cstdio>
#include <string>

#include "app/edge_classes.h"
#include "app/viewer/viewer_wnd.h"
#include "render/depth_cap.h"

void CViewerWnd::CycleEdgeClasses()
{
    if (m_uniform.m_pFigure == nullptr) {
        Note("the twelve's edges are of one class: K thins the figures of the uniform family", false, kNoteMs);
        return;
    }
    const unsigned nMask = NextEdgeClassMask(m_uniform.m_nClassMask, m_uniform.m_nEdgeClasses);
    std::string strError;
    if (nMask != m_uniform.m_nClassMask && !ShowUniformFigure(m_uniform.m_choice, &strError, nMask)) {
        ShowNote(strError, true, kNoteMs);
        return;
    }
    // The same figure, thinned: the note says how, not its name again.
    m_nNamedFigure = ShownFigureNumber();
    Note(EdgeClassesText(m_uniform.m_nClassMask, m_uniform.m_nEdgeClasses).c_str(), false, kNoteMs);
}

void CViewerWnd::ToggleDepthCap()
{
    theDepthCap.m_bOn = !theDepthCap.m_bOn;
    NoteDepthCap();
}

void CViewerWnd::MoveDepthCap(int nSteps)
{
    // Moving the cap switches it on: the keys show what they do.
    theDepthCap.m_bOn = true;
    float fDistance = theDepthCap.m_fDistance + static_cast<float>(nSteps) * CDepthCap::kStep;
    if (fDistance < CDepthCap::kMin)
        fDistance = CDepthCap::kMin;
    if (fDistance > CDepthCap::kMax)
        fDistance = CDepthCap::kMax;
    theDepthCap.m_fDistance = fDistance;
    NoteDepthCap();
}

void CViewerWnd::NoteDepthCap()
{
    char szNote[96];
    if (theDepthCap.m_bOn)
        std::snprintf(szNote, sizeof szNote, "depth cap %.2f from the 4-D eye ([ nearer, ] farther, D off)",
                      static_cast<double>(theDepthCap.m_fDistance));
    else
        std::snprintf(szNote, sizeof szNote, "depth cap off");
    Note(szNote, false, kNoteMs);
}

bool CViewerWnd::ThinEdges(unsigned nClassMask, std::string* pError)
{
    if (m_uniform.m_pFigure == nullptr) {
        if (nClassMask == kAllEdgeClasses)
            return true;
        *pError = "the twelve's edges are of one class: only a figure of the uniform family is thinned";
        return false;
    }
    if (!ShowUniformFigure(m_uniform.m_choice, pError, nClassMask))
        return false;
    m_nNamedFigure = ShownFigureNumber();
    return true;
}

void CViewerWnd::SetDepthCap(bool bOn, float fDistance)
{
    theDepthCap.m_bOn = bOn;
    if (bOn)
        theDepthCap.m_fDistance = fDistance;
}
