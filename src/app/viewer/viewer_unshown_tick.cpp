// A tick without its picture. A page draws once per frame of the browser,
// which paints far less often than every 5 ms; before it draws it takes
// the ticks that real time owes with this, so that the figure turns at the
// desktop's speed and the picture after N ticks is the desktop's after N
// ticks, whatever the browser's rate.

#include "app/rotation_step.h"
#include "app/still_picture.h"
#include "app/viewer/viewer_wnd.h"
#include "render/camera.h"

void CViewerWnd::TakeUnshownTick()
{
    // What a frame does before it draws, and the one step of the
    // orientation the drawing would have taken; a paused or still viewer
    // turns nothing, as its frames do.
    RebuildStep(m_nDirty, m_nPlane, m_dRateX, m_dRateY, m_dRateZW, m_mRotX, m_mRotY, m_mRotZW);
    m_nDirty = 0;
    if (m_bCameraDirty) {
        theCamera.Recompute();
        m_bCameraDirty = 0;
    }
    if (!m_bPaused && !IsStillStep(theCamera.m_mStep))
        theCamera.Accumulate();
}
