// Which figure the window shows: one of the catalogue's twelve, chosen by
// its slot, or one of the uniform family, held beside the catalogue. The
// twelve keep their pens of width 20; a figure of the family gets pens as
// wide as its edges' length allows, made when it is chosen.

#include <new>
#include <string>

#include "app/viewer/viewer_wnd.h"
#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "render/figure_list.h"
#include "render/pens.h"

namespace {

void RebuildPens(int nWidth)
{
    DestroyPens();
    BuildPens(nWidth);
}

} // namespace

void CViewerWnd::ShowCatalogueFigure(int nSlot)
{
    m_pFigures->m_nCurrent = nSlot;
    LeaveUniformFigure();
    if (m_bHelp)
        SetHelpOverlay(HelpText());
}

void CViewerWnd::LeaveUniformFigure()
{
    if (m_uniform.m_pFigure == nullptr)
        return;
    m_uniform.Clear();
    RebuildPens(thePenWidth);
}

bool CViewerWnd::ShowUniformFigure(const CUniformChoice& choice, std::string* pError, unsigned nClassMask)
{
    try {
        if (!m_uniform.Hold(choice, pError, nClassMask))
            return false;
    } catch (const std::bad_alloc&) {
        *pError = "out of memory while building the " + choice.m_strName;
        return false;
    }
    RebuildPens(m_uniform.PenWidth());
    if (m_bHelp)
        SetHelpOverlay(HelpText());
    return true;
}

void CViewerWnd::StepFigure(int nStep)
{
    const int nTotal = CFigureList::kSlots + UniformFamilyCount();
    int nPlace = m_pFigures->m_nCurrent;
    if (m_uniform.m_pFigure != nullptr)
        // A figure of the family that is not listed steps from the list's start.
        nPlace = CFigureList::kSlots +
                 (m_uniform.m_choice.m_nListIndex >= 0 ? m_uniform.m_choice.m_nListIndex : (nStep > 0 ? -1 : 0));
    const int nNext = ((nPlace + nStep) % nTotal + nTotal) % nTotal;
    if (nNext < CFigureList::kSlots) {
        ShowCatalogueFigure(nNext);
        return;
    }
    std::string strError;
    if (!ShowUniformFigure(UniformFamilyMember(nNext - CFigureList::kSlots), &strError))
        ShowNote(strError, true, kNoteMs);
}

int CViewerWnd::ShownFigureNumber() const
{
    return m_uniform.m_pFigure != nullptr ? CFigureList::kSlots + m_uniform.m_nSerial : m_pFigures->m_nCurrent;
}

const char* CViewerWnd::ShownFigureName() const
{
    return m_uniform.m_pFigure != nullptr ? m_uniform.m_choice.m_strName.c_str()
                                          : kFigureTable[m_pFigures->m_nCurrent].m_pszName;
}

std::string CViewerWnd::ShownFigureLine() const
{
    if (m_uniform.m_pFigure != nullptr)
        return m_uniform.m_choice.m_strName + "  " + m_uniform.m_choice.m_strDiagram + "  " +
               std::to_string(m_uniform.m_nBaseVertices) + " vertices, " + std::to_string(m_uniform.m_nBaseEdges) +
               " edges";
    const CFigure* pFigure = m_pFigures->m_apFigures[m_pFigures->m_nCurrent];
    return std::string(kFigureTable[m_pFigures->m_nCurrent].m_pszName) + "  " +
           std::to_string(pFigure->m_nBaseVertices) + " vertices, " + std::to_string(pFigure->m_nBaseEdges) + " edges";
}
