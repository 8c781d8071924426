// The viewer's ways of looking at a figure: element-first views (an
// element's centre turned onto the 4-D eye's axis) and stereo pairs.

#include <new>
#include <string>

#include "app/viewer/viewer_wnd.h"
#include "figures/elements.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_shape.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/frame.h"

CFigure* CViewerWnd::ShownFigure() const
{
    if (m_uniform.m_pFigure != nullptr)
        return m_uniform.m_pFigure;
    return m_pFigures != nullptr ? m_pFigures->m_apFigures[m_pFigures->m_nCurrent] : nullptr;
}

bool CViewerWnd::FindShownElements(std::string* pError)
{
    const int nFigure = ShownFigureNumber();
    if (nFigure == m_nElementsOf)
        return true;
    m_nElementsOf = -1;
    if (m_uniform.m_pFigure != nullptr) {
        // The family's faces and cells come from its construction.
        CUniformShape shape;
        if (!BuildUniformShape(m_uniform.m_choice, &shape, pError))
            return false;
        FamilyElements(m_uniform.m_choice, shape, &m_shownElements);
    } else {
        const int nSlot = m_pFigures->m_nCurrent;
        SlotElements(nSlot, *m_pFigures->m_apFigures[nSlot], &m_shownElements);
    }
    m_nElementsOf = nFigure;
    return true;
}

void CViewerWnd::PutElementFirst(EElementKind eKind, bool bFar)
{
    if (ShownFigure() == nullptr)
        return;
    std::string strNote;
    try {
        if (!FindShownElements(&strNote)) {
            Note(("cannot put an element first: " + strNote).c_str(), true, kNoteMs);
            return;
        }
        if (!m_elementFirst.Press(eKind, bFar, m_shownElements, ShownFigureNumber(), theCamera.m_mOrientation,
                                  &strNote)) {
            Note(strNote.c_str(), false, kNoteMs);
            return;
        }
    } catch (const std::bad_alloc&) {
        Note("cannot turn an element first: out of memory", true, kNoteMs);
        return;
    }
    // The turn sets every frame's orientation; the figure stands still
    // when it is done.
    m_dRateX = 0.0;
    m_dRateY = 0.0;
    m_dRateZW = 0.0;
    m_nDirty |= RD_POINTER_PAIR | RD_ZW_PLANE;
    m_tour.StopEasing();
}

bool CViewerWnd::TakeElementTurnFrame()
{
    if (!m_elementFirst.Turning())
        return false;
    // Another figure was chosen: the turn was for the one before.
    if (m_elementFirst.Figure() != ShownFigureNumber()) {
        m_elementFirst.Cancel();
        return false;
    }
    return m_elementFirst.Frame(&theCamera.m_mOrientation);
}

void CViewerWnd::DrawFrameOf(CDC* pWindowDC)
{
    CFigure* pFigure = ShownFigure();
    if (m_stereo.On())
        m_stereo.Draw(pWindowDC, m_bitmap, m_rcClient, pFigure);
    else if (m_uniform.m_pFigure != nullptr)
        DrawFigureFrame(pWindowDC, m_bitmap, m_rcClient, m_uniform.m_pFigure);
    else
        DrawFrame(pWindowDC, m_bitmap, m_rcClient, m_pFigures);
}

void CViewerWnd::SetStereo(EStereoMode eMode)
{
    m_stereo.m_eMode = eMode;
    // The picture on the screen no longer shows what the next would.
    m_bShown = false;
}

void CViewerWnd::CycleStereo()
{
    m_stereo.Cycle();
    m_bShown = false;
    try {
        Note(m_stereo.Describe().c_str(), false, kNoteMs);
    } catch (const std::bad_alloc&) {
        // The picture says it.
    }
}

void CViewerWnd::WidenStereo(int nSteps)
{
    if (!m_stereo.Widen(nSteps) && !m_stereo.On())
        return;
    if (m_stereo.On())
        m_bShown = false;
    try {
        Note(m_stereo.Describe().c_str(), false, kNoteMs);
    } catch (const std::bad_alloc&) {
    }
}
