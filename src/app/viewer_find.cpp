// Finding a figure from the keyboard: the find line ('/') over the picture,
// the jumps between the groups of the whole list (G, Shift+G), and the
// figure shown as a place in that list, which the title and the status
// line give.

#include <cstdio>

#include "app/figure_index.h"
#include "app/viewer/viewer_wnd.h"
#include "figures/figure_table.h"
#include "render/figure_list.h"

// Shows a catalogue figure when the choice names a slot, otherwise builds the uniform figure it
// describes; only that path can fail, and it writes its reason to pError.
bool CViewerWnd::ShowFigureChoice(const CFigureChoice& choice, std::string* pError)
{
    if (choice.m_nSlot >= 0) {
        ShowCatalogueFigure(choice.m_nSlot);
        return true;
    }
    return ShowUniformFigure(choice.m_uniform, pError);
}

CFigureChoice CViewerWnd::ShownFigureChoice() const
{
    // A shown uniform figure takes precedence over the catalogue's current slot.
    CFigureChoice choice;
    if (m_uniform.m_pFigure != nullptr)
        choice.m_uniform = m_uniform.m_choice;
    else
        choice.m_nSlot = m_pFigures->m_nCurrent;
    return choice;
}

// Catalogue slots come first in the whole list and uniform figures follow, so list index 3 maps to
// kSlots + 3; a uniform figure with no list index gives -1.
int CViewerWnd::ShownFigureIndex() const
{
    if (m_uniform.m_pFigure == nullptr)
        return m_pFigures->m_nCurrent;
    const int nListIndex = m_uniform.m_choice.m_nListIndex;
    return nListIndex >= 0 ? CFigureList::kSlots + nListIndex : -1;
}

const char* CViewerWnd::FormatShownPlace(char* pszOut, size_t nSize) const
{
    const int nIndex = ShownFigureIndex();
    // With no place in the list, the group comes from the choice itself.
    const char* pszGroup = nIndex >= 0 ? FigureGroupAt(nIndex) : m_uniform.m_choice.m_strGroup.c_str();
    return FormatFigurePlace(pszOut, nSize, nIndex, pszGroup, ShownFigureName());
}

void CViewerWnd::StepFigureGroup(int nStep)
{
    std::string strError;
    // Failure leaves the shown figure as it was and shows the reason as an error note.
    if (!ShowFigureChoice(FigureAt(FigureGroupStep(ShownFigureIndex(), nStep)), &strError))
        ShowNote(strError, true, kNoteMs);
}

void CViewerWnd::OpenFind()
{
    m_find.Open();
    ShowFindPanel();
}

void CViewerWnd::FindKey(UINT nChar, UINT nFlags)
{
    const CFindLine::EKey eKey = m_find.OnKey(nChar, nFlags);
    if (eKey == CFindLine::EKey::Chosen) {
        std::string strError;
        if (!ShowFigureChoice(m_find.Chosen().m_choice, &strError))
            ShowNote(strError, true, kNoteMs);
    }
    // Redrawn after every key, not only a choice, so the panel follows edits and closing.
    ShowFindPanel();
}

void CViewerWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_find.IsOpen()) {
        m_find.OnChar(nChar);
        ShowFindPanel();
    }
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CViewerWnd::ShowFindPanel()
{
    // While the find line is open it takes the overlay; once closed, the help comes back if it was
    // on.
    if (m_find.IsOpen())
        SetHelpOverlay(m_find.PanelText());
    else
        SetHelpOverlay(m_bHelp ? HelpText() : std::string());
}
