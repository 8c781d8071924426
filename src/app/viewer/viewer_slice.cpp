// The window's part of slicing: the state the command line and scripts set.

#include "app/viewer/viewer_wnd.h"

void CViewerWnd::SetSlice(bool bOn, float fHeight)
{
    m_slice.m_bOn = bOn;
    if (CSliceView::ValidHeight(fHeight))
        m_slice.m_fHeight = fHeight;
    // Drawn anew even while paused.
    m_bShown = false;
}
