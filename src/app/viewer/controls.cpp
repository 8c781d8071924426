// The user's controls: the mouse sets the rotation rates, the eye, the
// range and the aperture; the keys choose the figure, change the (z, w)
// rate, reset the orientation or the whole view, switch the plane pair,
// step through the whole list of figures, pause, save the picture, show
// the help or the status line and quit. Nothing is drawn here; the marks
// set are consumed by the next frame.

#include <algorithm>
#include <cstdint>

#include "app/view_limits.h"
#include "app/viewer/viewer_wnd.h"
#include "figures/figure_table.h"
#include "render/camera.h"
#include "render/figure_list.h"

void CViewerWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // A position beyond the pointer's reach counts as that far, so that
    // every value set here stays one a view holds (view_limits.h).
    point.x = std::clamp(point.x, -kPointerReach, kPointerReach);
    point.y = std::clamp(point.y, -kPointerReach, kPointerReach);
    const double x = point.x;
    const double y = point.y;
    if (nFlags & MK_LBUTTON) {
        theCamera.SetEye(static_cast<float>(y * kEyeDistPerHeight / m_nHeight),
                         static_cast<float>(x * kRangePerWidth / m_nWidth));
        m_bCameraDirty = 1;
    } else if (nFlags & MK_RBUTTON) {
        theCamera.SetAperture(static_cast<float>(y * kAperturePerHeight / m_nHeight));
        m_bCameraDirty = 1;
    } else if (nFlags & MK_SHIFT) {
        // The camera reads the 4-D eye directly: no mark.
        theCamera.SetEyeW(static_cast<float>(y / m_nHeight + 1.0));
    } else if (!PointerHoldsStill(point)) {
        // Both rates are divided by the width, so a pixel of movement changes
        // either by the same amount. 2x - W is taken in 64 bits: a position
        // far outside the window must not overflow.
        const int64_t nDx = 2 * int64_t{point.x} - m_nWidth;
        const int64_t nDy = 2 * int64_t{point.y} - m_nHeight;
        m_dRateX = std::clamp(static_cast<double>(nDx) * m_dRateScale / m_nWidth, -kMaxRate, kMaxRate);
        m_dRateY = std::clamp(static_cast<double>(nDy) * m_dRateScale / m_nWidth, -kMaxRate, kMaxRate);
        m_nDirty |= RD_POINTER_PAIR;
        // The user's speeds stand: a tour's easing gives way.
        m_tour.StopEasing();
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CViewerWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // While the find line is open, the keys are its own.
    if (m_find.IsOpen()) {
        FindKey(nChar, nFlags);
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    switch (nChar) {
    case VK_ESCAPE:
        SendMessage(WM_CLOSE);
        break;
    case VK_SPACE:
        // A view put in and not yet shown no longer holds its first step.
        m_bHoldStep = false;
        theCamera.ResetOrientation();
        m_dRateZW = 0.0;
        m_nDirty |= RD_ZW_PLANE;
        m_tour.StopEasing();
        break;
    case VK_UP:
    case VK_DOWN:
        // One formula for both keys: Up subtracts 0.004, Down adds it. The
        // key code is taken as a signed value, or Up would wrap around.
        // The steps stop at the largest rate a view holds.
        m_dRateZW = std::clamp(0.02 * m_dRateScale * (static_cast<int>(nChar) - 39) + m_dRateZW, -kMaxRate, kMaxRate);
        m_nDirty |= RD_ZW_PLANE;
        m_tour.StopEasing();
        break;
    // Tab and Backspace do what Insert and Home do: many laptops reach
    // those only with Fn.
    case VK_INSERT:
    case VK_TAB:
        // Takes effect when the pointer-driven pair is next rebuilt.
        m_nPlane = 5 - m_nPlane;
        break;
    case VK_HOME:
    case VK_BACK:
        ResetView();
        m_tour.StopEasing();
        break;
    case 'I':
        if (!(nFlags & KF_REPEAT))
            ToggleStatus();
        break;
    // A key held down toggles or saves once, not once per auto-repeat.
    case 'P':
        if (!(nFlags & KF_REPEAT))
            m_bPaused = !m_bPaused;
        break;
    case VK_F12:
    case VK_SNAPSHOT:
        if (!(nFlags & KF_REPEAT))
            SaveScreenshot();
        break;
    case VK_F1:
    case 'H':
        if (!(nFlags & KF_REPEAT))
            ToggleHelp();
        break;
    case 'C':
        if ((nFlags & KF_CONTROL) && !(nFlags & KF_REPEAT))
            CopyView();
        break;
    case VK_F11:
        if (!(nFlags & KF_REPEAT))
            ToggleFullScreen();
        break;
    case VK_NEXT:
        StepFigure(+1);
        break;
    case VK_PRIOR:
        StepFigure(-1);
        break;
    case VK_OEM_2:
    case VK_DIVIDE:
        if (!(nFlags & KF_REPEAT))
            OpenFind();
        break;
    case 'G':
        StepFigureGroup(nFlags & KF_SHIFT ? -1 : +1);
        break;
    case 'K':
        // Each press builds the figure anew: not once per auto-repeat.
        if (!(nFlags & KF_REPEAT))
            CycleEdgeClasses();
        break;
    case 'D':
        if (!(nFlags & KF_REPEAT))
            ToggleDepthCap();
        break;
    case VK_OEM_4:
        MoveDepthCap(-1);
        break;
    case VK_OEM_6:
        MoveDepthCap(+1);
        break;
    default: {
        // The keypad's digits have codes of their own and choose nothing.
        const int nSlot = FigureSlotForKey(nChar);
        if (nSlot >= 0)
            ShowCatalogueFigure(nSlot);
        break;
    }
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}
