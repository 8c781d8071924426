// The viewer's window changing size: dragged, maximised, switched to or
// from full screen, or a screen saver's window resized by its owner. The
// frame and the camera follow at the next frame; the figure, the rates,
// the orientation and the eye stay as they are.

#include <new>

#include "app/viewer/viewer_wnd.h"
#include "render/camera.h"

void CViewerWnd::OnSize(UINT nType, int cx, int cy)
{
    if (cx > 0 && cy > 0) {
        m_bResized = true;
        if (!IsFullScreen()) {
            m_nWindowedWidth = cx;
            m_nWindowedHeight = cy;
        }
    }
    CWnd::OnSize(nType, cx, cy);
}

void CViewerWnd::FollowClientSize()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.Width() < 1 || rcClient.Height() < 1)
        return;
    // Without memory for a frame of the new size the old one stays, drawn
    // into the corner of the window, and the next frame tries again.
    try {
        m_bitmap.DeleteObject();
        m_bitmap.CreateCompatibleBitmap(nullptr, rcClient.Width(), rcClient.Height());
    } catch (const std::bad_alloc&) {
        m_bitmap.DeleteObject();
        m_bitmap.CreateCompatibleBitmap(nullptr, m_nWidth, m_nHeight);
        return;
    }
    m_bResized = false;
    m_rcClient = rcClient;
    m_nWidth = rcClient.Width();
    m_nHeight = rcClient.Height();
    theCamera.SetCenter(m_nWidth, m_nHeight);
    m_bCameraDirty = 1;
    // The window's pixels were made anew for the new size: even a still
    // picture must be drawn into them again.
    m_bShown = false;
}

void CViewerWnd::ToggleFullScreen()
{
    SetFullScreen(!IsFullScreen(), m_nWindowedWidth, m_nWindowedHeight);
}
