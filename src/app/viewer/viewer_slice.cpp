// The window's part of slicing: the state the command line and scripts set.

#include "app/viewer/viewer_wnd.h"

#include "render/figure_list.h"

void CViewerWnd::SetSlice(bool bOn, float fHeight)
{
    m_slice.m_bOn = bOn;
    if (CSliceView::ValidHeight(fHeight))
        m_slice.m_fHeight = fHeight;
    // Drawn anew even while paused.
    m_bShown = false;
}

void CViewerWnd::FollowSliceFigure()
{
    const int nSlot = m_pFigures != nullptr ? m_pFigures->m_nCurrent : 0;
    m_slice.FollowFigure(ShownFigureNumber(), nSlot, m_pFigures != nullptr ? m_pFigures->m_apFigures[nSlot] : nullptr,
                         m_uniform.m_pFigure != nullptr ? &m_uniform.m_choice : nullptr);
}
