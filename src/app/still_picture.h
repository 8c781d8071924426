#pragma once

// When a frame would show nothing new. A frame draws the current figure
// from the camera's values, its orientation after one step, and the window's
// size; when none of these differs from what the last picture was drawn
// from, and the step leaves the orientation as it is, the frame would repeat
// the picture on the screen, so the viewer skips it: a still picture costs
// nothing while it stands.

#include "geometry/matrix5.h"
#include "render/camera.h"
#include "render/depth_cap.h"

// What a picture is drawn from, besides the figures and pens, which never
// change while the window lives.
struct CPictureInputs
{
    int m_nFigure = -1;
    int m_nWidth = 0;
    int m_nHeight = 0;
    float m_fEyeW = 0;
    float m_fEyeDist = 0;
    float m_fRange = 0;
    float m_fAperture = 0;
    CScreenPos m_ptCenter{0, 0};
    CMatrix5 m_mOrientation;
    bool m_bDepthCap = false; // theDepthCap: whether it cuts, and where
    float m_fDepthCap = 0;

    // The inputs of a frame drawn now: theCamera's values and orientation,
    // the figure in slot nFigure on a client area of nWidth x nHeight.
    static CPictureInputs Current(int nFigure, int nWidth, int nHeight);

    // Equal to the bit, so that a value set anew to the same number
    // counts as unchanged and any other change (a sign of zero, a NaN) as
    // changed.
    bool SameAs(const CPictureInputs& other) const;
};

// Whether the step is exactly the identity, which leaves every orientation
// as it is: with the rates at 0 every plane rotation is exactly the identity.
bool IsStillStep(const CMatrix5& mStep);
